// The game's icon for the desktop: the player's blue and white shield with
// a sword upon it, drawn at any size with four by four samples a pixel, in
// colours of the game's palette. Fixed-point arithmetic only, so every
// machine draws the same bytes.
#include "tools/mkdata/art.h"

#include <cstdlib>

namespace mk {

namespace {

constexpr long ONE = 65536;   // 1.0 in the icon's own coordinates

// Rounded as the icons were first drawn, so that they stay the same to the byte.
long fx(double v) { return static_cast<long>(v * ONE + 0.5); }   // NOLINT(bugprone-incorrect-roundings)

// Inside the shield: straight sides down to `shoulder`, then a half
// ellipse to the point; `grow` makes it larger all round (for the rim).
bool in_shield(long u, long v, long grow)
{
    const long half = fx(0.40) + grow, top = fx(0.08) - grow, shoulder = fx(0.52);
    const long point = fx(0.94) + grow;
    long du = std::labs(u - ONE / 2);
    if (v < top || du > half)
        return false;
    if (v <= shoulder)
        return true;
    // (du / half)^2 + ((v - shoulder) / (point - shoulder))^2 <= 1
    long dv = v - shoulder, depth = point - shoulder;
    return du * du * depth / half * depth / half + dv * dv <= depth * depth;
}

// The sword's parts at one sample, each `grow` larger all round (for its
// dark edge); -1 off the sword.
int sword(long u, long v, long g)
{
    long du = std::labs(u - ONE / 2);
    long pv = v - fx(0.86);
    long r = fx(0.05) + g;
    if (du * du + pv * pv <= r * r)
        return GOLD[3];   // pommel
    if (v >= fx(0.70) - g && v <= fx(0.84) + g && du <= fx(0.03) + g)
        return LEATHER[2];   // grip
    if (v >= fx(0.64) - g && v < fx(0.70) + g && du <= fx(0.21) + g)
        return GOLD[4];   // guard
    if (v >= fx(0.17) && v < fx(0.64) && du <= fx(0.05) + g)
        return du <= fx(0.012) ? STEEL[3] : STEEL[6];   // blade
    long tip = fx(0.08) - 2 * g;
    if (v >= tip && v < fx(0.17) && du * (fx(0.17) - tip) <= (fx(0.05) + g) * (v - tip))
        return STEEL[6];   // point
    return -1;
}

// The colour index at one sample, or -1 for nothing there.
int sample(long u, long v)
{
    if (int c = sword(u, v, 0); c >= 0)
        return c;
    if (sword(u, v, fx(0.025)) >= 0)
        return SOOT[0];
    if (in_shield(u, v, 0))
        return u < ONE / 2 ? BLUE[4] : LINEN[4];
    if (in_shield(u, v, fx(0.05)))
        return SOOT[0];
    return -1;
}

}

std::vector<uint8_t> make_icon(int size)
{
    const std::array<uint8_t, 768> rgb = palette_rgb8();
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int sum[3] = {0, 0, 0}, covered = 0;
            for (int j = 0; j < 4; j++)
                for (int i = 0; i < 4; i++) {
                    long u = ((8L * x + 2 * i + 1) * ONE) / (8L * size);
                    long v = ((8L * y + 2 * j + 1) * ONE) / (8L * size);
                    int c = sample(u, v);
                    if (c < 0)
                        continue;
                    covered++;
                    for (int k = 0; k < 3; k++)
                        sum[k] += rgb[c * 3 + k];
                }
            uint8_t *p = &out[(static_cast<size_t>(y) * size + x) * 4];
            if (covered) {
                for (int k = 0; k < 3; k++)
                    p[k] = static_cast<uint8_t>((sum[k] + covered / 2) / covered);
                p[3] = static_cast<uint8_t>((covered * 255 + 8) / 16);
            }
        }
    return out;
}

}
