// The entry sequence and the real-time loop. One pass is one display frame:
// the page flip waits for the retrace, and every duration in the game is
// counted in passes.
#include "game/shell/shell.h"

#include "game/core/core.h"
#include "game/keyboard/keyboard.h"
#include "game/path/path.h"
#include "game/screen/layout.h"
#include "game/screen/screen.h"
#include "game/units/units.h"
#include "game/world/world.h"
#include "kit/console.h"
#include "kit/xkit.h"

#include <cstdio>

namespace vorn {

int view_mapx = 0, view_mapy = 0;

void runpass(int mapx, int mapy, bool step)
{
    erasemouse();
    drawstatpanel();
    drawdithmap();
    drawscreen(mapx, mapy, HiddenPageOffs);
    drawguys(mapx, mapy, HiddenPageOffs);
    drawprojectiles(mapx, mapy, HiddenPageOffs);
    if (step) {
        advance_guys();
        if (AITOG)
            ai();
        advanceprojectiles();
        route_ahead();
    }
    drawmouse(mapx, mapy);
    x_page_flip(0, 0);
}

int drive()
{
    const int last_col = width - VIEW_SQUARES, last_row = height - VIEW_SQUARES;
    int key = 0, mapx = 0, mapy = 0, win = 0;
    while (key != 27) {
        // Edge scrolling by the mouse.
        if (MouseX == 0 && mapx > 0)
            mapx--;
        else if (MouseX > SCROLL_RIGHT && mapx < last_col)
            mapx++;
        if (MouseY > SCROLL_BOTTOM && mapy < last_row)
            mapy++;
        else if (MouseY == 0 && mapy > 0)
            mapy--;

        // Scrolling by the arrow keys; while one is held, clicks wait.
        if (keys[HELD_UP] || keys[HELD_DOWN] || keys[HELD_LEFT] || keys[HELD_RIGHT]) {
            if (keys[HELD_LEFT]) {
                if (mapx > 0)
                    mapx--;
            } else if (keys[HELD_RIGHT]) {
                if (mapx < last_col)
                    mapx++;
            }
            if (keys[HELD_UP]) {
                if (mapy > 0)
                    mapy--;
            } else if (keys[HELD_DOWN]) {
                if (mapy < last_row)
                    mapy++;
            }
        } else {
            if (MouseButtonStatus && !mousehit)
                checkmouse(&mapx, &mapy);
            if (!MouseButtonStatus)
                mousehit = 0;
        }

        if (kbhit()) {
            key = getch();
            checkkeys(key);
        }

        // The view's corner as this pass draws it, for the hosts to read.
        view_mapx = mapx;
        view_mapy = mapy;
        runpass(mapx, mapy, true);
        win = checkwinner();
        if (win)
            return win;
    }
    return win;
}

int vorn_main(unsigned int seed)
{
    x_text_mode();
    srand(seed);
    opengame();
    MouseX = 160;
    MouseY = 120;
    openrt();
    drive();
    closert();
    closegame();
    std::printf("Number of guys = %ld", static_cast<long>(nguys));
    (void)std::fflush(stdout);   // the count is for whoever watches; it stops nothing
    return 0;
}

}
