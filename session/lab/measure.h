// A battle measured as the lab measures it: a few plans of each family
// played through it at one of its levels, as many at once as the machine
// has processors, and the share of each family's plans that won.
#pragma once

#include "session/campaign/ladder.h"
#include "session/lab/lab.h"

#include <functional>
#include <string>
#include <vector>

namespace lab {

struct family_share {
    family fam = family::idle;
    int plans = 0, won = 0;
    // The share won, in percent, rounded.
    int percent() const { return plans ? (won * 200 + plans) / (plans * 2) : 0; }
};

struct measured {
    std::vector<family_share> families;   // in the order of FAMILIES
    family_share best;                    // the family that won most (the first of them)
};

struct measure_settings {
    int plans = 4;   // of each family
    int jobs = 0;    // battles at once; 0: one for each processor it may run on
    // One after another in this process, for a host without worker
    // processes (the page).
    bool here = false;
    long limit = 36000;
    std::string data_dir = ".";
    // Told after each plan played: how many of how many.
    std::function<void(int done, int total)> progress;
};

// Plays `s.plans` plans of each family through battle `b` at `level` (its
// first variant), plan N of a family drawn as vorn-lab draws it, on the
// game's seed 1. False, with why, when the battle cannot be staged or
// played.
bool measure_battle(const session::battle_entry &b, int level, const measure_settings &s, measured &out,
                    std::string &why);

// "won by 48 % of the holding plans".
std::string figures_words(const family_share &f);

}
