// The screen and the player's side of it: the map view, the mini-map, the
// pointer with the orders and keys, the status panel and the background
// picture. Where each of them is: screen/layout.h.
#pragma once

#include "game/units/units.h"

namespace vorn {

// ---- Map view (screen/mapview.cpp) --------------------------------------

void copy_page(unsigned dest, unsigned source);
void drawscreen(int mapx, int mapy, unsigned PageBase);
void puttile(unsigned char tile, int curx, int cury, unsigned PageBase);
void putobj(unsigned char obj, int curx, int cury, unsigned PageBase);
void drawguys(int mapx, int mapy, unsigned Pagebase);
void drawprojectiles(int mapx, int mapy, unsigned Pagebase);

// ---- Mini-map (screen/minimap.cpp) --------------------------------------

void loaddithmap();
void drawdithmap();

// ---- Pointer (screen/cursor.cpp) ----------------------------------------

struct mouse {
    int x[2];
    int y[2];
    int n;
};

extern mouse mousedat;

void drawmouse(int mapx, int mapy);
void erasemouse();

// ---- Orders and keys (screen/orders.cpp) --------------------------------

// The order waiting for its target square.
enum : int { NO_ORDER = 0, MOVE_ORDER = 1, ATTACK_ORDER = 2 };
// The computer side's switch: while not 0, its idle units are given targets.
constexpr int AITOG_ON = 65535;

extern int mousehit;
extern int usercommand;
extern int AITOG;

void checkmouse(int *mapx, int *mapy);
void docommand(guy_type *guy, int x, int y);
void checkkeys(int key);

// ---- Status panel (screen/statpanel.cpp) --------------------------------

void drawstatpanel();
void drawstatguy(int x, int y, guy_type *guy);

// ---- Background picture (screen/pcx.cpp) --------------------------------

void draw_pcx(const char *filename, unsigned int Pagebase);

}
