// The ladder of battles that the data generator writes, battles/ladder.toml,
// with each battle's file, battles/NAME.toml, read as the front end reads
// them.
#pragma once

#include <string>
#include <vector>

namespace fixture {

struct rung {
    std::string id;                  // NAME
    std::string file, name, brief;   // file: the map, from the data folder
    bool view_on_army = false;       // the view opens on the army, not on the first squares
};

// The ladder of the data folder `dir`, in the file's order; empty, with
// what is wrong in `problem`, when it cannot be read.
std::vector<rung> read_ladder(const std::string &dir, std::string &problem);

// The map files of the build's ladder, in order ("vornmap.map",
// "battles/lesson.map", ...); empty when the ladder cannot be read.
std::vector<std::string> ladder_maps();

}
