// What reads every battle a player sees besides the front end: its events,
// the figures counted from them and the sounds they make, added to the
// driver in that order. One set serves all the battles and replays of a
// run, since the game tells one BattleEvents of its blows.
#pragma once

#include "session/figures/events.h"
#include "session/figures/sound_cues.h"
#include "session/figures/stats.h"
#include "session/run/driver.h"

namespace session {

struct BattleWatchers {
    BattleEvents events;
    BattleStats stats;
    SoundCues cues;
    BattleWatchers(const SoundBank &bank, SoundOutput *out) : stats(events), cues(events, bank, out) {}
    void watch_with(Driver &driver)
    {
        driver.watch(&events);
        driver.watch(&stats);
        driver.watch(&cues);
    }
};

}
