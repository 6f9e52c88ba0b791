// The mouse pointer, whose picture tells where the view is about to scroll
// and whether a unit lies under it, and the view's frame on the mini-map.
#include "game/screen/screen.h"

#include "game/screen/layout.h"
#include "game/world/world.h"
#include "kit/xkit.h"

namespace vorn {

mouse mousedat;

namespace {

int pointer_picture(int mapx, int mapy)
{
    int X = MouseX, Y = MouseY;
    if (X == 0 && Y == 0)
        return MISC_SCROLL_UP_LEFT;
    if (X == 0 && Y > SCROLL_BOTTOM)
        return MISC_SCROLL_DOWN_LEFT;
    if (X > SCROLL_RIGHT && Y == 0)
        return MISC_SCROLL_UP_RIGHT;
    if (X > SCROLL_RIGHT && Y > SCROLL_BOTTOM)
        return MISC_SCROLL_DOWN_RIGHT;
    if (X == 0)
        return MISC_SCROLL_LEFT;
    if (X > SCROLL_RIGHT)
        return MISC_SCROLL_RIGHT;
    if (Y == 0)
        return MISC_SCROLL_UP;
    if (Y > SCROLL_BOTTOM)
        return MISC_SCROLL_DOWN;
    // Over a unit: the pointer's own position counts here, not its hot spot.
    if (in_view(X, Y) && guymap[view_row(Y, mapy) * width + view_col(X, mapx)])
        return MISC_POINTER_ON_UNIT;
    return MISC_POINTER;
}

}

void drawmouse(int mapx, int mapy)
{
    int n = mousedat.n = mousedat.n == 0 ? 1 : 0;
    mousedat.x[n] = MouseX > SCROLL_RIGHT ? SCROLL_RIGHT : MouseX;
    mousedat.y[n] = MouseY > SCROLL_BOTTOM ? SCROLL_BOTTOM : MouseY;
    int draw = pointer_picture(mapx, mapy);
    x_put_masked_pbm(mousedat.x[n], mousedat.y[n], HiddenPageOffs, bitmap(miscdata, draw));
    x_put_masked_pbm(minimap_x(mapx), minimap_y(mapy), HiddenPageOffs, bitmap(miscdata, MISC_VIEW_FRAME));
}

void erasemouse()
{
    // The page being drawn now showed the pointer two passes ago.
    int k = mousedat.n == 0 ? 1 : 0;
    int x = mousedat.x[k], y = mousedat.y[k];
    x_cp_vid_rect(x, y, x + POINTER_SIZE, y + POINTER_SIZE, x, y, SAVED_FRAME, HiddenPageOffs, XKIT_SCREEN_W,
                  XKIT_SCREEN_W);
}

}
