// The ladder of battles that the data generator writes, battles/ladder.toml,
// read as the front end reads it.
#pragma once

#include <string>
#include <vector>

namespace fixture {

struct rung {
    long place = 0;
    std::string file, name, brief;   // file: from the data folder
};

// The ladder of the data folder `dir`, in the file's order; empty, with
// what is wrong in `problem`, when it cannot be read.
std::vector<rung> read_ladder(const std::string &dir, std::string &problem);

// The map files of the build's ladder, in order ("vornmap.map",
// "battles/lesson.map", ...); empty when the ladder cannot be read.
std::vector<std::string> ladder_maps();

}
