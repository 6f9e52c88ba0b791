// The player's side of the game: mouse presses become selections, orders
// and jumps of the view; letter keys choose the order.
#include "game/screen/screen.h"

#include "game/keyboard/keyboard.h"
#include "game/path/path.h"
#include "game/screen/layout.h"
#include "game/world/world.h"
#include "kit/xkit.h"

#include <cctype>

namespace vorn {

int mousehit;
int usercommand;
int AITOG = AITOG_ON;

void checkmouse(int *mapx, int *mapy)
{
    // The press acts at the hot spot, the middle of the 8 x 8 pointer.
    int hx = MouseX + HOT_SPOT;
    int hy = MouseY + HOT_SPOT;
    if (in_view(hx, hy)) {
        mousehit = 1;
        int x = view_col(hx, *mapx);
        int y = view_row(hy, *mapy);
        guy_type *u = guymap[y * width + x];
        if (usercommand == NO_ORDER) {
            if (keys[HELD_LSHIFT])
                selectgroup(u);
            else
                selectguy(u);
        } else {
            for (int i = 0; i < selected_guys; i++)
                docommand(highlight[i], x, y);
            usercommand = NO_ORDER;
        }
    } else if (on_minimap(hx, hy)) {
        // The square under the hot spot becomes the view's top-left.
        int vx = minimap_col(hx);
        int vy = minimap_row(hy);
        *mapx = vx > LAST_VIEW_SQUARE ? LAST_VIEW_SQUARE : vx;
        *mapy = vy > LAST_VIEW_SQUARE ? LAST_VIEW_SQUARE : vy;
    }
}

void docommand(guy_type *guy, int x, int y)
{
    if (!guy || guy->action == DIE || (usercommand != MOVE_ORDER && usercommand != ATTACK_ORDER))
        return;
    guy_type *t = guymap[y * width + x];
    if (t && usercommand == MOVE_ORDER)
        return;   // nobody is sent onto an occupied square
    if (t == guy)
        return;
    if (guy->path) {
        freepath(guy->path);
        guy->path = nullptr;
    }
    guy->dist = 0;
    if (t) {
        guy->foe = t;
        guy->set = FIGHT;
        return;
    }
    // A move, or an attack on an empty square: head there and, when
    // attacking, fight whatever is met on the way.
    guy->destx = x;
    guy->desty = y;
    guy->foe = nullptr;
    guy->set = usercommand == MOVE_ORDER ? WALK : CHASE;
    guy->path = bfsearch(guy->x, guy->y, x, y, guy);
}

void checkkeys(int key)
{
    switch (std::toupper(key)) {
    case 'A': usercommand = ATTACK_ORDER; break;
    case 'M': usercommand = MOVE_ORDER; break;
    case 'I': AITOG = AITOG ? 0 : AITOG_ON; break;
    default: break;
    }
}

}
