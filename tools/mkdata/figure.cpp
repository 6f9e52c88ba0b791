// Shading and projection for the unit figures.
#include "tools/mkdata/figure.h"

#include <algorithm>

namespace mk {

Bitmap shade(const Part &part, const Palette &pal)
{
    Bitmap b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int s = part.get(x, y);
            if (!s)
                continue;
            const Material &m = pal.m[s];
            int level = m.base;
            if (!m.flat) {
                // Each open side above or to the left adds one, each open side below or to the
                // right takes one off; a lone pixel comes to 0. Beyond the frame counts as open.
                // After the clamp a material that is not flat needs ramp entries on both sides of
                // its base.
                int lit = (part.get(x, y - 1) ? 0 : 1) + (part.get(x - 1, y) ? 0 : 1) - (part.get(x, y + 1) ? 0 : 1) -
                          (part.get(x + 1, y) ? 0 : 1);
                level += std::clamp(lit, -1, 1);
            }
            b.set(x, y, m.ramp[level]);
        }
    return b;
}

Part part_from_text(const std::vector<std::string> &rows, int x0, int y0)
{
    // Each character's place here is its index in slots, so the two must change together. M_ORB
    // has no letter.
    static const std::string chars = ".SCWHhLKBGeYXwsPpRF";
    static const int slots[] = {M_NONE, M_SKIN, M_CLOTH, M_TRIM, M_HELM,   M_HAIR,   M_LEGS, M_BOOT, M_BELT,   M_GOLD,
                                M_EYE,  M_GLOW, M_BLADE, M_WOOD, M_STRING, M_SHIELD, M_RIM,  M_HORN, M_FEATHER};
    Part p;
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; x < rows[y].size(); x++) {
            size_t k = chars.find(rows[y][x]);
            if (k != std::string::npos && k > 0)
                p.set(x0 + static_cast<int>(x), y0 + static_cast<int>(y), slots[k]);
        }
    return p;
}

View view_of(int facing)
{
    const int D = 181;   // 256 / sqrt 2
    static const View views[8] = {{0, -256}, {-D, -D}, {-256, 0}, {-D, D}, {0, 256}, {D, D}, {256, 0}, {D, -D}};
    // Facing 0 looks away from the viewer, 2 left, 4 towards the viewer and 6 right; the mask
    // wraps 8 to 0 and -1 to 7.
    return views[facing & 7];
}

namespace {
// Whole pixels from tenths, rounding down for negatives too.
int pixels(int tenths) { return (tenths + 10000) / 10 - 1000; }
}

Pixel project(const View &v, const Point &p, int bob)
{
    int gx = (p.u * v.rx() + p.f * v.fx) / 256;   // tenths, on the ground
    int gy = (p.u * v.ry() + p.f * v.fy) / 256;
    // The figure's origin lands on pixel (9, 18). Ground depth is halved on the picture but
    // returned whole, larger being nearer; bob is added in whole pixels after the rounding.
    return {pixels(95 + gx), pixels(185 + gy / 2 - p.h) + bob, gy};
}

}
