// The status panel: a cell for every selected unit, its current picture in
// front of a fill whose height is its remaining health.
#include "vorn.h"

namespace vorn {

namespace {

constexpr int PANEL_CELLS = MAX_SELECTED;

inline int cell_x(int i) { return (i % 3) * 22 + 11; }
inline int cell_y(int i) { return (i / 3) * 22 + 87; }

void restore(int x0, int y0, int x1, int y1)
{
    x_cp_vid_rect(x0, y0, x1, y1, x0, y0, SAVED_FRAME, HiddenPageOffs, 320, 320);
}

// The portrait of a unit in the panel, or -1 for none.
int portrait_frame(const guy_type *g)
{
    switch (g->action) {
    case STAND:
    case PAUSE: return g->dir * 10 + 9;
    case WALK:
    case CHASE: return g->dir * 10 + 9 - g->frame;
    case FIGHT: return 80 + g->dir * 5 + 4 - g->frame;
    case DIE: return 125;
    default: return -1;
    }
}

}

void drawstatpanel()
{
    if (selected_guys > 8) {
        restore(11, 87, 77, 195);
        for (int i = 0; i < selected_guys; i++)
            drawstatguy(cell_x(i), cell_y(i), highlight[i]);
        return;
    }
    // Every cell is restored, the empty ones too, so a unit that has left
    // the selection leaves no picture behind.
    for (int i = 0; i < PANEL_CELLS; i++) {
        int x = cell_x(i), y = cell_y(i);
        restore(x, y, x + 20, y + 20);
        if (i < selected_guys)
            drawstatguy(x, y, highlight[i]);
    }
}

void drawstatguy(int x, int y, guy_type *guy)
{
    int h = guy->health * 20 / guy_attributes[guy->type].maxhealth;
    if (h > 0)
        x_rect_fill(x, y + 20 - h, x + 19, y + 19, HiddenPageOffs, 4);
    int n = portrait_frame(guy);
    if (n >= 0)
        x_put_masked_pbm(x, y, HiddenPageOffs, guydata[guy->type] + static_cast<long>(n) * BITMAP_BYTES);
}

}
