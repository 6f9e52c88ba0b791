// The player's side of the game: mouse presses become selections, orders
// and jumps of the view; letter keys choose the order.
#include "vorn.h"

#include <cctype>

namespace vorn {

int mousehit;
int usercommand;
int AITOG = 65535;

void checkmouse(int *mapx, int *mapy)
{
    // The press acts at the hot spot, the middle of the 8 x 8 pointer.
    int hx = MouseX + 4;
    int hy = MouseY + 4;
    if (hx >= 88 && hx <= 307 && hy >= 10 && hy <= 229) {
        mousehit = 1;
        int x = *mapx + (hx - 88) / 20;
        int y = *mapy + (hy - 10) / 20;
        guy_type *u = guymap[y * width + x];
        if (usercommand == 0) {
            if (keys[4])
                selectgroup(u);
            else
                selectguy(u);
        } else {
            for (int i = 0; i < selected_guys; i++)
                docommand(highlight[i], x, y);
            usercommand = 0;
        }
    } else if (hx >= 11 && hx < 80 && hy >= 8 && hy < 77) {
        // The square under the hot spot becomes the view's top-left.
        int vx = (hx - 11) * 100 / 70;
        int vy = (hy - 8) * 100 / 70;
        *mapx = vx > 89 ? 89 : vx;
        *mapy = vy > 89 ? 89 : vy;
    }
}

void docommand(guy_type *guy, int x, int y)
{
    if (!guy || guy->action == DIE || (usercommand != 1 && usercommand != 2))
        return;
    guy_type *t = guymap[y * width + x];
    if (t && usercommand == 1)
        return;     // nobody is sent onto an occupied square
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
    guy->set = usercommand == 1 ? WALK : CHASE;
    guy->path = bfsearch(guy->x, guy->y, x, y, guy);
}

void checkkeys(int key)
{
    switch (std::toupper(key)) {
    case 'A': usercommand = 2; break;
    case 'M': usercommand = 1; break;
    case 'I': AITOG = AITOG ? 0 : 65535; break;
    default: break;
    }
}

}
