// What the plans came to: the figures of each family, as a table and as
// JSON, and the heat map of the squares the army gathered on.
#pragma once

#include "tools/lab/lab.h"
#include "tools/lab/pool.h"

#include <string>
#include <vector>

namespace lab {

struct family_figures {
    family fam;
    int plans = 0;   // played
    int won = 0, lost = 0, unfinished = 0;
    double win_rate = 0;
    double units_left = 0;     // the player's units alive at the end of the wins, on average
    double length_s = 0;       // seconds, on average, of the battles that ended
    double length_won_s = 0;   // the same, of the wins
    double apm_won = 0;        // actions a minute of the wins
};

// The figures of every family in `families` from the jobs that are done.
std::vector<family_figures> figures(const std::vector<job> &jobs, const std::vector<family> &families);

// The table printed on standard output.
std::string table(const std::vector<family_figures> &f);

// How often gathering on each square won: the plans whose gathering square
// it is, and their wins.
struct heat {
    std::vector<int> plans = std::vector<int>(SQUARES, 0), won = std::vector<int>(SQUARES, 0);
};
heat heat_of(const std::vector<job> &jobs);

struct run_info {
    std::string map, data;
    std::vector<unsigned int> seeds;
    int plans_per_family = 0;
    long limit = 0;
    bool complete = true;
};

// report.json: the run, the families' figures, every plan played, and the
// heat map's squares.
std::string report_json(const run_info &run, const std::vector<family_figures> &f, const std::vector<job> &jobs,
                        const heat &h);

// The heat map over the world's picture (palette indices, 2000 x 2000, and
// the palette in 8 bits), scaled down by `shrink`, as an RGB PNG.
bool write_heat_png(const std::string &path, const std::vector<unsigned char> &world, int side,
                    const unsigned char (*rgb)[3], const heat &h, int shrink, std::string &problem);

}
