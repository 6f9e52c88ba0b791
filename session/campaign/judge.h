// The battle's objectives judged from the state after each flip, and
// whether it was a practice. A watcher of the pass driver: once an
// objective is met or lost, the game reads an Esc in the next pass, ahead
// of anything typed, and the battle ends there as Esc ends it (its replay
// records that Esc, and ends "esc"); the verdict says which objective it
// was. A battle without objectives ends as the game ends it, when a side is
// wiped out.
//
// The battle is won when the computer's army is wiped out, or an objective
// that wins is met: survive (the time is reached), hold (the area held
// that long without a break: one of your units in it and none of the
// computer's). It is lost when your army is wiped out, or an objective is
// lost: keep (the unit that started on that square falls), within (the
// time goes by without a win), hold with `by` (not held by then). Of two
// decided after the same pass, a loss counts first, then the first in the
// file's order. A battle in which the computer was held with I at any
// moment is a practice: it is played, and wins nothing.
#pragma once

#include "session/campaign/battle.h"
#include "session/replay/recording.h"
#include "session/run/driver.h"
#include "session/store/progress.h"

#include <string>
#include <vector>

namespace session {

struct verdict {
    int winner = 0;          // 1 the player, -1 the computer, 0 neither (left, or not over)
    int objective = -1;      // the objective that decided it (from 0); -1: none did
    bool practice = false;   // the computer was held with I at some moment
    long decided = -1;       // the pass after which the objective was decided
};

class Judge : public Watcher, public EndNote {
public:
    // Judges the battle's objectives from its next run on; null for a
    // battle without a file. With `ends_battle` off (a replay, whose Esc is
    // recorded) the battle is judged but left to end by itself.
    void judge(const battle_def *b, bool ends_battle = true);
    const verdict &result() const { return v; }
    const battle_def *battle() const { return def; }

    void after_flip(long pass, const std::string &typed) override;
    void ended(const battle_outcome &o, ending how) override;
    // "objective 1 met: Survive until 2:00", and "practice: ..." on a line
    // after it, for the replay's end; "" when neither was.
    std::string end_note() const override;

private:
    int decide(long pass);

    const battle_def *def = nullptr;
    bool ends = true;
    verdict v;
    std::vector<long> held;   // for each objective: passes held without a break
};

// "Objective met: Survive until 2:00", "Objective lost: Keep the captain
// alive"; "" when none decided the battle.
std::string verdict_words(const verdict &v, const battle_def *b);

// The line that tells how it went, as summary_line, with the judge's
// winner and, after it, the objective that decided the battle and whether
// it was a practice: "vorn-sim: victory after 2:00, at pass 7201 — 9 of your
// 13 units and 5 of the computer's 7 are left — objective met: Survive until
// 2:00".
std::string judged_summary(const battle_outcome &o, ending how, const verdict &v, const battle_def *b,
                           const std::string &program = "vorn", bool at_pass = false);

// The medals a battle won (battle.h), a mark a bit (medal_mark): won, won
// quickly, won with enough left; none for a practice, or a battle not won.
int medals_won(const battle_def &b, const verdict &v, const battle_outcome &o);
// The medals a battle offers.
int medals_offered(const battle_def &b);
// The medals a battle offers, each with whether it is among `earned` (a
// mark a bit): "won", "within 0:28", "with 9 left".
struct medal_shown {
    std::string words;
    bool earned;
};
std::vector<medal_shown> medals_shown(const battle_def &b, int earned);

// What the battle came to, for the progress.
battle_result result_of(const battle_def *b, const verdict &v, const battle_outcome &o);

}
