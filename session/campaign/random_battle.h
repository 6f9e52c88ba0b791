// A random battle as a battle of the campaign: the battle a code names
// (skirmish.h), its map made for the data folder's sets and its file
// written in the campaign's form, then read back as every battle's file is
// read, so that the game, the runner, the lab and the page play it, stage
// it and judge its objectives as they do any other battle.
#pragma once

#include "session/campaign/ladder.h"
#include "session/skirmish/skirmish.h"

#include <string>

namespace session {

// The win rates, in percent, that the best family of plans should reach at
// each level (easy, normal, hard): a battle the lab finds outside its band
// is too easy or too hard for that level.
struct win_band {
    int low, high;
};
extern const win_band RANDOM_BANDS[3];

// The battle's file, battles/NAME.toml as battle.h reads it: its name, its
// brief, the view opened on the player's army, its three levels with their
// bands and its objective (none for wiping the enemy out, which wins any
// battle).
std::string random_battle_text(const skirmish_battle &b);

// The battle `code` names for the data folder `data_dir`: its map written
// into a folder of this process's own (map_file.h), the entry's id the
// code as it is shown and its `random` the same. False, with the reason,
// for a code that is none or a map that cannot be written.
bool random_battle(const std::string &code, const std::string &data_dir, battle_entry &out, std::string &why);

}
