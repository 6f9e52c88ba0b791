#include "art.h"
namespace mk {
std::vector<uint8_t> make_map() { return std::vector<uint8_t>(30000, 0); }
}
