// How a battle stands and how it ended, for the hosts to tell the player:
// who won, how many units each side began with and has left, how long it
// took. The hosts read it from the game's counters; the game itself is not
// asked for anything new.
#pragma once

#include <string>

namespace session {

struct battle_count {
    int player = 0;   // units of each side in the list (dying ones count)
    int computer = 0;
};

// The sides' counts now.
battle_count count_units();

struct battle_outcome {
    int winner = 0;   // 1 the player's side, -1 the computer's, 0 none yet
    battle_count start, left;
    long passes = 0;   // passes played; 60 make a second
};

// The outcome now, for a battle that began with `start` and has played
// `passes` passes.
battle_outcome outcome_now(battle_count start, long passes);

// "m:ss" of a number of passes at 60 a second.
std::string battle_length(long passes);

// How a battle ended: a side wiped out, Esc typed, or the window closed.
enum class ending { none, wiped_out, esc, closed };

// The line that tells the player how it went, for example
// "vorn: defeat after 0:24 — 0 of your 20 units and 17 of the computer's 25
// are left". With `at_pass`, it also says at which pass the battle ended,
// as the runner tells it: "vorn-sim: defeat after 0:24, at pass 1463 — ...".
std::string summary_line(const battle_outcome &o, ending how, const std::string &program = "vorn",
                         bool at_pass = false);

}
