// The kit's drawing done at once on video memory (kit/draw.cpp), for the
// kit's own use: the operations of xkit.h come here when kit/held.cpp lets
// them, now or when their page is read.
#pragma once

#include "kit/xkit.h"

namespace kit {

// Pixels l..r, t..b of the screen, both ends included; empty when l > r
// or t > b.
struct box {
    int l, t, r, b;
    bool empty() const { return l > r || t > b; }
};

// A copy's source pixels that exist and land on the screen, and how far
// they move.
struct copy_area {
    box from;
    int mx, my;
    box to() const { return {from.l + mx, from.t + my, from.r + mx, from.b + my}; }
};

namespace now {

// A page whose every row lies inside the planes; for any other offset the
// pixels are checked one by one against the end of the plane.
bool whole_page(unsigned page_offs);
// The clipped drawing's rectangle, as x_set_cliprect left it.
box clip_box();
// A planar bitmap with its top-left pixel at (x, y), only the part inside
// l..r, t..b (within the screen).
void put_pbm(long long x, long long y, unsigned page_offs, const unsigned char *bm, bool masked, int l, int t, int r,
             int b);
unsigned char get_pix(int x, int y, unsigned page_offs);
void put_pix(int x, int y, unsigned page_offs, unsigned char color);
// The part of x_rect_fill's rectangle on the screen, and its fill.
box fill_area(int x0, int y0, int x1, int y1);
void rect_fill(box a, unsigned page_offs, unsigned char color);
// The part of x_cp_vid_rect's copy that does anything, and the copy.
copy_area copy_of(int x0, int y0, int x1, int y1, int dx, int dy);
void copy(const copy_area &a, unsigned src_offs, unsigned dest_offs);

}

}
