// The further battles that the generator writes beside the default one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mk {

struct battle {
    std::string name;           // the map is battles/NAME.map
    std::vector<uint8_t> map;   // 30000 bytes
};

std::vector<battle> make_battles();

// The ladder: the battles, the default one among them, in the order they
// are meant to be played, as the text of battles/ladder.toml.
std::string ladder_toml();

}
