/*
 * Reads the game's global state at the moment of the call, so the caller must keep the starting
 * count itself.
 */
#include "outcome.h"

#include "vorn.h"

#include <cstdio>

namespace sim {

battle_count count_units()
{
    return {vorn::pguys, vorn::cguys};
}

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
    // Counts 60 passes to a second: 7500 passes are 125 seconds, shown as 2:05.
    long seconds = passes / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

}
