// Where everything is on the screen, and which picture shows what: the map
// view, the mini-map, the status panel and the pointer; the pictures of the
// miscellaneous set and the frames of a unit's sprite block. Every part of
// the game that draws or reads the screen takes its numbers from here.
#pragma once

#include "game/units/units.h"
#include "game/world/world.h"

namespace vorn {

// ---- Video memory -------------------------------------------------------

// Offsets in bytes within each plane: the two pages, and the saved frame
// (a copy of a battle's first frame) that the pointer, the panel and the
// mini-map are restored from.
constexpr unsigned PAGE_ROWS = XKIT_SCREEN_H;
constexpr unsigned SAVED_FRAME = 38400;

// ---- The map view -------------------------------------------------------

constexpr int SQUARE_PIXELS = 20;
constexpr int VIEW_SQUARES = 11;
constexpr int VIEW_LEFT = 88, VIEW_TOP = 10;
constexpr int VIEW_RIGHT = VIEW_LEFT + VIEW_SQUARES * SQUARE_PIXELS - 1;   // 307
constexpr int VIEW_BOTTOM = VIEW_TOP + VIEW_SQUARES * SQUARE_PIXELS - 1;   // 229
// The view's top-left square runs from 0 to this, on either axis.
constexpr int LAST_VIEW_SQUARE = WORLD_SIZE - VIEW_SQUARES;   // 89

inline bool in_view(int x, int y) { return x >= VIEW_LEFT && x <= VIEW_RIGHT && y >= VIEW_TOP && y <= VIEW_BOTTOM; }
// The top-left pixel of a square with the view at (mapx, mapy).
inline int square_x(int col, int mapx) { return (col - mapx) * SQUARE_PIXELS + VIEW_LEFT; }
inline int square_y(int row, int mapy) { return (row - mapy) * SQUARE_PIXELS + VIEW_TOP; }
// The square under a pixel of the view.
inline int view_col(int x, int mapx) { return mapx + (x - VIEW_LEFT) / SQUARE_PIXELS; }
inline int view_row(int y, int mapy) { return mapy + (y - VIEW_TOP) / SQUARE_PIXELS; }

// ---- The mini-map -------------------------------------------------------

// The whole world in 70 x 70 pixels, 0.7 pixels a square.
constexpr int MINIMAP_LEFT = 11, MINIMAP_TOP = 8, MINIMAP_SIZE = 70;

// The pixel of a square: a unit's dot, the view's frame.
inline int minimap_x(int col) { return col * MINIMAP_SIZE / WORLD_SIZE + MINIMAP_LEFT; }
inline int minimap_y(int row) { return row * MINIMAP_SIZE / WORLD_SIZE + MINIMAP_TOP; }
// The square a pixel of the terrain picture samples (columns and rows 98 and
// 99 are never sampled).
inline int minimap_sample(int p) { return p * (WORLD_SIZE - 1) / MINIMAP_SIZE; }
// A press on the mini-map: is it there, and which square is under it.
inline bool on_minimap(int x, int y)
{
    return x >= MINIMAP_LEFT && x < MINIMAP_LEFT + MINIMAP_SIZE - 1 && y >= MINIMAP_TOP &&
           y < MINIMAP_TOP + MINIMAP_SIZE - 1;
}
inline int minimap_col(int x) { return (x - MINIMAP_LEFT) * WORLD_SIZE / MINIMAP_SIZE; }
inline int minimap_row(int y) { return (y - MINIMAP_TOP) * WORLD_SIZE / MINIMAP_SIZE; }

// Dots of the units.
constexpr int DOT_COLOUR = 4;
constexpr int SELECTED_DOT_COLOUR = 10;
constexpr int DYING_DOT_COLOUR = 14;

// ---- The status panel ---------------------------------------------------

// Three columns of five cells, 20 x 20 pixels and 22 apart, one for each
// selected unit.
constexpr int PANEL_LEFT = 11, PANEL_TOP = 87;
constexpr int PANEL_COLUMNS = 3, PANEL_ROWS = 5;
constexpr int CELL_PITCH = 22;
constexpr int PANEL_CELLS = PANEL_COLUMNS * PANEL_ROWS;
constexpr int PANEL_RIGHT = PANEL_LEFT + (PANEL_COLUMNS - 1) * CELL_PITCH + SQUARE_PIXELS - 1;   // 76
constexpr int PANEL_BOTTOM = PANEL_TOP + (PANEL_ROWS - 1) * CELL_PITCH + SQUARE_PIXELS - 1;      // 194
// Up to this many selected units, the panel is restored cell by cell.
constexpr int PANEL_CELL_RESTORE = 8;
constexpr int HEALTH_COLOUR = 4;

inline int cell_x(int i) { return (i % PANEL_COLUMNS) * CELL_PITCH + PANEL_LEFT; }
inline int cell_y(int i) { return (i / PANEL_COLUMNS) * CELL_PITCH + PANEL_TOP; }

// ---- The pointer --------------------------------------------------------

// The pointer's picture is the top-left 8 x 8 of its bitmap; a press acts at
// its middle.
constexpr int POINTER_SIZE = 8;
constexpr int HOT_SPOT = POINTER_SIZE / 2;
// A pointer at 0, or beyond these, scrolls the view; they are also the
// farthest its picture is drawn, so that it stays on the screen.
constexpr int SCROLL_RIGHT = XKIT_SCREEN_W - POINTER_SIZE;    // 312
constexpr int SCROLL_BOTTOM = XKIT_SCREEN_H - POINTER_SIZE;   // 232

// ---- The miscellaneous set ----------------------------------------------

enum misc_picture : int {
    MISC_POINTER = 0,
    MISC_MARKER = 1,          // over a selected unit
    MISC_ATTACK_MARKER = 2,   // the same while an attack order waits
    // The pointer at the edges, where the view scrolls.
    MISC_SCROLL_UP = 3,
    MISC_SCROLL_UP_RIGHT = 4,
    MISC_SCROLL_RIGHT = 5,
    MISC_SCROLL_DOWN_RIGHT = 6,
    MISC_SCROLL_DOWN = 7,
    MISC_SCROLL_DOWN_LEFT = 8,
    MISC_SCROLL_LEFT = 9,
    MISC_SCROLL_UP_LEFT = 10,
    MISC_POINTER_ON_UNIT = 11,
    // 12 to 19 are not drawn.
    MISC_VIEW_FRAME = 20,   // the view's place on the mini-map
    MISC_FIRST_PROJECTILE = 21,
};
constexpr int PROJECTILE_TYPES = 4;

// The picture of a projectile of type t flying in direction d.
inline int misc_projectile(int type, int dir) { return MISC_FIRST_PROJECTILE + format::DIRECTIONS * type + dir; }

// ---- A unit's frames ----------------------------------------------------

// Ten frames a direction standing and walking, the tenth the resting pose;
// five a direction fighting; ten dying, for every direction.
inline int walk_frame(int dir, int frame) { return dir * format::WALK_FRAMES + format::WALK_FRAMES - 1 - frame; }
inline int rest_frame(int dir) { return walk_frame(dir, 0); }
inline int fight_frame(int dir, int frame)
{
    return format::FIRST_FIGHT_FRAME + dir * format::FIGHT_FRAMES + format::FIGHT_FRAMES - 1 - frame;
}
// Each dying picture shows for two passes.
inline int die_frame(int frame) { return format::GUY_BITMAPS_NEEDED - 1 - frame / 2; }
constexpr int DIE_PORTRAIT = 125;

// The frame a unit shows in the map view, and in the status panel; -1 for
// none.
inline int view_frame(const guy_type *g)
{
    switch (g->action) {
    case STAND:
    case WALK:
    case CHASE: return walk_frame(g->dir, g->frame);
    case FIGHT: return fight_frame(g->dir, g->frame);
    case DIE: return die_frame(g->frame);
    case PAUSE: return rest_frame(g->dir);
    default: return -1;
    }
}
inline int portrait_frame(const guy_type *g)
{
    switch (g->action) {
    case STAND:
    case PAUSE: return rest_frame(g->dir);
    case WALK:
    case CHASE: return walk_frame(g->dir, g->frame);
    case FIGHT: return fight_frame(g->dir, g->frame);
    case DIE: return DIE_PORTRAIT;
    default: return -1;
    }
}
// A unit standing, walking or chasing is drawn sliding into its square.
inline bool slides(const guy_type *g) { return g->action == STAND || g->action == WALK || g->action == CHASE; }

}
