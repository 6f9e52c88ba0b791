// Running vorn-sim on a written map and reading its trace.
#pragma once

#include "tests/support/fixtures.h"

#include <map>
#include <string>
#include <vector>

namespace scenario {

struct guy_line {
    int id, type, control, x, y, action, set, health, foe, destx, desty, dist, dir, rotate, frame, xdir, ydir;
    std::string path;
};

struct shot_line {
    int type, dir, startx, starty, destx, desty, x, y, xinc, yinc;
};

struct pass_state {
    long pass = -1;
    int usercommand = 0, aitog = 0;
    std::vector<int> selected;
    std::vector<guy_line> guys;
    std::vector<shot_line> shots;
    const guy_line *guy(int id) const;
};

struct sim_run {
    int status = -1;
    std::string output;   // what the runner printed (count line, errors)
    std::vector<pass_state> passes;
    std::string trace;   // the trace file as written
    // The state after pass p, or null when the run ended before it.
    const pass_state *at(long p) const;
};

// The passes of a trace's text.
std::vector<pass_state> read_trace(const std::string &text);

// Writes the data folder with `map`, the script, runs vorn-sim with the
// given extra options and reads the trace back.
sim_run run_sim(const fixture::map_file &map, const std::string &script, const std::string &options = "--seed 1");

// Script lines for a press of button 1 with the hot spot in the middle of
// map view square (col, row): the pointer moves there and the button goes
// down before pass `pass`, and comes up again before the next pass.
std::string click_square(long pass, int col, int row);
// The pointer position that puts the hot spot in the middle of view square
// (col, row).
int pointer_x(int col);
int pointer_y(int row);

}
