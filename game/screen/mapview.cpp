// The map view: 11 x 11 squares of 20 x 20 pixels, repainted whole every
// pass: tiles, objects, units with their markers, projectiles; and a dot on
// the mini-map for every unit.
#include "game/screen/screen.h"

#include "game/screen/layout.h"
#include "game/world/world.h"
#include "kit/xkit.h"

namespace vorn {

void copy_page(unsigned dest, unsigned source)
{
    x_cp_vid_rect(0, 0, XKIT_SCREEN_W, XKIT_SCREEN_H, 0, 0, source, dest, XKIT_SCREEN_W, XKIT_SCREEN_W);
}

void puttile(unsigned char tile, int curx, int cury, unsigned PageBase)
{
    x_put_pbm(square_x(curx, 0), square_y(cury, 0), PageBase, bitmap(tiledata, tile));
}

void putobj(unsigned char obj, int curx, int cury, unsigned PageBase)
{
    if (obj == 0)
        return;
    x_put_masked_pbm(square_x(curx, 0), square_y(cury, 0), PageBase, bitmap(objdata, obj - 1));
}

void drawscreen(int mapx, int mapy, unsigned PageBase)
{
    for (int i = mapy; i < mapy + VIEW_SQUARES; i++)
        for (int j = mapx; j < mapx + VIEW_SQUARES; j++) {
            int s = i * width + j;
            puttile(tilemap[s], j - mapx, i - mapy, PageBase);
            putobj(objmap[s], j - mapx, i - mapy, PageBase);
        }
}

void drawguys(int mapx, int mapy, unsigned Pagebase)
{
    for (guy_type *ptr = guys; ptr; ptr = ptr->next) {
        // One square beyond the view on every side, so that a unit sliding
        // in from there shows its part inside.
        bool visible =
            ptr->x >= mapx - 1 && ptr->x <= mapx + VIEW_SQUARES && ptr->y >= mapy - 1 && ptr->y <= mapy + VIEW_SQUARES;
        if (visible) {
            int px = square_x(ptr->x, mapx);
            int py = square_y(ptr->y, mapy);
            // A unit stepping into its square slides in from the one it left.
            int sx = px + ptr->frame * ptr->x_direction * 2;
            int sy = py + ptr->frame * ptr->y_direction * 2;
            int n = view_frame(ptr);
            if (n >= 0) {
                const unsigned char *sprite = bitmap(guydata[ptr->type], n);
                if (slides(ptr))
                    x_put_masked_pbm_clipxy(sx, sy, Pagebase, sprite);
                else
                    x_put_masked_pbm_clipxy(px, py, Pagebase, sprite);
            }
            if (isselected(ptr)) {
                int marker = usercommand == ATTACK_ORDER ? MISC_ATTACK_MARKER : MISC_MARKER;
                bool sliding_marker = ptr->action == WALK || ptr->action == CHASE;
                x_put_masked_pbm_clipxy(sliding_marker ? sx : px, sliding_marker ? sy : py, Pagebase,
                                        bitmap(miscdata, marker));
            }
        }
        int colour = ptr->health == 0 ? DYING_DOT_COLOUR : isselected(ptr) ? SELECTED_DOT_COLOUR : DOT_COLOUR;
        x_put_pix(minimap_x(ptr->x), minimap_y(ptr->y), Pagebase, colour);
    }
}

void drawprojectiles(int mapx, int mapy, unsigned Pagebase)
{
    for (projectile_type *ptr = projectile; ptr; ptr = ptr->next)
        x_put_masked_pbm_clipxy(square_x(ptr->startx, mapx) + ptr->x, square_y(ptr->starty, mapy) + ptr->y, Pagebase,
                                bitmap(miscdata, misc_projectile(ptr->type, ptr->dir)));
}

}
