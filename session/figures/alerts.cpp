/*
 * Turns blows on the player's units outside the view into alerts. The list of the whole battle is
 * also the memory that tells whether a place is still quiet, and pass 0 empties it for the next
 * battle.
 */
#include "session/figures/alerts.h"

#include "session/run/trace.h"

#include "game/vorn.h"

#include <cstdlib>

namespace session {

namespace {

const vorn::guy_type *named(int id)
{
    for (const vorn::guy_type *g = vorn::guys; g; g = g->next)
        if (unit_id(g) == id)
            return g;
    return nullptr;
}

bool in_view(int x, int y)
{
    return x >= vorn::view_mapx && x < vorn::view_mapx + vorn::VIEW_SQUARES && y >= vorn::view_mapy &&
           y < vorn::view_mapy + vorn::VIEW_SQUARES;
}

}

void BattleAlerts::after_flip(long pass, const std::string &)
{
    if (pass == 0)
        called.clear();
    // Emptied before the switch is looked at, so that no old alert lingers once alerts are off.
    current.clear();
    if (!on_)
        return;
    for (const battle_event &e : events.last_pass()) {
        if (e.kind != happening::blow)
            continue;
        const vorn::guy_type *struck = named(e.other);
        if (!struck || struck->control != vorn::PLAYER || in_view(struck->x, struck->y))
            continue;
        bool quiet = false;
        // A quiet blow is not remembered, so silence runs from the alert itself: after one at pass
        // 100, a blow nearby is quiet up to pass 399 and calls at 400.
        for (const alert &a : called)
            quiet = quiet || (pass - a.pass < ALERT_QUIET && std::abs(a.x - struck->x) <= ALERT_PLACE &&
                              std::abs(a.y - struck->y) <= ALERT_PLACE);
        if (quiet)
            continue;
        current.push_back({pass, struck->x, struck->y});
        called.push_back(current.back());
    }
}

void BattleAlerts::ended(const battle_outcome &, ending) { on_ = false; }

}
