// The status panel: a cell for every selected unit, its current picture in
// front of a fill whose height is its remaining health.
#include "game/screen/screen.h"

#include "game/screen/layout.h"
#include "game/world/world.h"
#include "kit/xkit.h"

namespace vorn {

namespace {

static_assert(PANEL_CELLS == MAX_SELECTED, "a cell for every selected unit");

void restore(int x0, int y0, int x1, int y1)
{
    x_cp_vid_rect(x0, y0, x1, y1, x0, y0, SAVED_FRAME, HiddenPageOffs, XKIT_SCREEN_W, XKIT_SCREEN_W);
}

}

void drawstatpanel()
{
    if (selected_guys > PANEL_CELL_RESTORE) {
        restore(PANEL_LEFT, PANEL_TOP, PANEL_RIGHT + 1, PANEL_BOTTOM + 1);
        for (int i = 0; i < selected_guys; i++)
            drawstatguy(cell_x(i), cell_y(i), highlight[i]);
        return;
    }
    // Every cell is restored, the empty ones too, so a unit that has left
    // the selection leaves no picture behind.
    for (int i = 0; i < PANEL_CELLS; i++) {
        int x = cell_x(i), y = cell_y(i);
        restore(x, y, x + SQUARE_PIXELS, y + SQUARE_PIXELS);
        if (i < selected_guys)
            drawstatguy(x, y, highlight[i]);
    }
}

void drawstatguy(int x, int y, guy_type *guy)
{
    // The fill's height: the health left, out of the cell's 20 rows.
    const int side = SQUARE_PIXELS;
    int h = guy->health * side / guy_attributes[guy->type].maxhealth;
    if (h > 0)
        x_rect_fill(x, y + side - h, x + side - 1, y + side - 1, HiddenPageOffs, HEALTH_COLOUR);
    int n = portrait_frame(guy);
    if (n >= 0)
        x_put_masked_pbm(x, y, HiddenPageOffs, bitmap(guydata[guy->type], n));
}

}
