/*
 * Redraws one picture frame by frame, polling the device's events, until the player answers or the
 * caller gives up.
 */
#include "session/run/hold.h"

namespace session {

namespace {

bool answers(const ui_event &e)
{
    return e.kind == ui_event::button_down || (e.kind == ui_event::key && !e.repeat && e.what != ui_key::none);
}

}

std::optional<ui_event> hold_picture(Device &device, const std::uint32_t *picture, int grace,
                                     const std::function<bool()> &give_up)
{
    for (int frame = 0;; frame++) {
        if (give_up && give_up())
            return std::nullopt;
        device.show(picture);
        device.wait_frame();
        for (const ui_event &e : device.take_ui_events()) {
            // The close button counts even during the grace frames; with grace 30, keys and clicks
            // count from frame 30.
            if (e.kind == ui_event::close || (answers(e) && frame >= grace))
                return e;
        }
    }
}

}
