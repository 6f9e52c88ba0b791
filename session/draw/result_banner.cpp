/*
 * Turns a battle's outcome into a filled banner, with no choices and no shift, for the caller to
 * place and draw.
 */
#include "session/draw/result_banner.h"

namespace session {

banner result_banner(const battle_outcome &o, const std::string &hint)
{
    banner b;
    b.title = o.winner > 0 ? "Victory" : o.winner < 0 ? "Defeat" : "Battle ended";
    // The sign of winner picks both title and colour, so the two tests have to agree.
    b.title_colour = o.winner > 0 ? 0xFFD040u : o.winner < 0 ? 0xE8403Cu : 0xE0E0E0u;
    b.lines = {
        "Your units: " + std::to_string(o.left.player) + " of " + std::to_string(o.start.player) + " left",
        "The computer's: " + std::to_string(o.left.computer) + " of " + std::to_string(o.start.computer) + " left",
        "The battle lasted " + battle_length(o.passes),
    };
    b.hint = hint;
    return b;
}

}
