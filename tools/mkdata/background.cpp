// The screen's background: dark slate with bevelled steel frames round the
// mini-map, the status panel and the map view, and the game's title in a
// small pixel font below the panel.
#include "tools/mkdata/art.h"

#include <map>

namespace mk {

namespace {

constexpr int SW = 320, SH = 240;

struct Screen {
    std::vector<uint8_t> px = std::vector<uint8_t>(SW * SH, 0);
    void set(int x, int y, int c)
    {
        if (x >= 0 && y >= 0 && x < SW && y < SH)
            px[y * SW + x] = static_cast<uint8_t>(c);
    }
    void fill(int x0, int y0, int x1, int y1, int c)
    {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                set(x, y, c);
    }
};

// Dressed stone blocks, 16 x 8, each row of blocks shifted by half.
void stonework(Screen &s)
{
    for (int y = 0; y < SH; y++)
        for (int x = 0; x < SW; x++) {
            int row = y / 8, bx = (x + (row % 2) * 8) % 16, by = y % 8;
            int block = pick(3, (x + (row % 2) * 8) / 16, row, 2001);
            int c = SLATE[3 + block / 2 + (pick(7, x, y, 2002) == 0 ? -1 : 0)];
            if (bx == 15 || by == 7)
                c = SLATE[1];
            else if (bx == 0 || by == 0)
                c = SLATE[5];
            s.set(x, y, c);
        }
}

// A frame three pixels wide round the area x0..x1, y0..y1: raised on the
// outside, sunken next to the picture, with a rivet at each corner.
void frame(Screen &s, int x0, int y0, int x1, int y1)
{
    const int light[3] = {STEEL[6], STEEL[4], STEEL[1]};
    const int dark[3] = {STEEL[1], STEEL[3], STEEL[6]};
    for (int k = 0; k < 3; k++) {
        int d = 3 - k;
        int l = x0 - d, t = y0 - d, r = x1 + d, b = y1 + d;
        for (int x = l; x <= r; x++) {
            s.set(x, t, light[k]);
            s.set(x, b, dark[k]);
        }
        for (int y = t; y <= b; y++) {
            s.set(l, y, light[k]);
            s.set(r, y, dark[k]);
        }
    }
    // A dark line outside it all, as a shadow on the stone.
    for (int x = x0 - 3; x <= x1 + 4; x++)
        s.set(x, y1 + 4, SLATE[0]);
    for (int y = y0 - 3; y <= y1 + 4; y++)
        s.set(x1 + 4, y, SLATE[0]);
    for (int cx : {x0 - 2, x1 + 2})
        for (int cy : {y0 - 2, y1 + 2}) {
            s.set(cx, cy, GOLD[5]);
        }
}

// Glyphs of 5 x 7.
const std::map<char, std::vector<std::string>> FONT = {
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
};

// Text in the font, each pixel `scale` square, in a gold ramp from light at
// the top to dark at the bottom, with a dark shadow.
void text(Screen &s, const std::string &str, int x0, int y0, int scale)
{
    for (int pass = 0; pass < 2; pass++) {
        int x = x0;
        for (char ch : str) {
            const std::vector<std::string> &g = FONT.at(ch);
            for (int gy = 0; gy < 7; gy++)
                for (int gx = 0; gx < 5; gx++) {
                    if (g[gy][gx] != '#')
                        continue;
                    for (int py = 0; py < scale; py++)
                        for (int px = 0; px < scale; px++) {
                            int X = x + gx * scale + px, Y = y0 + gy * scale + py;
                            if (pass == 0) {
                                s.set(X + 1, Y + 1, SLATE[0]);
                                s.set(X + 2, Y + 2, SLATE[0]);
                            } else {
                                int level = 5 - (gy * scale + py) * 4 / (7 * scale);
                                s.set(X, Y, GOLD[level]);
                            }
                        }
                }
            x += 6 * scale;
        }
    }
}

}

std::vector<uint8_t> make_background()
{
    Screen s;
    stonework(s);
    // The three areas the game draws into, framed.
    frame(s, 11, 8, 80, 77);
    frame(s, 11, 87, 76, 194);
    frame(s, 88, 10, 307, 229);
    s.fill(11, 8, 80, 77, 0);
    s.fill(88, 10, 307, 229, 0);
    // The panel shows its own ground where no unit is chosen: dark, with a
    // sunken cell for each of the fifteen places.
    s.fill(11, 87, 76, 194, SLATE[1]);
    for (int i = 0; i < 15; i++) {
        int x = (i % 3) * 22 + 11, y = (i / 3) * 22 + 87;
        s.fill(x, y, x + 19, y + 19, SLATE[0]);
        for (int k = 0; k < 20; k++) {
            s.set(x + k, y + 19, SLATE[2]);
            s.set(x + 19, y + k, SLATE[2]);
        }
    }
    // The title under the panel, between two rules.
    text(s, "VORN", 21, 207, 2);
    for (int x = 14; x <= 74; x++) {
        s.set(x, 202, GOLD[2]);
        s.set(x, 226, GOLD[2]);
    }
    s.set(44, 201, GOLD[4]);
    s.set(44, 227, GOLD[4]);
    return s.px;
}

}
