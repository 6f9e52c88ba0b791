// The parts a unit figure is put together from: materials with automatic
// light-from-the-upper-left shading, and the projection of points given
// around the figure (to its right, ahead of it, above the ground) onto the
// 20 x 20 frame for each facing.
#pragma once

#include "tools/mkdata/art.h"

namespace mk {

// A colour of a figure: a ramp, the entry used for a lit-from-nowhere
// surface, and whether the shading may move away from it.
struct Material {
    Ramp ramp{0, 1};
    int base = 0;
    bool flat = false;
};

// Material slots of a figure; each unit type fills them with its colours.
enum Slot : int {
    M_NONE,
    M_SKIN,
    M_CLOTH,
    M_TRIM,
    M_HELM,
    M_HAIR,
    M_LEGS,
    M_BOOT,
    M_BELT,
    M_GOLD,
    M_EYE,
    M_GLOW,
    M_BLADE,
    M_WOOD,
    M_STRING,
    M_SHIELD,
    M_RIM,
    M_ORB,
    M_HORN,
    M_FEATHER,
    M_SLOTS
};

struct Palette {
    Material m[M_SLOTS];
};

// A part being drawn: slot numbers per pixel, 0 for none.
struct Part {
    std::array<uint8_t, SIDE * SIDE> slot{};
    int get(int x, int y) const { return (x < 0 || y < 0 || x >= SIDE || y >= SIDE) ? 0 : slot[y * SIDE + x]; }
    void set(int x, int y, int s)
    {
        if (x >= 0 && y >= 0 && x < SIDE && y < SIDE)
            slot[y * SIDE + x] = static_cast<uint8_t>(s);
    }
};

// The part's colours: each pixel lighter on the part's upper and left
// edges and darker on its lower and right ones.
Bitmap shade(const Part &part, const Palette &pal);

// Characters of the figure templates and the slots they stand for.
Part part_from_text(const std::vector<std::string> &rows, int x0, int y0);

// A facing's view of the figure, in 1/256ths: the figure's forward and
// rightward directions on the ground (x right, y towards the viewer).
struct View {
    int fx, fy;
    int rx() const { return -fy; }
    int ry() const { return fx; }
};
View view_of(int facing);

// A point around the figure in tenths of a pixel: u to its right, f ahead,
// h above the ground. Projected to a pixel, and its nearness to the viewer.
struct Point {
    int u, f, h;
};
struct Pixel {
    int x, y, depth;
};
Pixel project(const View &v, const Point &p, int bob);

}
