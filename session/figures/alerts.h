// Alerts: one of the player's units struck where the view does not show
// it. A place that called stays quiet for ALERT_QUIET passes, so that a
// fight far away calls once every few seconds rather than at every blow; a
// blow anywhere within ALERT_PLACE squares of the place that called is the
// same place.
//
// Only where the front end asks for them (the battles of the title screen
// and of --battle, with the setting on): the host's front end switches them
// on in each pass, before they are told of it, and every battle's end
// switches them off again. A watcher after the BattleEvents it reads; the
// sounds, the figures and the front end read it.
#pragma once

#include "session/figures/events.h"
#include "session/run/driver.h"

#include <vector>

namespace session {

constexpr long ALERT_QUIET = 5 * 60;
constexpr int ALERT_PLACE = 10;

struct alert {
    long pass;
    int x, y;   // the square of the unit struck
};

class BattleAlerts : public Watcher {
public:
    explicit BattleAlerts(const BattleEvents &events) : events(events) {}

    void switch_on(bool on) { on_ = on; }
    bool on() const { return on_; }

    // The alerts of the pass just flipped, and every one of the battle.
    const std::vector<alert> &last_pass() const { return current; }
    const std::vector<alert> &all() const { return called; }

    void after_flip(long pass, const std::string &typed) override;
    void ended(const battle_outcome &o, ending how) override;

private:
    const BattleEvents &events;
    bool on_ = false;
    std::vector<alert> current, called;
};

}
