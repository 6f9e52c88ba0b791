// The parts of a path, and the ending every replay's name has.
#pragma once

#include <string>

namespace session {

// What every replay's file name ends with.
constexpr const char REPLAY_SUFFIX[] = ".vreplay";

// The last part of a path: "b.map" of "a/b.map", "" of "a/".
std::string base_name(const std::string &path);
// The folder a path lies in: "a" of "a/b.map", "/" of "/b.map", "" of
// "b.map".
std::string folder_of(const std::string &path);

// `name` without `suffix` where it ends with it and is longer; as it is
// otherwise.
std::string without_suffix(const std::string &name, const std::string &suffix);
// Whether `name` is longer than `suffix` and ends with it.
bool has_suffix(const std::string &name, const std::string &suffix);

}
