// The further battles that the generator writes beside the default one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mk {

// The words that begin the generator's text files.
constexpr const char *WRITTEN_BY = "Written by vorn-mkdata";

struct battle {
    std::string name;           // the map is battles/NAME.map
    std::vector<uint8_t> map;   // 30000 bytes
};

std::vector<battle> make_battles();

// A battle's file, battles/NAME.toml: its name, its brief, its map, its
// medals.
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
