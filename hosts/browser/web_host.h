// The browser host: the device of a run on the web page's canvas. It shows
// the visible page, keeps the game's pace at 60 passes a second by the
// page's own clock, and feeds the page's pointer and keys to the game
// through the session's input feed. It talks to the page through the
// functions of hosts/browser/page.js (the object `vornPage`); built with
// emscripten and asyncify, the flip hands the browser its turn while it
// waits.
#pragma once

#include "driver.h"
#include "input.h"
#include "retrace.h"
#include "web_input.h"
#include "web_sound.h"

#include <cstdint>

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

private:
    void take_events();

    kit::Retrace retrace;
    PagePointer pointer;
    session::InputFeed input;
    bool first_flip = true;
    std::uint32_t rgba[XKIT_SCREEN_W * XKIT_SCREEN_H];
};

}
