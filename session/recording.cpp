/*
 * Opens the replay at pass 0, not when record is called, and from then on passes each step to the
 * recorder.
 */
#include "recording.h"

#include "options.h"
#include "replay_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace session {

void Recording::record(to w, const std::string &file, unsigned int battle_seed)
{
    where = w;
    // In the replay folder the name is settled only when new_replay makes the file.
    path = w == to::file ? file : "";
    seed = battle_seed;
}

void Recording::begin()
{
    if (where == to::nothing)
        return;
    std::FILE *f = nullptr;
    std::string why;
    if (where == to::file) {
        f = std::fopen(path.c_str(), "w");
        if (!f)
            why = path + ": " + std::strerror(errno);
    } else {
        std::string folder;
        if (replay_folder(folder, why))
            f = new_replay(folder, std::time(nullptr), path, why);
    }
    if (!f) {
        // The battle is played all the same.
        std::fprintf(stderr, "vorn: the battle is not recorded: %s\n", why.c_str());
        // Otherwise replay_file would name a replay that was never begun.
        path.clear();
        return;
    }
    recorder.start(f, seed, program_version());
}

void Recording::after_flip(long pass, const std::string &typed)
{
    if (pass == 0)
        begin();
    // A recorder without an open file ignores this call, so a failed begin needs no test.
    recorder.after_flip(pass, typed);
}

void Recording::ended(const battle_outcome &o, ending how) { recorder.finish(o.passes, how, o.winner); }

}
