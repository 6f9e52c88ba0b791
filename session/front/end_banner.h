// The banner after a battle begun from the front end, over the battle's last
// picture: how it ended, the player's best, and what comes next (play
// again, the next battle, the menu, the statistics), chosen with the
// arrows, Enter, a click or the choice's letter.
#pragma once

#include "session/campaign/judge.h"
#include "session/draw/banner.h"
#include "session/figures/stats.h"
#include "session/front/screen.h"
#include "session/run/driver.h"
#include "session/run/outcome.h"

#include <functional>
#include <string>
#include <vector>

namespace session {

// The choices of the banner, in their order; others add theirs here.
std::vector<banner_choice> end_choices(bool has_next, bool has_stats);

// The banner's words for how a battle ended, as its judge found (`b` null
// for a map alone).
banner end_banner(const battle_outcome &o, ending how, const verdict &v = {}, const battle_def *b = nullptr);

// What the banner leads to.
struct after_banner {
    enum kind_t { play, menu, quit } kind;
    int battle;   // play: the battle of the list
};

class EndBanner {
public:
    // The banner's frames on `device`, the pointer of `world` over them.
    // `statistics` shows the battle's statistics (none: the banner offers
    // none), false once the window closed; `give_up` holds when a replay is
    // handed over, which is watched from the menu.
    EndBanner(Device &device, front_world &world, std::function<bool()> statistics, std::function<bool()> give_up)
        : device(device), world(world), statistics(std::move(statistics)), give_up(std::move(give_up))
    {
    }

    // Battle `index` of the list ended so, as its judge `judged` found,
    // over `last` (its last picture); `best` is the line of the player's
    // best, if any, and `named` the battle's name, level and variant, told
    // first.
    after_banner run(int index, const battle_outcome &o, ending how, const Judge &judged, const std::string &best,
                     const picture &last, const std::string &named = "");

private:
    Device &device;
    front_world &world;
    std::function<bool()> statistics, give_up;
};

}
