/*
 * Takes snapshots of the game's unit counters and winner, and turns them into text for the player;
 * a snapshot from the battle's start must be passed in for the comparison.
 */
#include "session/run/outcome.h"

#include "game/vorn.h"

#include <cstdio>

namespace session {

battle_count count_units() { return {vorn::pguys, vorn::cguys}; }

battle_outcome outcome_now(battle_count start, long passes)
{
    battle_outcome o;
    o.winner = vorn::checkwinner();
    o.start = start;
    o.left = count_units();
    o.passes = passes;
    return o;
}

std::string battle_length(long passes)
{
    // Whole seconds, rounded down: 1463 passes give 24, shown as "0:24".
    long seconds = passes / 60;
    char text[32];
    (void)std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);   // two longs fit
    return text;
}

std::string summary_line(const battle_outcome &o, ending how, const std::string &program, bool at_pass)
{
    // The winner's sign matters only for wiped_out; Esc and none both read "battle ended".
    const char *what = how == ending::wiped_out ? (o.winner > 0 ? "victory" : "defeat")
                       : how == ending::closed  ? "window closed"
                                                : "battle ended";
    return program + ": " + what + " after " + battle_length(o.passes) +
           (at_pass ? ", at pass " + std::to_string(o.passes) : std::string()) + " \u2014 " +
           std::to_string(o.left.player) + " of your " + std::to_string(o.start.player) + " units and " +
           std::to_string(o.left.computer) + " of the computer's " + std::to_string(o.start.computer) + " are left";
}

}
