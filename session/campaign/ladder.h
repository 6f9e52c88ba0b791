// The battles the front end offers, in their intended order: the data
// folder's "battles/ladder.toml", an array of tables
//
//   [[battle]]
//   file = "battles/siege.map"      # or "vornmap.map", the default battle
//   name = "Siege"
//   brief = "Twelve hold a small walled fort ..."
//
// in the order they are to be played; other keys are left alone. Without
// the file (or when it names no battle that is there), the default battle
// comes first and then the maps of "battles/" by their names, each named
// after its file. A battle's file is "vornmap.map" or "battles/NAME.map",
// NAME of letters, digits, '-' and '_', and must be there.
#pragma once

#include <string>
#include <vector>

namespace session {

struct battle_entry {
    std::string file;    // from the data folder, as above
    std::string name;    // for the player
    std::string brief;   // one line, or ""
    bool operator==(const battle_entry &o) const { return file == o.file && name == o.name && brief == o.brief; }
};

constexpr const char *LADDER_FILE = "battles/ladder.toml";

// The battles of the data folder (the working folder); `warnings` gets a
// line for the ladder itself when it cannot be read, and for each battle it
// names that cannot be played.
std::vector<battle_entry> battle_ladder(std::vector<std::string> &warnings);

// The same from the ladder's text, with the folder's maps for the files
// that are there: `exists` tells whether a file is.
std::vector<battle_entry> ladder_from_text(const std::string &text, bool (*exists)(const std::string &),
                                           std::vector<std::string> &warnings);

// Whether NAME names a battle of "battles/" (letters, digits, '-', '_').
bool battle_name_ok(const std::string &name);

// The battle that `name` picks: "battles/NAME.map"; "" when NAME is not a
// battle's name.
std::string battle_file(const std::string &name);

// The names of the maps in "battles/", sorted.
std::vector<std::string> battle_names();

}
