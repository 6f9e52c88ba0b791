// The objects that stand on the ground and block the way: water, trees,
// bushes, rocks, the fort's walls and towers, and a few buildings. All are
// lit from the upper left; colour 0 lets the ground show through.
#include "tools/mkdata/art.h"

#include <algorithm>

namespace mk {

namespace {

// A rounded lump lit from the upper left, shaded over ramp entries lo..hi.
// `rough` frays the rim with noise (leaves) or leaves it smooth (stone).
void lump(Bitmap &b, int cx, int cy, int rx, int ry, const Ramp &r, int lo, int hi, uint32_t seed, int rough)
{
    for (int y = cy - ry - 1; y <= cy + ry + 1; y++)
        for (int x = cx - rx - 1; x <= cx + rx + 1; x++) {
            int dx = x - cx, dy = y - cy;
            // Distance from the centre in hundredths of the radius, squared.
            int e = (dx * dx * 10000) / (rx * rx) + (dy * dy * 10000) / (ry * ry);
            int limit = 10000 + (rough ? (pick(5, x, y, seed) - 2) * 1500 * rough : 0);
            if (e > limit)
                continue;
            int facing = -(dx * 100 / rx) - (dy * 100 / ry);   // -200..200, light at +
            int rim = e / 200;                                 // 0..50 towards the edge
            int level = (facing + 200 - rim) * (hi - lo + 1) / 360;
            if (rough && pick(4, x, y, seed + 1) == 0)
                level += pick(2, x, y, seed + 2) ? 1 : -1;
            b.set(x, y, r[lo + std::clamp(level, 0, hi - lo)]);
        }
}

Bitmap water(uint32_t seed)
{
    Bitmap b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int m = smooth(x, y, 10, 20, 91) / 64;   // 0..3, the same on every variant
            b.set(x, y, WATER[3 + m / 2 + (pick(6, x, y, seed) == 0 ? 1 : 0)]);
        }
    // Ripples: short light strokes with a dark trough under each.
    for (int n = 0; n < 7; n++) {
        int x = pick(20, n, seed, 1), y = pick(20, n, seed, 2);
        int len = 2 + pick(3, n, seed, 3);
        for (int k = 0; k < len; k++) {
            b.set((x + k) % 20, y, WATER[6 + (k > 0 && k + 1 < len ? 1 : 0)]);
            b.set((x + k + 1) % 20, (y + 1) % 20, WATER[2]);
        }
    }
    return b;
}

// A trunk from the ground up to `top`, lit on its left.
void trunk(Bitmap &b, int x, int top, int bottom, const Ramp &r, int base)
{
    for (int y = top; y <= bottom; y++) {
        b.set(x, y, r[base + 2]);
        b.set(x + 1, y, r[base + 1]);
        b.set(x + 2, y, r[base]);
    }
    b.set(x - 1, bottom, r[base]);
    b.set(x + 3, bottom, r[base]);
}

Bitmap oak()
{
    Bitmap b;
    trunk(b, 8, 12, 18, WOOD, 2);
    // Clumps from the back to the front, so the front ones overlap.
    const int clumps[][3] = {{10, 5, 5}, {5, 8, 4}, {14, 8, 4}, {8, 11, 4}, {13, 12, 4}, {9, 7, 4}};
    uint32_t seed = 100;
    for (const auto &c : clumps)
        lump(b, c[0], c[1], c[2], c[2] - 1, LEAF, 1, 10, seed++, 1);
    outline(b, LEAF[0]);
    return b;
}

Bitmap pine()
{
    Bitmap b;
    trunk(b, 9, 14, 18, WOOD, 1);
    // Tiers of boughs, each a little wider than the one above, lighter on
    // the left and on its upper edge.
    for (int tier = 0; tier < 4; tier++) {
        int top = 1 + tier * 4, h = 5;
        for (int dy = 0; dy < h; dy++) {
            int half = 1 + (tier + 1) * dy * 2 / h + tier;
            for (int dx = -half; dx <= half; dx++) {
                int x = 10 + dx, y = top + dy;
                int level = 4 - dx * 3 / (half + 1) - (dy == h - 1 ? 2 : 0) + (dy == 0 ? 1 : 0);
                if (pick(5, x, y, 200) == 0)
                    level--;
                if (dy == h - 1 && pick(3, x, tier, 201) == 0)
                    continue;   // a ragged lower edge
                b.set(x, y, PINE[std::clamp(level, 0, 7)]);
            }
        }
    }
    outline(b, PINE[0]);
    return b;
}

Bitmap birch()
{
    Bitmap b;
    for (int y = 6; y <= 18; y++) {
        b.set(9, y, BARK[5]);
        b.set(10, y, BARK[3]);
        if (y % 4 == 1)
            b.set(9 + y % 2, y, SOOT[1]);
    }
    b.set(8, 18, BARK[2]);
    b.set(11, 18, BARK[2]);
    const int clumps[][3] = {{10, 4, 4}, {6, 7, 3}, {14, 7, 3}, {10, 9, 3}, {7, 11, 2}, {13, 11, 2}};
    uint32_t seed = 300;
    for (const auto &c : clumps)
        lump(b, c[0], c[1], c[2] + 1, c[2], LEAF, 4, 11, seed++, 2);
    // The trunk shows between the lower leaves.
    for (int y = 12; y <= 18; y++) {
        b.set(9, y, BARK[5]);
        b.set(10, y, BARK[3]);
    }
    outline(b, LEAF[1]);
    return b;
}

Bitmap bush(bool berries)
{
    Bitmap b;
    const int clumps[][3] = {{8, 11, 4}, {13, 11, 4}, {10, 14, 5}};
    uint32_t seed = berries ? 410 : 400;
    for (const auto &c : clumps)
        lump(b, c[0], c[1], c[2], c[2] - 1, LEAF, 1, 9, seed++, 1);
    if (berries)
        for (int n = 0; n < 7; n++) {
            int x = 5 + pick(11, n, 420), y = 9 + pick(8, n, 421);
            if (b.get(x, y)) {
                b.set(x, y, CRIMSON[5]);
                b.set(x + 1, y + 1, CRIMSON[2]);
            }
        }
    outline(b, LEAF[0]);
    return b;
}

Bitmap boulder()
{
    Bitmap b;
    lump(b, 10, 11, 8, 7, ROCK, 1, 9, 500, 0);
    lump(b, 6, 14, 4, 3, ROCK, 1, 7, 501, 0);
    // A crack and a lichen patch.
    line(b, 11, 6, 13, 10, ROCK[2]);
    line(b, 13, 10, 12, 13, ROCK[2]);
    b.set(7, 8, LEAF[6]);
    b.set(8, 8, LEAF[5]);
    b.set(8, 9, LEAF[4]);
    outline(b, ROCK[0]);
    return b;
}

Bitmap stones()
{
    Bitmap b;
    lump(b, 6, 7, 4, 3, ROCK, 2, 9, 510, 0);
    lump(b, 14, 9, 4, 4, ROCK, 1, 8, 511, 0);
    lump(b, 8, 14, 5, 3, ROCK, 1, 9, 512, 0);
    lump(b, 15, 16, 2, 2, ROCK, 2, 7, 513, 0);
    outline(b, ROCK[0]);
    return b;
}

// A stretch of the fort's wall. `arms` holds the sides it runs to: 1 north,
// 2 south, 4 west, 8 east. Seen from above and the south: a paved walk on
// top, and a face of coursed stone where the wall's south side shows.
Bitmap wall(int arms)
{
    Bitmap top;
    auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                top.set(x, y, 1);
    };
    const int L = 5, R = 14, T = 1, B = 9;
    fill(L, T, R, B);
    if (arms & 1)
        fill(L, 0, R, B);
    if (arms & 2)
        fill(L, T, R, 19);
    if (arms & 4)
        fill(0, T, R, B);
    if (arms & 8)
        fill(L, T, 19, B);

    Bitmap b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            if (!top.get(x, y))
                continue;
            // Paving in blocks of 5 x 4 that line up across squares.
            int bx = (x + (y / 4) % 2 * 2) % 5, by = y % 4;
            int c = ROCK[6 + pick(2, (x + (y / 4) % 2 * 2) / 5, y / 4, 520)];
            if (bx == 4 || by == 3)
                c = ROCK[4];
            else if (bx == 0 || by == 0)
                c = ROCK[8];
            // The parapet: a lighter rim with a dark inner edge.
            bool rim_w = x == L && !(arms & 4), rim_e = x == R && !(arms & 8);
            bool rim_n = y == T && !(arms & 1);
            if (rim_w || rim_n)
                c = ROCK[9];
            if (rim_e)
                c = ROCK[5];
            b.set(x, y, c);
        }
    // The south face under every column whose walk ends at row B.
    const int FACE = 7;
    for (int x = 0; x < SIDE; x++) {
        if (!top.get(x, B) || top.get(x, B + 1))
            continue;
        for (int k = 1; k <= FACE; k++) {
            int y = B + k;
            int course = (k - 1) / 3, ky = (k - 1) % 3;
            int bx = (x + course * 3) % 6;
            int c = ROCK[5 - course - (pick(3, (x + course * 3) / 6, course, 530) == 0 ? 1 : 0)];
            if (ky == 2 || bx == 5)
                c = ROCK[1];
            if (k == 1)
                c = ROCK[3];
            if (k == FACE)
                c = ROCK[1];
            b.set(x, y, c);
        }
    }
    return b;
}

// A square tower with battlements, to stand at a corner of the wall.
Bitmap tower()
{
    Bitmap b;
    for (int y = 0; y <= 9; y++)
        for (int x = 2; x <= 17; x++) {
            int c = ROCK[6 + pick(2, x / 4, y / 3, 540)];
            if (x == 2 || y == 0)
                c = ROCK[9];
            if (x == 17)
                c = ROCK[4];
            if (x > 4 && x < 15 && y > 2 && y < 8)
                c = WOOD[3 + (x + y) % 2];   // a wooden floor
            if ((x == 4 || x == 15) && y > 1 && y < 9)
                c = ROCK[3];
            if ((y == 2 || y == 8) && x > 3 && x < 16)
                c = ROCK[3];
            b.set(x, y, c);
        }
    for (int y = 10; y <= 18; y++)
        for (int x = 2; x <= 17; x++) {
            int k = y - 10, course = k / 3;
            int bx = (x + course * 3) % 6;
            int c = ROCK[5 - course / 2];
            if (k % 3 == 2 || bx == 5)
                c = ROCK[1];
            if (x == 2)
                c = ROCK[6];
            if (x == 17)
                c = ROCK[2];
            if (y == 18)
                c = ROCK[1];
            b.set(x, y, c);
        }
    // Merlons along the top edge and an arrow slit in the face.
    for (int x = 2; x <= 17; x += 4) {
        b.set(x, 0, ROCK[9]);
        b.set(x + 1, 0, ROCK[9]);
        b.set(x + 2, 0, 0);
    }
    for (int y = 12; y <= 15; y++)
        b.set(9, y, SOOT[0]);
    b.set(10, 12, SOOT[0]);
    outline(b, ROCK[0]);
    return b;
}

Bitmap hut()
{
    Bitmap b;
    // Timber walls with a door and a window.
    for (int y = 10; y <= 18; y++)
        for (int x = 3; x <= 16; x++) {
            int c = WOOD[4 - (y > 16 ? 1 : 0)];
            if (x % 3 == 0)
                c = WOOD[2];
            if (x == 3)
                c = WOOD[5];
            b.set(x, y, c);
        }
    for (int y = 13; y <= 18; y++)
        for (int x = 8; x <= 11; x++)
            b.set(x, y, x == 8 ? WOOD[1] : WOOD[0]);
    b.set(10, 16, GOLD[3]);
    for (int y = 12; y <= 13; y++)
        for (int x = 13; x <= 15; x++)
            b.set(x, y, y == 12 ? GOLD[4] : GOLD[2]);
    // A thatched roof, overhanging, lit on its left slope.
    for (int y = 1; y <= 11; y++) {
        int half = 4 + y * 6 / 11;
        for (int x = 10 - half; x < 10 + half; x++) {
            int c = ROOF[x < 10 ? 4 : 2];
            if ((x + y * 2) % 5 == 0)
                c = ROOF[x < 10 ? 3 : 1];
            if (y == 11)
                c = ROOF[0];
            if (y == 1)
                c = ROOF[5];
            b.set(x, y, c);
        }
    }
    outline(b, SOOT[0]);
    return b;
}

Bitmap tent()
{
    Bitmap b;
    for (int y = 3; y <= 17; y++) {
        int half = (y - 2) * 8 / 15 + 1;
        for (int x = 10 - half; x < 10 + half; x++) {
            int c = LINEN[x < 10 ? 4 : 2];
            if (x == 10 - half)
                c = LINEN[5];
            if ((x - 10 + half) % 4 == 3 && x < 10)
                c = LINEN[3];
            b.set(x, y, c);
        }
    }
    // The open flap and the pole with its pennant.
    for (int y = 10; y <= 17; y++) {
        int half = (y - 10) / 3 + 1;
        for (int x = 10 - half; x < 10 + half; x++)
            b.set(x, y, SOOT[1]);
    }
    for (int y = 0; y <= 3; y++)
        b.set(10, y, WOOD[2]);
    b.set(11, 0, BLUE[6]);
    b.set(12, 0, BLUE[5]);
    b.set(11, 1, BLUE[4]);
    outline(b, SOOT[0]);
    return b;
}

Bitmap well()
{
    Bitmap b;
    lump(b, 10, 12, 7, 5, ROCK, 2, 9, 560, 0);
    for (int y = 10; y <= 14; y++)
        for (int x = 6; x <= 14; x++) {
            int dx = x - 10, dy = y - 12;
            if (dx * dx * 9 + dy * dy * 16 <= 144)
                b.set(x, y, dy < 0 ? SOOT[0] : WATER[3]);
        }
    // Posts and a little roof.
    for (int y = 3; y <= 11; y++) {
        b.set(3, y, WOOD[3]);
        b.set(16, y, WOOD[1]);
    }
    for (int x = 2; x <= 17; x++) {
        b.set(x, 2, ROOF[x < 10 ? 4 : 3]);
        b.set(x, 3, ROOF[1]);
    }
    line(b, 4, 6, 15, 6, WOOD[4]);
    line(b, 10, 7, 10, 10, LINEN[1]);
    outline(b, SOOT[0]);
    return b;
}

Bitmap stump()
{
    Bitmap b;
    lump(b, 10, 13, 5, 3, WOOD, 1, 6, 570, 0);
    for (int y = 11; y <= 13; y++)
        for (int x = 7; x <= 13; x++) {
            int dx = x - 10, dy = (y - 12) * 2;
            if (dx * dx + dy * dy <= 9)
                b.set(x, y, (dx * dx + dy * dy) % 4 < 2 ? WOOD[6] : WOOD[5]);
        }
    b.set(4, 15, WOOD[2]);
    b.set(5, 15, WOOD[3]);
    b.set(15, 15, WOOD[1]);
    outline(b, WOOD[0]);
    return b;
}

Bitmap deadtree()
{
    Bitmap b;
    trunk(b, 9, 6, 18, BARK, 0);
    line(b, 10, 8, 15, 3, BARK[2]);
    line(b, 15, 3, 16, 1, BARK[1]);
    line(b, 9, 10, 4, 5, BARK[3]);
    line(b, 4, 5, 3, 2, BARK[2]);
    line(b, 6, 7, 7, 3, BARK[2]);
    line(b, 13, 6, 14, 8, BARK[1]);
    outline(b, SOOT[0]);
    return b;
}

Bitmap crates()
{
    Bitmap b;
    auto crate = [&](int x0, int y0, int s) {
        for (int y = y0; y < y0 + s; y++)
            for (int x = x0; x < x0 + s; x++) {
                int c = WOOD[4];
                if (y < y0 + 3)
                    c = WOOD[6];
                if (x == x0 || x == x0 + s - 1 || y == y0 + s - 1 || y == y0 + 3)
                    c = WOOD[2];
                if (x - x0 == y - y0 - 3 && y > y0 + 3)
                    c = WOOD[3];
                b.set(x, y, c);
            }
    };
    crate(2, 9, 9);
    crate(10, 10, 8);
    crate(6, 2, 8);
    outline(b, SOOT[0]);
    return b;
}

}

Set make_objects()
{
    Set o(obj::COUNT);
    o[obj::WATER1] = water(1);
    o[obj::WATER2] = water(2);
    o[obj::WATER3] = water(3);
    o[obj::OAK] = oak();
    o[obj::PINE] = pine();
    o[obj::BIRCH] = birch();
    o[obj::BUSH] = bush(false);
    o[obj::BERRYBUSH] = bush(true);
    o[obj::BOULDER] = boulder();
    o[obj::STONES] = stones();
    o[obj::WALL_H] = wall(4 | 8);
    o[obj::WALL_V] = wall(1 | 2);
    o[obj::WALL_NW] = wall(2 | 8);
    o[obj::WALL_NE] = wall(2 | 4);
    o[obj::WALL_SW] = wall(1 | 8);
    o[obj::WALL_SE] = wall(1 | 4);
    o[obj::WALL_END_W] = wall(8);
    o[obj::WALL_END_E] = wall(4);
    o[obj::WALL_END_N] = wall(2);
    o[obj::WALL_END_S] = wall(1);
    o[obj::TOWER] = tower();
    o[obj::HUT] = hut();
    o[obj::TENT] = tent();
    o[obj::WELL] = well();
    o[obj::STUMP] = stump();
    o[obj::DEADTREE] = deadtree();
    o[obj::CRATES] = crates();
    return o;
}

}
