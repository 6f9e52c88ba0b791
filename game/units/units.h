// The units: the unit record and list, what a unit does in its turn, the
// projectiles of the ranged ones, the player's selection, and the scan for
// targets and facings.
#pragma once

#include "game/path/path.h"

namespace vorn {

// ---- Units (units/guys.cpp) ---------------------------------------------

enum : int { STAND = 0, WALK = 1, FIGHT = 2, CHASE = 3, DIE = 4, PAUSE = 5 };
enum : int { COMPUTER = 0, PLAYER = 1 };

struct guy_type {
    int control;
    int action;
    int set;
    int health;
    guy_type *foe;
    int x, y;
    int destx, desty;
    int dist;   // byte offset of the next node in the path
    int dir;    // facing 0..7
    int rotate;
    int type;
    path_type *path;
    int frame;   // passes still to wait
    int x_direction, y_direction;
    guy_type *next;
};

extern guy_type *guys;
extern int nguys, pguys, cguys;

void add_guy(unsigned char type, int x, int y);
void advance_guys();
void die(guy_type **guy, guy_type **prevguy);
void free_guys(guy_type *guy);
int checkwinner();

// ---- Behaviour (units/behaviour.cpp) ------------------------------------

// Told of each blow as it lands: who struck, who was struck, and whether
// the blow felled it (told once the fallen unit has left the unit layer).
// Null, the default: nobody is told. Whoever listens only reads; the battle
// goes on exactly as it would unheard.
extern void (*blow_notice)(const guy_type *striker, const guy_type *struck, bool fell);

void stand(guy_type *ptr);
void walk(guy_type *ptr);
void fight(guy_type *ptr);
void chase(guy_type *ptr);
void pause(guy_type *ptr);
void attack(guy_type *guy);

// ---- Projectiles (units/projectiles.cpp) --------------------------------

struct projectile_type {
    int dir;
    int startx, starty;   // start square
    int destx, desty;     // target offset in pixels
    int x, y;             // current offset in pixels
    int xinc, yinc;
    int type;
    projectile_type *next;
};

extern projectile_type *projectile;

void addprojectile(int type, int startx, int starty, int destx, int desty);
void advanceprojectiles();
void free_shot(projectile_type *shot);

// ---- Selection (units/selection.cpp) ------------------------------------

constexpr int MAX_SELECTED = 15;
extern guy_type *highlight[MAX_SELECTED];
extern int selected_guys;

void initselection();
int isselected(guy_type *guy);
void selectgroup(guy_type *guy);
void selectguy(guy_type *guy);
void deselect(guy_type *guy);

// ---- Target search and direction (units/targets.cpp) --------------------

// The facing from square (fromx, fromy) towards (tox, toy): 0 up, then
// counter-clockwise to 7 up-right; `same` when the two are one square.
int heading(int fromx, int fromy, int tox, int toy, int same);
// The same for a unit, which also keeps the signs of the offset (they tell
// the drawing where a walking unit comes from); its own square keeps its
// facing.
int direction(guy_type *ptr, int x, int y);

// What checkcircle looks for.
constexpr unsigned int ENEMIES = 0, FRIENDS = 1;
guy_type *checkcircle(guy_type *guy, unsigned int friends);
void ai();

}
