// The game shell: the entry sequence, opening and closing the game and a
// battle, and the real-time loop with its pass.
#pragma once

namespace vorn {

// The data files of a battle, by their bare names.
extern char tilefilename[13], objectfilename[13], misctilefilename[13];
extern char personfilename[13], rtbackground[13];
// The map file a battle opens: "vornmap.map" unless a host names another.
extern const char *mapfilename;

void opengame();
void closegame();
void openrt();
// The end of opening a battle: the background, the map view at (0, 0) and
// the mini-map, kept as the saved frame and shown on both pages.
void firstframe();
void closert();
void free_tiles();

// Hands the keyboard, the mouse and the screen back to the system: the end
// of closegame, and of the fatal exit.
void restore_system();
// Empties the battle: no units, projectiles or selection, no order waiting,
// the computer side switched on. A battle opens from here.
void reset_battle();

// One pass on the screen: the panel, the mini-map, the view with its units
// and projectiles, then the pointer, and the flip. With `step`, the units
// and projectiles take their step (and the computer side picks targets)
// after they are drawn and before the pointer, so the screen shows them as
// they stood before it.
void runpass(int mapx, int mapy, bool step);
int drive();
// The view's corner (its left column and top row) in the pass being drawn,
// 0, 0 at a battle's first frame: written by the loop alone, for those who
// read the game after a flip; the loop itself never reads them.
extern int view_mapx, view_mapy;
// The whole run of the game: what the entry point does, seeded with seed.
int vorn_main(unsigned int seed);

}
