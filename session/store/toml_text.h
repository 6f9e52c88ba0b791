// The TOML texts of the front end (settings, progress, the battles' ladder)
// are read and written with toml++. This is the one place that knows
// whether the library reports a bad text by an exception (the system's
// library) or by its result (the browser version, built without them).
#pragma once

#include <toml++/toml.h>

#include <string>

namespace session {

// Parses `text`; false, with what is wrong and on which line, when it is
// not TOML.
bool parse_toml(const std::string &text, toml::table &out, std::string &why);

// The table as TOML text, after the comment lines in `comment` (each line
// given without its "# ").
std::string toml_text(const toml::table &t, const std::string &comment);

}
