// Drawing helpers shared by every set, and the seeded noise that gives the
// pictures their variation.
#include "tools/mkdata/art.h"

#include <cstdlib>

namespace mk {

uint32_t hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t h = 0x9E3779B9u;
    for (uint32_t v : {a, b, c, d}) {
        h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    }
    return h;
}

// Gives 0 to n - 1, the same for the same arguments. n must be above zero, or the remainder
// divides by zero.
int pick(int n, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return static_cast<int>(hash(a, b, c, d) % static_cast<uint32_t>(n));
}

// Blends the hashed values (0 to 255) of the four lattice corners round a point, weighted by
// nearness. Corners of 0 on the left and 200 on the right give 100 at fx = 5 in a cell of 10. The
// period must be at least one cell, or the lattice has no cells to wrap by.
int smooth(int x, int y, int cell, int period, uint32_t seed)
{
    int cells = period / cell;
    int gx = x / cell, gy = y / cell;
    int fx = x % cell, fy = y % cell;
    auto lattice = [&](int i, int j) {
        // Wrapping the corner numbers joins the far edge to the near one: with cell 10 and period
        // 100, x = 95 blends corner 9 with corner 10, which is corner 0 again.
        return static_cast<int>(hash(static_cast<uint32_t>(i % cells), static_cast<uint32_t>(j % cells), seed) & 255);
    };
    int a = lattice(gx, gy), b = lattice(gx + 1, gy);
    int c = lattice(gx, gy + 1), d = lattice(gx + 1, gy + 1);
    int top = a * (cell - fx) + b * fx;
    int bottom = c * (cell - fx) + d * fx;
    return (top * (cell - fy) + bottom * fy) / (cell * cell);
}

Bitmap mirror(const Bitmap &b)
{
    Bitmap m;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++)
            m.set(SIDE - 1 - x, y, b.get(x, y));
    return m;
}

void overlay(Bitmap &dst, const Bitmap &src, int dx, int dy)
{
    // Colour 0 counts as see-through, so an overlay can cover pixels but never clear them.
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++)
            if (int c = src.get(x, y))
                dst.set(x + dx, y + dy, c);
}

void outline(Bitmap &b, int colour)
{
    // Neighbours are looked up in a copy; read from b itself, each new outline pixel would count
    // as part of the shape and the outline would run on to the right and down.
    Bitmap src = b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++)
            if (!src.get(x, y) && (src.get(x - 1, y) || src.get(x + 1, y) || src.get(x, y - 1) || src.get(x, y + 1)))
                b.set(x, y, colour);
}

void line(Bitmap &b, int x0, int y0, int x1, int y1, int colour)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's line, with dy held negative. From (0,0) to (3,1) err starts at 2 and the pixels
    // are (0,0), (1,0), (2,1) and (3,1), both ends included.
    int err = dx + dy;
    for (;;) {
        b.set(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

Bitmap from_text(const std::vector<std::string> &rows, const Legend &legend, int x0, int y0)
{
    Bitmap b;
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; x < rows[y].size(); x++) {
            size_t k = legend.chars.find(rows[y][x]);
            if (k != std::string::npos)
                b.set(x0 + static_cast<int>(x), y0 + static_cast<int>(y), legend.colours[k]);
        }
    return b;
}

}
