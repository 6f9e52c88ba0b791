// The TOML texts of the front end (settings, progress, the battles' ladder)
// are read and written with toml++. This is the one place that knows
// whether the library reports a bad text by an exception (the system's
// library) or by its result (the browser version, built without them), and
// the one place that bounds what a text may make the library build.
#pragma once

#include <toml++/toml.h>

#include <string>
#include <string_view>

namespace session {

// The most a text read may hold: keys and tables nested this deep, and
// this many keys, tables and array values in all. The game's own texts
// nest three deep and hold a few keys a battle.
constexpr int TOML_DEPTH_MAX = 32;
constexpr long TOML_ENTRIES_MAX = 1L << 16;

// Whether `text` stays within those bounds, looked at before the parser
// sees it (a table nested thousands deep would overflow the stack of the
// parser, and of whatever walks the table after it); false, with what is
// wrong and on which line.
bool toml_within_bounds(const std::string &text, std::string &why);

// Parses `text`; false, with what is wrong and on which line, when it is
// not TOML or goes beyond the bounds ("not TOML (line 3: ...)").
bool parse_toml(const std::string &text, toml::table &out, std::string &why);

// A key as TOML reads it back: bare where it may be, else quoted.
std::string toml_key(std::string_view key);

// The table as TOML text, after the comment lines in `comment` (each line
// given without its "# "): its values first, then each of its tables under
// a header of its own, every key in the form `toml_key` gives.
std::string toml_text(const toml::table &t, const std::string &comment);

}
