// The player's progress: the best result of each battle at each level,
// kept between runs in the progress store as "progress", a TOML text with
// one table a battle and level, named by the battle's name and the level's:
//
//   [battle.siege.normal]
//   played = 3          # battles fought to the end (practices among them)
//   wins = 1
//   fastest_win = 1500  # passes of the fastest win, 60 a second (0: none)
//   most_left = 9       # the most of your units left after a win
//   medals = ["won", "quick"]   # the marks won: won, quick, left
//   practice = 1        # battles in which the computer was held with I
//
// A table of the counts alone, named by a map file ([battle."vornmap.map"]),
// is a record kept before battles had levels: it stays as it is until the
// battle of that map adopts it as its normal level's. A damaged file gives one warning and an empty record, and is kept
// beside as "progress.bad"; one that cannot be read gives one warning and is left as it is. Every count stops at
// 2147483647.
#pragma once

#include "session/run/outcome.h"
#include "session/store/store.h"

#include <map>
#include <string>
#include <utility>

namespace session {

struct battle_best {
    int played = 0;
    int wins = 0;
    long fastest_win = 0;   // passes; 0 before the first win
    int most_left = 0;
    int medals = 0;     // the marks won: bits of medal_mark
    int practice = 0;   // of those played
    bool operator==(const battle_best &o) const;
};

// The marks a battle and level can earn.
enum medal_mark : int { MARK_WON = 1, MARK_QUICK = 2, MARK_LEFT = 4 };

// What a battle came to, for the record.
struct battle_result {
    int winner = 0;   // 1 the player, -1 the computer, 0 not fought to an end (left)
    long passes = 0;
    int left = 0;     // the player's units left
    int medals = 0;   // the marks it won
    bool practice = false;
};

constexpr const char *PROGRESS_NAME = "progress";

class Progress {
public:
    // The battle's record at a level; an empty one for one not fought yet.
    battle_best of(const std::string &battle, const std::string &level) const;
    // A battle fought to its end (a side wiped out, or an objective) goes
    // into the record; true when it beat the best so far (the first win, a
    // faster one or one with more units left). A practice is counted as
    // played, and wins nothing.
    bool record(const std::string &battle, const std::string &level, const battle_result &r);
    // The record kept by the map file `map` before battles had levels
    // becomes the normal level's of `battle`, added to what it holds.
    void adopt(const std::string &map, const std::string &battle, const std::string &normal);
    using key = std::pair<std::string, std::string>;   // battle, level
    const std::map<key, battle_best> &all() const { return battles; }
    // The records from before levels, by map file.
    const std::map<std::string, battle_best> &kept_by_map() const { return kept; }

    // The record from its text; false, with what is wrong, for a damaged
    // one (the record is then empty).
    bool from_text(const std::string &text, std::string &why);
    std::string text() const;

private:
    std::map<key, battle_best> battles;
    std::map<std::string, battle_best> kept;   // by map file, from before levels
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
// The stored record's from before levels of `map`, when there is one, is
// the battle's first (Progress::adopt).
bool record_battle(Store &store, Progress &p, const std::string &battle, const std::string &level,
                   const battle_result &r, const std::string &map = "");

}
