#include "art.h"
namespace mk {
std::vector<uint8_t> make_background() { return std::vector<uint8_t>(320*240, 0); }
}
