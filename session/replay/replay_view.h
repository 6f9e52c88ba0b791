// Watching a replay, the same in the window and in the page: the pass
// driver plays the battle again from the replay's seed and events, and the
// player's keys and clicks drive the viewer instead of the game (its speeds
// and pause: session/replay/viewer.h), with the time bar along the bottom of the
// picture (session/draw/timebar.h) while the pointer is near it or the viewer is
// paused.
//
// Going somewhere in the battle plays it unseen as fast as the machine can
// (the game is deterministic): forward from where it is, or back by
// starting the battle again from its first pass (watch() runs it again).
// No pass is skipped and none is played another way, so the picture of pass P is the one the runner shows for it.
// The first pass is on the screen at once; the bar marks the battle's first
// blow once the battle has come to it.
//
// At the last pass the picture stays with the banner of how the battle
// ended over it, until the player leaves or goes back.
#pragma once

#include "session/figures/music.h"
#include "session/figures/sound_cues.h"
#include "session/figures/stats.h"
#include "session/figures/stats_screen.h"
#include "session/replay/replay.h"
#include "session/replay/viewer.h"
#include "session/run/driver.h"
#include "session/run/outcome.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace session {

class ReplayViewer : public Device {
public:
    // Watches on `screen`, the host's own device, with its clock and the
    // player's hand: its keys (viewer_key_for), clicks and pointer.
    ReplayViewer(Device &screen, Driver &driver, const replay &r, const std::string &file);

    // Every pass shown, as fast as the machine can: no first unseen run, no
    // bar, no hold at the end.
    bool timedemo = false;
    // The figures that S shows at the replay's end, and where its report
    // goes; none by default.
    BattleStats *stats = nullptr;
    report_writer report;
    // The battle's sounds, hushed in a timedemo, faster than twice the
    // speed and on the way somewhere; none by default.
    SoundOutput *sound = nullptr;
    // The music, heard at 1x only; none by default.
    MusicOutput *music = nullptr;
    // The trace the driver writes, for the runs that are watched.
    void trace_to(std::FILE *trace) { trace_ = trace; }

    // Watches the replay through the driver, the viewer its device: run
    // after run of the battle, each started again where the viewer asks for
    // it (Home, a way back), until the
    // player leaves or the window closes; the game's status. The game is
    // not fed the player's input meanwhile. Each run's count line but the
    // last ends before the next run begins, the last is the caller's to
    // end; what the viewer hushed is heard again after it.
    int watch();
    // The pass of the battle's first blow; -1 for none, or not come to yet.
    long first_blow() const { return first_blow_; }
    // The pass just played was played unseen (on the way somewhere): what
    // watches the passes for the player (sounds) keeps quiet for it.
    bool unseen() const { return restart_to_ >= 0 || target_ > now_; }

    void graphics_mode() override { screen_.graphics_mode(); }
    void text_mode() override;
    void flip(long pass) override;
    bool closed() const override { return screen_.closed(); }

    // How far one press of Left or Right goes: 10 seconds.
    static constexpr long STRIDE = 600;

private:
    void begin_run();
    bool restart_requested() const { return restart_to_ >= 0; }
    void look_for_blow(long pass);
    void on_the_way();
    void watched(long pass, bool over);
    void at_end(long pass);
    void hold(long pass);
    void take();
    void go_to(long target);
    bool moving_on() const;
    void put_pass(long pass);
    void compose(bool sign);
    void hush(bool sounds, bool music);
    void statistics();
    bool bar_shown() const;

    Device &screen_;
    Driver &driver_;
    const replay &rp_;
    std::string file_;
    std::FILE *trace_ = nullptr;
    Viewer viewer_;

    long first_blow_ = -1;
    long now_ = -1;          // the pass being played
    long shown_ = -1;        // the pass on the screen
    long target_ = -1;       // going forward to this pass, unseen
    long restart_to_ = -1;   // going there from the start: the next run
    bool ending_ = false;    // holding the last pass
    bool pointer_near_ = false;
    battle_count start_;
    std::string title_now_;
    std::chrono::steady_clock::time_point sign_at_;
    std::vector<std::uint32_t> game_, picture_;   // the pass shown, and with what is over it
};

}
