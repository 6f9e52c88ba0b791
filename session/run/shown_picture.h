// The picture a host's screen shows now: a host puts a picture out only when
// it differs from that one, so that a screen at rest (the title screen, the
// lists, the banner, a pause, the help, the statistics) costs next to
// nothing, however often its frames come. Written once for the window and
// the page.
#pragma once

#include <cstdint>
#include <vector>

namespace session {

class ShownPicture {
public:
    // Whether `picture` (320 x 240) differs from the one on the screen; if
    // it does, it is the one on the screen from now on.
    bool changed(const std::uint32_t *picture);
    // The screen lost its picture (uncovered, resized, another size): the
    // next one goes out whatever it holds.
    void forget() { known_ = false; }

private:
    std::vector<std::uint32_t> on_screen_;
    bool known_ = false;
};

}
