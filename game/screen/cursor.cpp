// The mouse pointer, whose picture tells where the view is about to scroll
// and whether a unit lies under it, and the view's frame on the mini-map.
#include "vorn.h"

namespace vorn {

mouse mousedat;

namespace {

int pointer_picture(int mapx, int mapy)
{
    int X = MouseX, Y = MouseY;
    if (X == 0 && Y == 0) return 10;
    if (X == 0 && Y > 232) return 8;
    if (X > 312 && Y == 0) return 4;
    if (X > 312 && Y > 232) return 6;
    if (X == 0) return 9;
    if (X > 312) return 5;
    if (Y == 0) return 3;
    if (Y > 232) return 7;
    if (X >= 88 && X <= 307 && Y >= 10 && Y <= 229 &&
        guymap[(mapy + (Y - 10) / 20) * width + mapx + (X - 88) / 20])
        return 11;
    return 0;
}

}

void drawmouse(int mapx, int mapy)
{
    int n = mousedat.n = mousedat.n == 0 ? 1 : 0;
    mousedat.x[n] = MouseX > 312 ? 312 : MouseX;
    mousedat.y[n] = MouseY > 232 ? 232 : MouseY;
    int draw = pointer_picture(mapx, mapy);
    x_put_masked_pbm(mousedat.x[n], mousedat.y[n], HiddenPageOffs, miscdata + draw * BITMAP_BYTES);
    x_put_masked_pbm(mapx * 70 / 100 + 11, mapy * 70 / 100 + 8, HiddenPageOffs, miscdata + 20 * BITMAP_BYTES);
}

void erasemouse()
{
    // The page being drawn now showed the pointer two passes ago.
    int k = mousedat.n == 0 ? 1 : 0;
    int x = mousedat.x[k], y = mousedat.y[k];
    x_cp_vid_rect(x, y, x + 8, y + 8, x, y, SAVED_FRAME, HiddenPageOffs, 320, 320);
}

}
