// The keyboard trap: the held state of a few keys, whose scan codes it
// swallows; the rest of the keyboard types into the console as before.
#pragma once

namespace vorn {

// The keys the game traps, and their state bytes (nonzero while held).
constexpr int TRAPPED_KEYS = 5;
enum : int { HELD_UP = 0, HELD_DOWN = 1, HELD_LEFT = 2, HELD_RIGHT = 3, HELD_LSHIFT = 4 };
extern char keyarray[TRAPPED_KEYS][2];   // make and break code of each
extern char keys[TRAPPED_KEYS];

void apTrapKeys(short number, char (*thekeys)[2], char *keymem);
void apReleaseKeys();
void apKeyHandler();

}
