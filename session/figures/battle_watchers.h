// What reads every battle a player sees besides the front end: its events,
// the alerts among them, the figures counted from them, the sounds they make and the music that
// follows them, added to the driver in that order. One set serves all the
// battles and replays of a run, since the game tells one BattleEvents of
// its blows.
#pragma once

#include "session/figures/events.h"
#include "session/figures/music.h"
#include "session/figures/sound_cues.h"
#include "session/figures/soundscape.h"
#include "session/figures/stats.h"
#include "session/run/driver.h"

namespace session {

struct BattleWatchers {
    BattleEvents events;
    BattleAlerts alerts;
    BattleStats stats;
    SoundCues cues;
    Soundscape scape;
    BattleWatchers(const SoundBank &bank, SoundOutput *out, const MusicBank &music, MusicOutput *music_out)
        : alerts(events), stats(events), cues(events, bank, out), scape(events, cues, music, music_out)
    {
        stats.alerts_from(&alerts);
        cues.alerts_from(&alerts);
    }
    void watch_with(Driver &driver)
    {
        driver.watch(&events);
        driver.watch(&alerts);
        driver.watch(&stats);
        driver.watch(&cues);
        driver.watch(&scape);
    }
};

}
