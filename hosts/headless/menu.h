// vorn-sim --menu: the front end on the headless host, driven by the input
// script. Every frame counts, the front end's and the battles' passes and a
// pause's alike: the script's events of frame N are put in place just
// before frame N is drawn, and --shot N keeps the picture of frame N. A
// battle begun from the menu at frame F plays as that battle does with
// --map and the same seed, with its script's pass P at frame F + P.
//
// Between battles and in a pause the events are the front end's: mouse
// points, buttons press and release, type gives a key (#13 Enter, esc,
// #8, #9 and a space their keys, any other character itself), press gives
// the arrows and the host's keys. During a battle they reach the game as in
// any run but for the keys the front end keeps, as a window keeps them: a
// typed p (pause), press f1 (help) and press pause; with the assist on, the
// typed digits 1..9, with press ctrl held to keep a group; a typed + and -
// (the battle's pace, which leaves a frame here one pass). The banner's
// statistics are shown too (no report is written from here).
#pragma once

#include "session/run/driver.h"
#include "session/run/script.h"

#include <string>
#include <utility>
#include <vector>

namespace sim {

struct menu_shot {
    long frame;
    std::string file;
    bool written;
};

class MenuDevice : public session::Device {
public:
    // Events in frame order; `last_frame` ends the run after that frame as
    // a closed window would (-1: no end but the script's).
    MenuDevice(std::vector<session::event> events, long last_frame, std::vector<menu_shot> &shots);
    void set_driver(session::Driver *d) { driver = d; }

    void flip(long pass) override;
    bool closed() const override { return closed_; }
    void show(const std::uint32_t *picture) override;
    void wait_frame() override;
    std::vector<session::ui_event> take_ui_events() override;
    void release_input() override;

    long frame() const { return frame_; }

private:
    void next_frame(bool in_battle);
    void route(const session::event &e, bool in_battle);
    void key(session::ui_event e) { queue.push_back(std::move(e)); }
    void buttons_to(int bits, bool to_game);
    bool more_events() const { return at < events.size(); }
    void shoot(const std::uint32_t *picture);

    std::vector<session::event> events;
    size_t at = 0;
    long frame_ = 0, last_frame;
    std::vector<menu_shot> &shots;
    session::Driver *driver = nullptr;
    std::vector<session::ui_event> queue;
    bool closed_ = false, close_told = false, last_was_wait = false;
    int x = 160, y = 120, bits = 0;
    bool ctrl = false;
    bool trap_held[6] = {};
};

// Runs the front end: the driver (with its trace) is the battles', the
// seed the first battle's (-1: the clock), `last_frame` as above. The
// status to exit with.
int run_menu(session::Driver &driver, std::vector<session::event> events, long last_frame,
             std::vector<menu_shot> &shots, long long seed);

}
