// Whole numbers in decimal, as the programs' options, the scripts and the
// replays write them: one parser for all of them.
#pragma once

#include <string>

namespace session {

enum class sign { allowed, none };

// `text` as a number in lo..hi: digits alone, or after one '+' or '-' where
// signs are allowed; nothing before or after them. False for anything else.
bool parse_number(const std::string &text, long long lo, long long hi, long long &out, sign signs = sign::allowed);

}
