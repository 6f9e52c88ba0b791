// The browser host: the device of a run on the web page's canvas. It shows
// the visible page, keeps the game's pace (60 passes a second, or the
// battle's own) by the page's own clock, and feeds the page's pointer and
// keys to the game through the session's input feed. It talks to the page
// through the functions of hosts/browser/page.js (the object `vornPage`);
// built with emscripten and asyncify, the flip hands the browser its turn
// while it waits. A replay handed to the page during a battle ends it, as
// Esc does.
#pragma once

#include "hosts/browser/page_calls.h"
#include "hosts/browser/page_link.h"
#include "hosts/browser/web_input.h"
#include "hosts/browser/web_sound.h"
#include "kit/retrace.h"
#include "hosts/browser/page_calls.h"
#include "hosts/browser/page_link.h"
#include "session/front/touch.h"
#include "session/input/input.h"
#include "session/run/driver.h"
#include "session/run/shown_picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace web {

class WebHost : public session::Device {
public:
    void graphics_mode() override;   // the canvas comes on
    void text_mode() override;       // the last picture stays on the canvas
    // Shows the visible page on the canvas, waits for the next tick by the
    // page's clock, yielding to the browser, and takes in what the page's
    // pointer and keyboard did meanwhile.
    void flip(long pass) override;

    // Where the mute key goes; none: it is only kept from the game.
    WebSound *sound = nullptr;

    // ---- The session's frames ----
    void show(const std::uint32_t *picture) override;
    // Tells the page the pass shown too.
    void show_pass(const std::uint32_t *picture, long pass) override;
    void next_tick() override { start_tick(); }
    void wait_frame() override;
    std::vector<session::ui_event> take_ui_events() override;
    void release_input() override { input.release_all(); }
    void feed_game(bool on) override { feeding = on; }
    void breathe() override;
    void title(const std::string &t) override;
    void screen_shown(const char *name) override;

private:
    void take_events();
    // The page's events of this look: those taken in one call (by a pass, or
    // take_from_page), and more while the page has more.
    void take_from_page();
    bool next_event(page_event &e);
    void point(const page_event &e);
    // A finger on the canvas, to the touch hand; what it did, into the
    // game where `game` (a pass), and as the session's events into `out`.
    void finger(const page_event &e);
    void apply_touch(bool game, std::vector<session::ui_event> &out);
    // A key as the session hears it.
    session::ui_event ui_for(const page_event &e) const;
    void take_key(const page_event &e, std::vector<session::ui_event> &out);
    void to_rgba(const std::uint32_t *argb);
    void put(const std::uint32_t *argb);
    void put_rgba();
    void start_tick(int rate = kit::RETRACE_HZ);
    void wait_tick();

    kit::Retrace retrace;
    PagePointer pointer;
    session::TouchHand touch;
    session::InputFeed input;
    bool first_flip = true, page_on = false, feeding = true;
    // Between the battle's graphics mode and its end: a frame of the front
    // end's is a pause.
    bool in_battle = false;
    // A frame of the front end's is on the canvas (not a pass): its input is
    // taken from the page, none of it into the game.
    bool front_frame = false;
    double tick = 0;
    std::vector<session::ui_event> handed;
    std::uint32_t argb[XKIT_SCREEN_W * XKIT_SCREEN_H];
    std::uint32_t rgba[XKIT_SCREEN_W * XKIT_SCREEN_H];
    // What the canvas shows now, and the way to it.
    session::ShownPicture on_canvas;
    PageLink page;
    static constexpr int EVENTS_AT_ONCE = 64;
    page_event batch[EVENTS_AT_ONCE];
    int batch_count = 0, batch_at = 0;
    // The player handed the page a replay to watch.
    int leaving = 0;
};

}
