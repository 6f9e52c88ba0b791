// The battles the front end offers: the campaign, in the order of the data
// folder's "battles/ladder.toml",
//
//   order = ["lesson", "river", "islet"]
//
// (the NAME of each battles/NAME.toml, or of a map battles/NAME.map that
// has no file beside it), and then "Your battles": those of the data
// folder's battles/ that the ladder leaves out, and those of the player's
// own folder, $XDG_DATA_HOME/vorn/battles/, by their names. A battle is its
// file and its map (battle.h); a damaged one gives one warning line naming
// the file, the key and what was expected, and is left out, the rest play.
// Without a ladder the data folder's battles are the campaign, the default
// battle first when no battle names its map. A battle's map is named from
// the folder that holds its battles/ folder ("battles/lesson.map", or the
// data folder's own "vornmap.map"), below that folder only.
#pragma once

#include "session/campaign/battle.h"

#include <string>
#include <vector>

namespace session {

struct battle_entry {
    std::string file;         // its map as the game opens it: from the data folder, or the player's whole path
    std::string name;         // for the player
    std::string brief = {};   // whole
    std::string id = {};      // the NAME of its files
    bool yours = false;       // among "Your battles", not the campaign's
    std::string label = {};   // its battle file (or map) as messages name it
    battle_def def = {};
    std::string random = {};   // a random battle's code (random_battle.h); "" for the others
    bool operator==(const battle_entry &o) const { return id == o.id && file == o.file && yours == o.yours; }
};

constexpr const char *LADDER_FILE = "battles/ladder.toml";

// The battles of the data folder (the working folder) and of the player's
// own; `warnings` gets a line for the ladder when it cannot be read, and
// for each battle that cannot be played.
std::vector<battle_entry> battle_ladder(std::vector<std::string> &warnings);

// The same from a data folder and a player's folder (each the folder that
// holds battles/; "" for none).
std::vector<battle_entry> battles_in(const std::string &data_root, const std::string &own_root,
                                     std::vector<std::string> &warnings);

// The player's own folder of battles' roots: $XDG_DATA_HOME/vorn; "" without
// a home.
std::string own_battles_root();

// The battle named `id`; null when there is none.
const battle_entry *find_battle(const std::vector<battle_entry> &battles, const std::string &id);

// The names of `battles`, for a message that lists them.
std::string battle_names(const std::vector<battle_entry> &battles);

// Whether NAME names a battle (letters, digits, '-', '_', at most 64).
bool battle_name_ok(const std::string &name);

}
