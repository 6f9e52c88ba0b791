// The replay viewer's time bar: a strip along the bottom of the picture,
// below the map view, with the time of the pass on the screen and the
// replay's length, a track that fills up as the battle goes, and a mark
// where its first blow fell. A click on the track goes to that moment.
// While the viewer plays the battle unseen to get somewhere, a sign in the
// middle of the map view says where it is going and how far it got. Both go
// into the host's own 320 x 240 picture, never into the game's video memory.
#pragma once

#include <cstdint>
#include <string>

namespace session {

struct timebar {
    long pass = 0;          // on the screen
    long last = 0;          // the replay's last pass
    long first_blow = -1;   // -1: none fell
    long going_to = -1;     // where the viewer is going, when it is
};

// The strip: the picture's bottom rows, below the map view.
constexpr int TIMEBAR_TOP = 230;
// A pointer this far up from the bottom shows the bar.
constexpr int TIMEBAR_NEAR = 24;

// Whether a pointer on game pixel row y is near enough to show the bar.
inline bool near_timebar(int y) { return y >= 240 - TIMEBAR_NEAR; }

// The pass that a click on game pixel (x, y) goes to, in a replay whose last
// pass is `last`; -1 when the click is not on the track.
long timebar_pass_at(int x, int y, long last);

// Where pass `pass` lies on the track, as a pixel column.
int timebar_x(long pass, long last);

// Draws the bar over the picture (320 x 240, 0xAARRGGBB).
void draw_timebar(std::uint32_t *picture, const timebar &t);

// Draws the sign of a run the viewer plays unseen, in the middle of the map
// view: what it is doing, and how far it got, `at` of `of` passes.
void draw_sign(std::uint32_t *picture, const std::string &text, long at, long of);
// "Going to 3:20...": the sign of a run to pass `target`.
std::string going_to_text(long target);

}
