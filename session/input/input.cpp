/*
 * Fits the picture to a surface, maps surface points back to its pixels, and passes the host's
 * buttons and keys to the game. begin_pass has to run before a pass's events: it carries out the
 * button releases that were put off in the pass before.
 */
#include "session/input/input.h"

#include <cmath>

namespace session {

Letterbox fit_picture(int surface_w, int surface_h)
{
    int sx = surface_w / XKIT_SCREEN_W, sy = surface_h / XKIT_SCREEN_H;
    // The tighter axis decides: 1000 x 700 gives factors 3 and 2, so 640 x 480 with bars of 180
    // and 110.
    int s = sx < sy ? sx : sy;
    if (s < 1)
        s = 1;
    int w = XKIT_SCREEN_W * s, h = XKIT_SCREEN_H * s;
    return {s, (surface_w - w) / 2, (surface_h - h) / 2, w, h};
}

int start_scale(int desktop_w, int desktop_h)
{
    int s = 3;
    while (s > 1 && (XKIT_SCREEN_W * s > desktop_w || XKIT_SCREEN_H * s > desktop_h))
        s--;
    return s;
}

int game_pixel(double p, double origin, double extent, int pixels)
{
    if (extent <= 0)
        return 0;
    double g = std::floor((p - origin) * pixels / extent);
    return g < 0 ? 0 : g > pixels - 1 ? pixels - 1 : static_cast<int>(g);
}

void InputFeed::begin_pass()
{
    MouseButtonStatus &= ~late_release;
    late_release = 0;
    pressed_now = 0;
}

void InputFeed::button(int bit, bool down)
{
    if (bit != 1 && bit != 2)
        return;
    if (down) {
        MouseButtonStatus |= bit;
        pressed_now |= bit;
        late_release &= ~bit;
    } else if (pressed_now & bit) {
        late_release |= bit;
    } else {
        MouseButtonStatus &= ~bit;
    }
}

InputFeed::went InputFeed::key(int usage, int keycode, bool down, bool host_keeps)
{
    if (usage < 0 || usage >= kit::HeldKeys::USAGES)
        return went::host_again;
    if (down && host_keeps && !keys.is_down(usage)) {
        bool first = !host_key[usage];
        host_key[usage] = true;
        return first ? went::host_press : went::host_again;
    }
    // A key the host took stays the host's until it comes up, whatever host_keeps says by then.
    if (host_key[usage]) {
        if (!down)
            host_key[usage] = false;
        return went::host_again;
    }
    if (down)
        keys.down(usage, keycode);
    else
        keys.up(usage, keycode);
    return went::game;
}

void InputFeed::release_all()
{
    keys.release_all();
    for (bool &h : host_key)
        h = false;
    MouseButtonStatus = 0;
    pressed_now = late_release = 0;
}

}
