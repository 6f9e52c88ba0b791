// The battles of the campaign, one file each in tools/mkdata/battles/: each
// gives its map and the keys of its battle file, and the ladder in
// tools/mkdata/ladder.cpp lists them in the order they are meant to be
// played.
#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mk {

// The words that begin the generator's text files.
constexpr const char *WRITTEN_BY = "Written by vorn-mkdata";

// One battle: battles/ID.toml, and the map battles/ID.map unless it plays
// on the data folder's own vornmap.map.
struct battle_def {
    const char *id;
    std::vector<uint8_t> (*map)();   // null: no map of its own (its file names one)
    toml::table file;                // name, brief, variants, levels, objectives, medals
};

// The medals' table: won within `quick` seconds, with `left` units left.
toml::table medals(int quick, int left);

// The battles, one function each, in tools/mkdata/battles/ID.cpp.
battle_def lesson();
battle_def river();
battle_def islet();
battle_def field();
battle_def relief();
battle_def ambush();
battle_def heights();
battle_def edge();
battle_def ford();
battle_def siege();

// Every battle, in the ladder's order.
std::vector<battle_def> ladder();

struct battle {
    std::string name;           // the map is battles/NAME.map
    std::vector<uint8_t> map;   // 30000 bytes
};

// The maps of the battles that have their own.
std::vector<battle> make_battles();

// A battle's file, battles/NAME.toml.
struct battle_file {
    std::string name;   // NAME
    std::string text;
};
// Every battle's, the default battle's among them (battles/river.toml, on
// the data folder's own vornmap.map).
std::vector<battle_file> battle_files();

// The ladder: the battles' names in the order they are meant to be played,
// as the text of battles/ladder.toml.
std::string ladder_toml();

}
