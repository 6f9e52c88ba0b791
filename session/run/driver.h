// One run of the game, as every host drives it. The game calls its host at
// each page flip; the driver is that host. After each flip it counts the
// pass, names the units at the first frame, hands the pass to the host's
// device (which shows the picture, waits for the retrace and takes in the
// player's input), plays a script or a replay into the game and applies its
// end and out-of-step rules, writes the trace, tells its watchers (pictures,
// the recorder, and what else reads the game after a flip), stops the run
// after the pass asked for, and keeps how the battle stands.
//
// Passes: pass 0 is the battle's first frame, then one pass a flip. A run
// that is stopped (after the pass asked for, at a replay's end, or by the
// host) has the game read an Esc in the next pass; a pass that the game
// plays only to read that Esc is "winding down": it is neither shown nor
// traced nor told, and does not count.
#pragma once

#include "kit/host.h"
#include "session/input/ui.h"
#include "session/run/outcome.h"
#include "session/run/playback.h"
#include "session/run/script.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace session {

class Driver;

// What a host draws over the battle's picture at every pass (the front
// end's signs), on the host's own copy, never on the game's page.
class Overlay {
public:
    virtual ~Overlay() = default;
    // The picture: 320 x 240, 0xAARRGGBB.
    virtual void draw_over(std::uint32_t *picture) = 0;
};

// What a host adds to a run: its picture, its pace and its input device.
class Device {
public:
    virtual ~Device() = default;
    // The graphics mode comes on (a window opens).
    virtual void graphics_mode() {}
    // Back to text (a window closes); comes at the start of a run, at its end
    // and from the fatal exit.
    virtual void text_mode() {}
    // Pass `pass` is on the visible page: show it, wait for the retrace, and
    // take into the game the input that came meanwhile.
    virtual void flip(long pass) = 0;
    // The player closed the window, so that an Esc read means that.
    virtual bool closed() const { return false; }

    // ---- Frames of the session's own: the front end, a replay watched ----
    // A frame of the front end is not a pass: the front end draws its own
    // picture, and the device shows it, waits for the tick and hands over
    // what the player did, none of which reaches the game.
    // Shows a picture of the session's (320 x 240, 0xAARRGGBB) and fixes the
    // tick to wait for, as a flip does.
    virtual void show(const std::uint32_t *) {}
    // The same with pass `pass` of a replay watched in it.
    virtual void show_pass(const std::uint32_t *picture, long /*pass*/) { show(picture); }
    // Fixes the next tick to wait for, with the picture left as it is.
    virtual void next_tick() {}
    // Waits for the tick.
    virtual void wait_frame() {}
    // What the player did since the last look. During a pass's flip the
    // device gives the game its input but for the keys the front end keeps
    // (front_keys), which come here, with a copy of the pointer and the
    // buttons; after a pass only those come, and what the player does next
    // is the next pass's. In a frame of the session's (after show)
    // everything comes here, and only the pointer still moves the game's
    // (while the game is fed).
    virtual std::vector<ui_event> take_ui_events() { return {}; }
    // The keys and buttons that the game sees held come up (a pause).
    virtual void release_input() {}
    // Whether the game is fed the player's input; a replay watched says no,
    // and the pointer then neither moves the game's nor is kept inside the
    // window, and shows.
    virtual void feed_game(bool) {}
    // While a battle is played unseen, now and then: the system's turn.
    virtual void breathe() {}
    // The window's title (a replay watched: its name, pass and speed).
    virtual void title(const std::string &) {}
    // The screen now shown: "title", "settings", "replays", "battle",
    // "banner", "statistics", "replay" (watching one), for tools and tests.
    virtual void screen_shown(const char *) {}

    // What the front end asks of the device during a battle.
    front_keys kept;
    Overlay *overlay = nullptr;
    // The battle's pace: the passes a second that a host keeping time lets
    // its flips come at (30 to 120; the game's own is 60). Only the time
    // between passes changes; the front end's frames keep 60.
    int pace = 60;
};

// What reads the game after each flip.
class Watcher {
public:
    virtual ~Watcher() = default;
    // Pass `pass` has been played and flipped, and the input of the next
    // one is in place; `typed` holds what the game read from the console in
    // it. Pass 0 is the first frame, when the units still stand where the
    // map put them.
    virtual void after_flip(long pass, const std::string &typed) = 0;
    // The battle is over, after its last pass: how it went and how it ended
    // (a side wiped out, Esc, the window closed). Not told after a fatal
    // error, nor for a run stopped before a first frame.
    virtual void ended(const battle_outcome &, ending) {}
};

class Driver : public kit::Host {
public:
    explicit Driver(Device *device = nullptr) : device_(device) {}

    // ---- What a run does, set before it ----
    // Ends the run after pass `pass` as if that pass had read Esc; 0 shows
    // the first frame alone. -1 (the default): no limit.
    void stop_after(long pass) { limit_ = pass; }
    long stop_after() const { return limit_; }
    // Plays a script into the game: after each flip, the events of the next
    // pass are put in place.
    void play(std::vector<event> events);
    // Plays a recorded battle (a replay): its events, up to its last pass.
    // One recorded to its end should end there by itself; when its battle
    // goes on instead, the run is out of step.
    void play(const recorded_input &r);
    // Writes the state trace at every pass; null for none.
    void trace_to(std::FILE *trace) { trace_ = trace; }
    void watch(Watcher *w) { watchers_.push_back(w); }
    void set_device(Device *device) { device_ = device; }

    // Before each run: everything the game reads is put back as it was when
    // the program started (the console, the keyboard, the buttons), the
    // script or replay starts again from its first event, and the counts
    // start again.
    void begin_run();

    // ---- During a run, for the device ----
    // The host ends the run after this pass (a viewer left or started
    // again): not out of step.
    void stop() { host_stop_ = true; }
    // The pass being played.
    long pass() const { return flips_ - 1; }

    // ---- How the run went ----
    // The last pass played (not winding down); -1 before the first frame.
    long last_pass() const { return played_; }
    const battle_outcome &outcome() const { return last_; }
    ending how_it_ended() const;
    // A complete replay whose battle did not end where it was recorded to.
    bool out_of_step() const { return out_of_step_; }
    // Seconds from the first frame's flip to the last pass's.
    double seconds() const { return std::chrono::duration<double>(last_flip_ - first_flip_).count(); }

    // ---- The kit's calls ----
    void graphics_mode() override;
    void text_mode() override;
    void page_flipped() override;

private:
    enum class stop_reason { none, asked, replay_end, host };
    void wind_down(stop_reason why);
    void last_pass_drawn();

    Device *device_ = nullptr;
    std::vector<Watcher *> watchers_;
    std::FILE *trace_ = nullptr;
    long limit_ = -1;
    Playback playback_;
    long replay_last_ = -1;   // -1: not a replay
    bool replay_complete_ = false;

    long flips_ = 0, played_ = -1;
    bool host_stop_ = false, esc_read_ = false, told_end_ = false, out_of_step_ = false;
    stop_reason stopping_ = stop_reason::none;
    battle_count start_;
    battle_outcome last_;
    std::chrono::steady_clock::time_point first_flip_, last_flip_;
};

}
