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
// The first run of all is unseen too: it plays the battle up to its first
// blow, for the bar's mark, and is not traced.
//
// At the last pass the picture stays with the banner of how the battle
// ended over it, until the player leaves or goes back.
#pragma once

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

// The player's hand on the viewer, as a host hands it over: keys (by what
// they do), clicks and where the pointer is, in game pixels.
struct viewer_input {
    enum kind_t { key, click, pointer, pointer_gone } kind = key;
    viewer_key what = viewer_key::none;
    int x = 0, y = 0;
};

// What a host gives the viewer: its screen, its clock and the player's hand.
class ViewerScreen {
public:
    virtual ~ViewerScreen() = default;
    virtual void graphics_mode() {}
    virtual void text_mode() {}
    virtual bool closed() const { return false; }
    // Puts a 320 x 240 picture (0xAARRGGBB) on the screen: pass `pass`, with
    // what the viewer draws over it.
    virtual void show(const std::uint32_t *picture, long pass) = 0;
    // The 60 Hz clock: start_tick fixes the next tick to wait for, wait_tick
    // waits for it, giving the system its turn.
    virtual void start_tick() = 0;
    virtual void wait_tick() = 0;
    // What the player did since the last look.
    virtual std::vector<viewer_input> take_input() = 0;
    // While the battle plays unseen, now and then: the system's turn.
    virtual void breathe() {}
    // The replay, the pass, its last pass and the speed, in words
    // (viewer_title).
    virtual void title(const std::string &) {}
    // The battle's sounds are hushed (a timedemo, faster than twice the
    // speed, a pass played unseen) or heard.
    virtual void hush(bool) {}
    // At the end, the player asked for the statistics of the battle, which
    // ended so: shown until they leave them; false when the screen was
    // closed meanwhile.
    virtual bool statistics(const battle_outcome &, ending) { return true; }
};

class ReplayViewer : public Device {
public:
    ReplayViewer(ViewerScreen &screen, Driver &driver, const replay &r, const std::string &file);

    // Every pass shown, as fast as the machine can: no first unseen run, no
    // bar, no hold at the end.
    bool timedemo = false;
    // The trace the driver writes, for the runs that are watched.
    void trace_to(std::FILE *trace) { trace_ = trace; }

    // Watches the replay through the driver, the viewer its device: run
    // after run of the battle, each started again where the viewer asks for
    // it (Home, a way back, the end of the first, unseen run), until the
    // player leaves or the window closes; the game's status. Each run's
    // count line but the last ends before the next run begins, the last is
    // the caller's to end; what the viewer hushed is heard again after it.
    int watch();
    // The pass of the battle's first blow; -1 for none, or not known yet.
    long first_blow() const { return first_blow_; }
    // The pass just played was played unseen (the first run, or on the way
    // somewhere): what watches the passes for the player (sounds) keeps
    // quiet for it.
    bool unseen() const { return !surveyed_ || restart_to_ >= 0 || target_ > now_; }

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
    void show_pass(long pass);
    void compose(bool sign);
    bool bar_shown() const;

    ViewerScreen &screen_;
    Driver &driver_;
    const replay &rp_;
    std::string file_;
    std::FILE *trace_ = nullptr;
    Viewer viewer_;

    bool surveyed_ = false;   // the first, unseen run is over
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
