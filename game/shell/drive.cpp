// The entry sequence and the real-time loop. One pass is one display frame:
// the page flip waits for the retrace, and every duration in the game is
// counted in passes.
#include "vorn.h"
#include "console.h"

namespace vorn {

int drive()
{
    int key = 0, mapx = 0, mapy = 0, win = 0;
    while (key != 27) {
        // Edge scrolling by the mouse.
        if (MouseX == 0 && mapx > 0)
            mapx--;
        else if (MouseX > 312 && mapx < width - 11)
            mapx++;
        if (MouseY > 232 && mapy < height - 11)
            mapy++;
        else if (MouseY == 0 && mapy > 0)
            mapy--;

        // Scrolling by the arrow keys; while one is held, clicks wait.
        if (keys[0] || keys[1] || keys[2] || keys[3]) {
            if (keys[2]) {
                if (mapx > 0)
                    mapx--;
            } else if (keys[3]) {
                if (mapx < width - 11)
                    mapx++;
            }
            if (keys[0]) {
                if (mapy > 0)
                    mapy--;
            } else if (keys[1]) {
                if (mapy < height - 11)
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

        erasemouse();
        drawstatpanel();
        drawdithmap();
        drawscreen(mapx, mapy, HiddenPageOffs);
        drawguys(mapx, mapy, HiddenPageOffs);
        drawprojectiles(mapx, mapy, HiddenPageOffs);
        advance_guys();
        if (AITOG)
            ai();
        advanceprojectiles();
        drawmouse(mapx, mapy);
        x_page_flip(0, 0);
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
    std::fflush(stdout);
    return 0;
}

}
