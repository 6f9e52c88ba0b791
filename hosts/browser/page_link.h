// How the browser host hands the page its pictures and ticks, and takes the
// player's events from it, in either build.
//
// Without threads the game runs on the page's own thread: a pass is one call
// of the page's (page_pass: the picture when it changed, the tick, the
// events since the last).
//
// With threads the game runs on a thread of its own, and a call of the
// page's would have the page's thread wake for it at every pass. The two
// share a block of memory instead, the link: the game writes its pictures
// into it (two, the newest and the one before) and tells a worker of the
// page's own (picture.js), which puts each on the canvas it was handed; the
// game writes each pass's tick there too; the page writes the player's
// events into a ring there, and whether a replay was handed over. So the
// page's thread does nothing at a pass.
#pragma once

#include "hosts/browser/page_calls.h"

#include "kit/xkit.h"

#include <cstdint>

namespace web {

constexpr int PICTURE_PIXELS = XKIT_SCREEN_W * XKIT_SCREEN_H;

class PageLink {
public:
    // Shows a picture that changed (320 x 240, red, green, blue, alpha).
    void show(const std::uint32_t *rgba);
    // Pass `pass` is on the canvas, with its picture when it changed (null
    // otherwise) and its tick come at `now`; then the events since the last
    // look, up to `most`, into `events`: their number. `leaving` becomes
    // whether the player handed the page a replay to watch.
    int pass(int pass, double now, const std::uint32_t *rgba, page_event *events, int most, int &leaving);
    // A pass of a replay watched, whose picture went out already.
    void flipped(int pass, double now);
    // The events since the last look, as pass() takes them.
    int take(page_event *events, int most, int &leaving);
};

}
