/*
 * Carries one Recorder through a battle. `record` stores the destination and wipes the campaign
 * details, so `name_battle` has to come after it. Pass 0 opens the file, the input of each pass
 * then goes to the recorder, and `ended` writes the close. `path` doubles as the result, and is
 * emptied when opening or saving fails.
 */
#include "session/replay/recording.h"

#include "session/base/say.h"
#include "session/base/version.h"
#include "session/files/paths.h"
#include "session/replay/replay_dir.h"

#include "kit/errors.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace session {

void Recording::record(to w, const std::string &file, unsigned int battle_seed)
{
    where = w;
    path = w == to::file ? file : "";
    seed = battle_seed;
    name_battle({}, false, nullptr);
}

void Recording::begin()
{
    if (where == to::nothing)
        return;
    std::FILE *f = nullptr;
    std::string why;
    if (where == to::file) {
        struct stat st;
        // Asked before fopen, since "w" creates the file. lstat looks at a link itself, so a
        // dangling link counts as already there and `ended` neither removes nor renames it.
        made = ::lstat(path.c_str(), &st) != 0;
        f = std::fopen(path.c_str(), "w");
        if (!f)
            why = path + ": " + kit::error_text(errno);
    } else {
        std::string folder;
        made = true;
        if (replay_folder(folder, why))
            f = new_replay(folder, std::time(nullptr), path, why);
    }
    if (!f) {
        // The battle is played all the same.
        say("vorn: the battle is not recorded: %s\n", why.c_str());
        path.clear();
        return;
    }
    recorder.start(f, seed, program_version(), battle, made_map);
}

void Recording::after_flip(long pass, const std::string &typed)
{
    if (pass == 0)
        begin();
    recorder.after_flip(pass, typed);
}

void Recording::ended(const battle_outcome &o, ending how)
{
    // Nothing was begun: no recording was asked for, or the file could not be opened.
    if (!recorder.recording())
        return;
    recorder.finish(o.passes, how, o.winner, end_note ? end_note->end_note() : "");
    if (!recorder.failed())
        return;
    std::string kept;
    if (made && !recorder.wrote_anything()) {
        (void)std::remove(path.c_str());   // an empty file left behind holds nothing
    } else if (made) {
        // What reached the file plays up to its last whole pass.
        std::string partial = has_suffix(path, REPLAY_SUFFIX)
                                  ? without_suffix(path, REPLAY_SUFFIX) + ".partial" + REPLAY_SUFFIX
                                  : path + ".partial";
        if (std::rename(path.c_str(), partial.c_str()) == 0)
            kept = partial;
    }
    say("vorn: the replay could not be saved: %s: %s%s\n", path.c_str(), recorder.failure().c_str(),
        kept.empty() ? "" : ("; what was written is kept as " + kept).c_str());
    // Cleared only after the message has used it; replay_file() then reports no replay, even where
    // a partial one was kept.
    path.clear();
}

}
