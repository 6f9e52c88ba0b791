// Plans played side by side: each in a process of its own, forked from one
// that has never run the game, so that every battle starts from the same
// untouched state whatever ran before it and on whichever core.
#pragma once

#include "tools/lab/lab.h"

#include <functional>
#include <string>
#include <vector>

namespace lab {

struct job {
    plan_drawn drawn;
    bool done = false;
    outcome result;
    std::string script;
};

struct pool_settings {
    std::string data_dir;   // the workers change into it
    std::string map_path;   // absolute, or from data_dir
    long limit = 36000;
    int jobs = 1;
};

enum class pool_end { complete, interrupted, failed };

// From here on Ctrl+C (SIGINT) only asks the lab to stop; interrupted()
// tells whether it has been asked.
void catch_interrupts();
bool interrupted();

// Plays the jobs, at most `jobs` at a time, in their order. Ctrl+C, once
// catch_interrupts() has been called, lets the battles under way finish and
// starts no more: the result is then `interrupted`, with the jobs played so
// far done; a second Ctrl+C ends them at once. `done` is told after each job
// that is done, with its number in `jobs`.
pool_end play_all(std::vector<job> &jobs, const ground &g, const pool_settings &settings,
                  const std::function<void(size_t job, int done, int total)> &done, std::string &problem);

}
