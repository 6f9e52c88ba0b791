// The map view: 11 x 11 squares of 20 x 20 pixels, repainted whole every
// pass: tiles, objects, units with their markers, projectiles; and a dot on
// the mini-map for every unit.
#include "vorn.h"

namespace vorn {

namespace {

inline const unsigned char *bitmap(const unsigned char *set, int n)
{
    return set + static_cast<long>(n) * BITMAP_BYTES;
}

// The sprite of a unit in the view, or -1 for none.
int view_frame(const guy_type *g)
{
    switch (g->action) {
    case STAND:
    case WALK:
    case CHASE: return g->dir * 10 + 9 - g->frame;
    case FIGHT: return 80 + g->dir * 5 + 4 - g->frame;
    case DIE: return 129 - g->frame / 2;
    case PAUSE: return g->dir * 10 + 9;
    default: return -1;
    }
}

}

void copy_page(unsigned dest, unsigned source)
{
    x_cp_vid_rect(0, 0, 320, 240, 0, 0, source, dest, 320, 320);
}

void puttile(unsigned char tile, int curx, int cury, unsigned PageBase)
{
    x_put_pbm(curx * 20 + VIEW_LEFT, cury * 20 + VIEW_TOP, PageBase, bitmap(tiledata, tile));
}

void putobj(unsigned char obj, int curx, int cury, unsigned PageBase)
{
    if (obj == 0)
        return;
    x_put_masked_pbm(curx * 20 + VIEW_LEFT, cury * 20 + VIEW_TOP, PageBase, bitmap(objdata, obj - 1));
}

void drawscreen(int mapx, int mapy, unsigned PageBase)
{
    for (int i = mapy; i <= mapy + 10; i++)
        for (int j = mapx; j <= mapx + 10; j++) {
            int s = i * width + j;
            puttile(tilemap[s], j - mapx, i - mapy, PageBase);
            putobj(objmap[s], j - mapx, i - mapy, PageBase);
        }
}

void drawguys(int mapx, int mapy, unsigned Pagebase)
{
    for (guy_type *ptr = guys; ptr; ptr = ptr->next) {
        bool visible = ptr->x >= mapx - 1 && ptr->x <= mapx + 11 &&
                       ptr->y >= mapy - 1 && ptr->y <= mapy + 11;
        if (visible) {
            int px = (ptr->x - mapx) * 20 + VIEW_LEFT;
            int py = (ptr->y - mapy) * 20 + VIEW_TOP;
            // A unit stepping into its square slides in from the one it left.
            int sx = px + ptr->frame * ptr->x_direction * 2;
            int sy = py + ptr->frame * ptr->y_direction * 2;
            bool sliding_sprite = ptr->action == STAND || ptr->action == WALK || ptr->action == CHASE;
            int n = view_frame(ptr);
            if (n >= 0) {
                const unsigned char *sprite = bitmap(guydata[ptr->type], n);
                if (sliding_sprite)
                    x_put_masked_pbm_clipxy(sx, sy, Pagebase, sprite);
                else
                    x_put_masked_pbm_clipxy(px, py, Pagebase, sprite);
            }
            if (isselected(ptr)) {
                int square = usercommand == 2 ? 2 : 1;
                bool sliding_marker = ptr->action == WALK || ptr->action == CHASE;
                x_put_masked_pbm_clipxy(sliding_marker ? sx : px, sliding_marker ? sy : py,
                                        Pagebase, bitmap(miscdata, square));
            }
        }
        int colour = ptr->health == 0 ? 14 : isselected(ptr) ? 10 : 4;
        x_put_pix(ptr->x * 70 / 100 + 11, ptr->y * 70 / 100 + 8, Pagebase, colour);
    }
}

void drawprojectiles(int mapx, int mapy, unsigned Pagebase)
{
    for (projectile_type *ptr = projectile; ptr; ptr = ptr->next)
        x_put_masked_pbm_clipxy((ptr->startx - mapx) * 20 + VIEW_LEFT + ptr->x,
                                (ptr->starty - mapy) * 20 + VIEW_TOP + ptr->y,
                                Pagebase, bitmap(miscdata, 21 + 8 * ptr->type + ptr->dir));
}

}
