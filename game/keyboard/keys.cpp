// The keys the game holds: the four arrows, which scroll the view while
// held, and Left Shift, which adds a pressed unit to the selection.
#include "game/keyboard/keyboard.h"

namespace vorn {

char keyarray[TRAPPED_KEYS][2] = {
    {0x48, static_cast<char>(0xC8)},   // up
    {0x50, static_cast<char>(0xD0)},   // down
    {0x4B, static_cast<char>(0xCB)},   // left
    {0x4D, static_cast<char>(0xCD)},   // right
    {0x2A, static_cast<char>(0xAA)},   // left shift
};
char keys[TRAPPED_KEYS];

}
