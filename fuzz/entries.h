// One entry for each input the game reads: it writes the bytes where the
// game looks for them, lets the game read them the way it always does, and
// checks what came of it. The fuzz targets call these entries, and so do the
// ordinary tests, which replay the files that once caught a fault.
//
// A file the game refuses goes through the fatal exit. In the fuzz builds
// its hook unwinds back into the entry, which checks that the status is 255
// and the message one the entry expects for this input (the loaders also
// said on stderr which file is wrong), frees what the refused load had
// taken and returns. In the other builds the fatal exit ends the process
// as always, so the tests run each entry in a child process. Anything else
// that goes wrong (a broken invariant, a message from deeper in the game)
// aborts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fuzzing {

struct target {
    const char *name;
    void (*feed)(const unsigned char *data, std::size_t size);
    // What the fatal exit may print for an input of this kind, each whole.
    std::vector<std::string> refusals;
    // Whether each refusal comes with the loader's line on stderr.
    bool names_the_file;
};

// Every target: palette, set, guys, map, pcx, script, replay, battle, the
// map importer of vorn-mod, tmx and json, and stored: the player's settings
// and progress and a battle's file, from one text.
const std::vector<target> &targets();
// The target of that name, or null.
const target *find_target(const std::string &name);

// The battle target's input is the runner's script, a NUL byte, then the
// map file; without a NUL byte all of it is the map. It plays this many
// passes, of maps with up to BATTLE_UNITS units.
constexpr long BATTLE_PASSES = 60;
constexpr int BATTLE_UNITS = 100;

}
