// Plans played side by side: each in a process of its own, forked from one
// that has never run the game, so that every battle starts from the same
// untouched state whatever ran before it and on whichever core.
#pragma once

#include "session/lab/lab.h"

#include "session/campaign/staged.h"

#include <functional>
#include <string>
#include <vector>

namespace lab {

// A battle the plans are played in: a map alone, or a battle of the
// campaign at one of its levels and variants, made ready.
struct stage {
    std::string map_path;   // absolute, or from the data folder
    ground g;
    const session::StagedBattle *battle = nullptr;   // null: a map alone
    int level = 1, variant = 0;                      // of the battle: 0 easy .. 2 hard, from 0
};

// What a job plays: a plan as drawn, or one that won played again with
// every input late, with its squares moved off, or on another seed.
enum class trial { plain, late, off, seed };

struct job {
    plan_drawn drawn;
    size_t stage = 0;   // of the pool's stages
    trial kind = trial::plain;
    long of = -1;   // a plan played again: the plain job's number
    bool done = false;
    outcome result;
    std::string script;
};

struct pool_settings {
    std::string data_dir;   // the workers change into it
    std::vector<stage> stages;
    long limit = 36000;
    int jobs = 1;
};

enum class pool_end { complete, interrupted, failed };

// From here on Ctrl+C (SIGINT) only asks the lab to stop; interrupted()
// tells whether it has been asked.
void catch_interrupts();
bool interrupted();

// Whether a plan's script leaves the computer held: I typed an odd number
// of times.
bool held_with_i(const std::string &script);

// Plays the jobs, at most `jobs` at a time, in their order. Ctrl+C, once
// catch_interrupts() has been called, lets the battles under way finish and
// starts no more: the result is then `interrupted`, with the jobs played so
// far done; a second Ctrl+C ends them at once. `done` is told after each job
// that is done, with its number in `jobs`.
pool_end play_all(std::vector<job> &jobs, const pool_settings &settings,
                  const std::function<void(size_t job, int done, int total)> &done, std::string &problem);

// Plays the jobs one after another in this process, for a host that has no
// worker processes (the page): each battle follows the one before as the
// front end's battles do. `done` as for play_all; `failed` when a plan's map
// cannot be played.
pool_end play_here(std::vector<job> &jobs, const pool_settings &settings,
                   const std::function<void(size_t job, int done, int total)> &done, std::string &problem);

// Plays job `j` again from its script in a process of its own, recorded into
// the replay `path`; false, with why, when it could not be.
bool write_replay(const job &j, const pool_settings &settings, const std::string &path, std::string &why);

}
