// What a host adds to the front end: what it does around each battle and
// when a setting changes, the settings it has, where a battle's report goes;
// and, where it has a viewer, its replays.
#pragma once

#include "session/campaign/ladder.h"
#include "session/campaign/staged.h"
#include "session/figures/stats_screen.h"
#include "session/front/replay_list.h"
#include "session/front/settings_screen.h"
#include "session/run/driver.h"
#include "session/store/settings.h"

#include <string>
#include <vector>

namespace session {

class FrontHost {
public:
    virtual ~FrontHost() = default;
    // Before a battle of the list, staged for its level and variant, with
    // its seed (a recording starts).
    virtual void before_battle(const StagedBattle &, unsigned int /*seed*/) {}
    // After it: the host tells how it went.
    virtual void after_battle(const StagedBattle &, const Driver &) {}
    // The player changed a setting.
    virtual void settings_changed(const settings &) {}
    // Whether this host offers a setting on the Settings screen (the page
    // has none of those for a window only).
    virtual bool offers(const setting_row &) const { return true; }
    // Where R on the statistics screen writes the report of the battle just
    // played; none where it cannot.
    virtual report_writer report() const { return {}; }
    // A battle the player handed over (its files dropped onto the page),
    // put among the player's own battles: true, once, with its name. Asked
    // at every frame of the front end's screens.
    virtual bool battle_handed(std::string & /*id*/) { return false; }
    // What became of it: listed among "Your battles" as `name` (why ""),
    // or not, and why.
    virtual void battle_taken(const std::string & /*id*/, const std::string & /*name*/, const std::string & /*why*/) {}
};

// A host's replays and its viewer.
class FrontReplays {
public:
    virtual ~FrontReplays() = default;
    // Whether the title screen lists them ("Watch a replay").
    virtual bool listed() const { return true; }
    // The replays listed, the newest first.
    virtual std::vector<replay_item> replays(const std::vector<battle_entry> &) { return {}; }
    // Watches one in the viewer; false, with why, when it cannot.
    virtual bool watch(const replay_item &, const std::vector<battle_entry> &, std::string &why) = 0;
    // A replay the player handed over outside the list, to watch at once (a
    // file chosen or dropped onto the page): true, once, with it. Asked at
    // every frame of the front end; a battle going on has ended first, as
    // with Esc (the host's device sees to that).
    virtual bool replay_handed(replay_item &) { return false; }
};

}
