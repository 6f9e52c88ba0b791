// A picture of the session's held on the device's screen until the player
// answers it: a key, a click or the close button.
#pragma once

#include "session/run/driver.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace session {

// Shows `picture` (320 x 240, 0xAARRGGBB) at every frame until a key (not
// its repeat), a click or the close button: that event. Keys and clicks in
// the first `grace` frames do not count (they were meant for what came
// before). Nothing once `give_up` holds, which is asked before each frame.
std::optional<ui_event> hold_picture(Device &device, const std::uint32_t *picture, int grace = 0,
                                     const std::function<bool()> &give_up = {});

}
