// The player's progress: the best result of each battle, kept between runs
// in the progress store as "progress", a TOML text with one table a
// battle, named by its map file as the battles' list names it:
//
//   [battle."battles/siege.map"]
//   played = 3          # battles fought to the end
//   wins = 1
//   fastest_win = 1500  # passes of the fastest win, 60 a second (0: none)
//   most_left = 9       # the most of your units left after a win
//
// A damaged file gives one warning and an empty record, and is kept beside
// as "progress.bad"; one that cannot be read gives one warning and is left
// as it is. Every count stops at 2147483647.
#pragma once

#include "session/run/outcome.h"
#include "session/store/store.h"

#include <map>
#include <string>

namespace session {

struct battle_best {
    int played = 0;
    int wins = 0;
    long fastest_win = 0;   // passes; 0 before the first win
    int most_left = 0;
    bool operator==(const battle_best &o) const;
};

constexpr const char *PROGRESS_NAME = "progress";

class Progress {
public:
    // The battle's record; an empty one for a battle not fought yet.
    battle_best of(const std::string &battle) const;
    // A battle fought to its end (a side wiped out) goes into the record;
    // true when it beat the best so far (the first win, a faster one or
    // one with more units left).
    bool record(const std::string &battle, const battle_outcome &o);
    const std::map<std::string, battle_best> &all() const { return battles; }

    // The record from its text; false, with what is wrong, for a damaged
    // one (the record is then empty).
    bool from_text(const std::string &text, std::string &why);
    std::string text() const;

private:
    std::map<std::string, battle_best> battles;
};

// The progress of the store; a damaged text gives one warning line on
// stderr and is set aside.
Progress load_progress(Store &store);

// A battle fought to its end goes into the record `p` and into the
// store's: under the store's lock the stored record is read again, the
// battle goes into it, and it is written back whole once it reads back as
// itself, so that what other games wrote meanwhile stays. `p` is then that
// record. True when the battle beat the best so far; one warning line on
// stderr when the record cannot be kept (`p` then holds the battle all the
// same).
bool record_battle(Store &store, Progress &p, const std::string &battle, const battle_outcome &o);

}
