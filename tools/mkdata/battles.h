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

}
