// The browser host: shows the visible page on the web page's canvas, keeps
// the game's pace at 60 passes a second by the page's own clock, and feeds
// the page's pointer and keys to the kit. It talks to the page through the
// functions of browser/page.js (the object `vornPage`); built with emscripten
// and asyncify, the page flip hands the browser its turn while it waits.
#pragma once

#include "host.h"
#include "web_input.h"

namespace display {

class WebHost : public Host {
public:
    void graphics_mode() override;   // the canvas comes on
    void text_mode() override;       // the last picture stays on the canvas
    void page_flipped() override { flip(true); }

    // A page flip that shows the visible page on the canvas only with
    // `show`: then waits for the next tick by the page's clock, yielding to
    // the browser, and takes in what the page's pointer and keyboard did
    // meanwhile. A flip not shown does not wait either.
    void flip(bool show);

private:
    void take_events();

    PageClock clock;
    PagePointer pointer;
    PageInput input;
    bool first_flip = true;
    long flips = 0;   // 0: the battle's first frame, then one a pass
    unsigned char page[320 * 240];
    unsigned char rgba[320 * 240 * 4];
};

}
