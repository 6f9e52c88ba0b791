// The miscellaneous pieces: the pointers, the selection markers, the view
// frame of the mini-map and the projectiles in their eight directions.
#include "tools/mkdata/art.h"

#include <cstdlib>

namespace mk {

namespace {

// Unit steps on the screen for the facing codes 0..7: up, up-left, left,
// down-left, down, down-right, right, up-right.
constexpr int STEP[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};

const Legend POINTER_COLOURS{".#o", {0, C_WHITE, OUTLINE}};

// A press acts 4 pixels right of and below the pointer's position: pixel
// (4, 4) of its 8 x 8 picture. Every pointer picture is drawn round that
// pixel, within columns and rows 1..7, so that what it points at is where
// the press lands.

// The ordinary pointer: a small cross whose middle is that pixel.
const std::vector<std::string> POINTER = {
    "........", "....o...", "...o#o..", "..oo#oo.", ".o#####o", "..oo#oo.", "...o#o..", "....o...",
};

// A scroll arrow pointing up along the column of that pixel; the others are
// turned from it.
const std::vector<std::string> SCROLL_UP = {
    "........", "....o...", "...o#o..", "..o###o.", ".o#####o", "..oo#oo.", "...o#o..", "....o...",
};

// The same pointing up and to the right, along the diagonal through it.
const std::vector<std::string> SCROLL_UP_RIGHT = {
    "........", "....ooo.", "...o###o", "....o##o", "...o#o#o", "..o#o.o.", ".o#o....", "..o.....",
};

// Over a unit: a small gold sight with the point in its middle.
const std::vector<std::string> SIGHT = {
    "........", "...ooo..", "..o###o.", ".o#ooo#o", ".o#o#o#o", ".o#ooo#o", "..o###o.", "...ooo..",
};

// Quarter turns of a pointer picture about pixel (4, 4), clockwise; its
// row 0 and column 0 stay empty.
Bitmap turn8(const Bitmap &b)
{
    Bitmap t;
    for (int y = 1; y < 8; y++)
        for (int x = 1; x < 8; x++)
            t.set(8 - y, x, b.get(x, y));
    return t;
}

// Corner brackets round the square; the attack marker adds ticks pointing
// in at the middle of each side.
Bitmap marker(int light, int dark, bool attack)
{
    Bitmap b;
    auto bracket = [&](int cx, int cy, int sx, int sy) {
        for (int k = 0; k < 5; k++) {
            b.set(cx + sx * k, cy, light);
            b.set(cx, cy + sy * k, light);
        }
    };
    bracket(0, 0, 1, 1);
    bracket(19, 0, -1, 1);
    bracket(0, 19, 1, -1);
    bracket(19, 19, -1, -1);
    if (attack)
        for (int k = 0; k < 3; k++) {
            b.set(9, k, light);
            b.set(10, k, light);
            b.set(9, 19 - k, light);
            b.set(10, 19 - k, light);
            b.set(k, 9, light);
            b.set(k, 10, light);
            b.set(19 - k, 9, light);
            b.set(19 - k, 10, light);
        }
    // A dark edge inside the light lines so they show on sand and snow.
    Bitmap shade = b;
    for (int y = 1; y < SIDE - 1; y++)
        for (int x = 1; x < SIDE - 1; x++)
            if (!shade.get(x, y) &&
                (shade.get(x - 1, y) || shade.get(x, y - 1) || shade.get(x + 1, y) || shade.get(x, y + 1)))
                b.set(x, y, dark);
    return b;
}

// The view's place on the mini-map: a hollow 8 x 8 square.
Bitmap view_frame()
{
    Bitmap b;
    for (int k = 0; k < 8; k++) {
        b.set(k, 0, C_WHITE);
        b.set(k, 7, C_WHITE);
        b.set(0, k, C_WHITE);
        b.set(7, k, C_WHITE);
    }
    return b;
}

// An arrow in flight along direction d, centred on the square: a steel head,
// a wooden shaft and feathers of the side's colour.
Bitmap arrow(int d, int feather_light, int feather_dark)
{
    Bitmap b;
    int sx = STEP[d][0], sy = STEP[d][1];
    bool diagonal = sx && sy;
    int half = diagonal ? 3 : 4;
    // Perpendicular to the flight, for the barbs and the feathers.
    int px = -sy, py = sx;
    int cx = 10 - (sx < 0 ? 1 : 0), cy = 10 - (sy < 0 ? 1 : 0);
    for (int k = -half; k <= half; k++)
        b.set(cx + sx * k, cy + sy * k, WOOD[5]);
    int hx = cx + sx * (half + 1), hy = cy + sy * (half + 1);
    b.set(hx, hy, STEEL[7]);
    b.set(hx - sx, hy - sy, STEEL[5]);
    b.set(hx - sx + px, hy - sy + py, STEEL[4]);
    b.set(hx - sx - px, hy - sy - py, STEEL[4]);
    int tx = cx - sx * half, ty = cy - sy * half;
    for (int k = 0; k < 2; k++) {
        int fx = tx + sx * k, fy = ty + sy * k;
        b.set(fx + px, fy + py, k ? feather_light : feather_dark);
        b.set(fx - px, fy - py, k ? feather_light : feather_dark);
    }
    return b;
}

// The player caster's bolt: a short streak of blue-white light.
Bitmap bolt(int d)
{
    Bitmap b;
    int sx = STEP[d][0], sy = STEP[d][1];
    int px = -sy, py = sx;
    int cx = 10 + sx, cy = 10 + sy;
    for (int k = -4; k <= 2; k++) {
        int x = cx + sx * k, y = cy + sy * k;
        b.set(x, y, MAGIC[k >= 0 ? 7 : 4 + (k + 4) / 2]);
        if (k >= -1) {
            b.set(x + px, y + py, MAGIC[k >= 1 ? 5 : 3]);
            b.set(x - px, y - py, MAGIC[k >= 1 ? 5 : 3]);
        }
    }
    b.set(cx + sx * 3, cy + sy * 3, C_WHITE);
    // A spark or two trailing off.
    b.set(cx - sx * 5 + px, cy - sy * 5 + py, MAGIC[2]);
    b.set(cx - sx * 6 - px, cy - sy * 6 - py, MAGIC[1]);
    return b;
}

// The computer caster's fireball: a round hot core with flames streaming
// behind it.
Bitmap fireball(int d)
{
    Bitmap b;
    int sx = STEP[d][0], sy = STEP[d][1];
    int cx = 10 + sx, cy = 10 + sy;
    for (int k = 5; k >= 1; k--) {
        int x = cx - sx * (k + 1), y = cy - sy * (k + 1);
        int r = k > 3 ? 0 : 1;
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++)
                if (std::abs(dx) + std::abs(dy) <= r)
                    b.set(x + dx, y + dy, FIRE[k > 3 ? 1 : 2 + (3 - k)]);
    }
    for (int dy = -2; dy <= 2; dy++)
        for (int dx = -2; dx <= 2; dx++) {
            int r2 = dx * dx + dy * dy;
            if (r2 > 5)
                continue;
            int c = r2 <= 1 ? FIRE[7] : r2 <= 2 ? FIRE[6] : FIRE[4];
            b.set(cx + dx, cy + dy, c);
        }
    return b;
}

}

Set make_misc()
{
    Set m(53);
    m[0] = from_text(POINTER, POINTER_COLOURS);
    m[1] = marker(C_LIGHTGREEN, GRASS[0], false);
    m[2] = marker(C_RED + 8, BLOOD[0], true);   // 12: the light red
    Bitmap up = from_text(SCROLL_UP, POINTER_COLOURS);
    Bitmap up_right = from_text(SCROLL_UP_RIGHT, POINTER_COLOURS);
    // 3 up, 4 up-right, 5 right, 6 down-right, 7 down, 8 down-left, 9 left,
    // 10 up-left: each a quarter turn on from the one two places before.
    m[3] = up;
    m[4] = up_right;
    for (int i = 5; i <= 10; i++)
        m[i] = turn8(m[i - 2]);
    m[11] = from_text(SIGHT, {".#o", {0, C_YELLOW, OUTLINE}});
    m[20] = view_frame();
    for (int d = 0; d < 8; d++) {
        m[21 + d] = arrow(d, BLUE[6], BLUE[3]);
        m[29 + d] = arrow(d, CRIMSON[5], CRIMSON[2]);
        m[37 + d] = bolt(d);
        m[45 + d] = fireball(d);
    }
    return m;
}

}
