// The hand of the player as every host feeds it to the game: where the
// 320 x 240 picture sits on the host's surface and which game pixel a point
// of it is, and the host's buttons and keys into the kit's mouse state and
// keyboard interrupt. The window and the page only say what their devices
// did; the rules are here, once.
#pragma once

#include "kit/scancodes.h"
#include "kit/xkit.h"

namespace session {

// ---- Where the picture goes ------------------------------------------------

// The picture on a surface of w x h device pixels: scaled by the largest
// whole factor that fits (at least 1), centred, with black bars around it.
struct Letterbox {
    int scale;
    int x, y;   // top-left of the picture
    int w, h;   // its size
};
Letterbox fit_picture(int surface_w, int surface_h);

// A window's first scale: 3 (960 x 720), or less when the desktop is
// smaller, but never below 1.
int start_scale(int desktop_w, int desktop_h);

// The game pixel, 0..pixels-1, at point p along one axis of a picture that
// begins at `origin` and is `extent` long there (in any unit). Points on the
// bars or beyond give the nearest edge pixel, so the edges that scroll the
// view stay reachable.
int game_pixel(double p, double origin, double extent, int pixels);

// The game pixel under a point of the surface.
inline void surface_to_game(const Letterbox &box, double sx, double sy, int *gx, int *gy)
{
    *gx = game_pixel(sx, box.x, box.w, XKIT_SCREEN_W);
    *gy = game_pixel(sy, box.y, box.h, XKIT_SCREEN_H);
}

// ---- Buttons and keys --------------------------------------------------------

// What a host's buttons and keys do to the game. A button pressed and
// released again within one pass counts as held for that pass, so that a
// quick tap is not lost between two looks; a key keeps the PC key it went
// down as until it comes up; keys the host keeps for itself never reach the
// game; everything comes up when the host loses the keyboard.
class InputFeed {
public:
    // A new pass begins: buttons that came up during the last one's events
    // are released now.
    void begin_pass();
    // A button as the game numbers them: 1 the main (left), 2 the secondary
    // (right); any other is not the game's.
    void button(int bit, bool down);

    enum class went { game, host_press, host_again };
    // A key by its USB usage; `keycode` is what it means in the player's
    // layout ('a'..'z' for a letter). A press for which `host_keeps` holds,
    // of a key not already down for the game, is the host's: so are its
    // repeats and its release (host_again). Everything else reaches the
    // game through the keyboard interrupt.
    went key(int usage, int keycode, bool down, bool host_keeps = false);
    bool is_down(int usage) const { return keys.is_down(usage); }
    // The host lost the keyboard: every key and button comes up.
    void release_all();

private:
    kit::HeldKeys keys;
    bool host_key[kit::HeldKeys::USAGES] = {};
    int pressed_now = 0;
    int late_release = 0;
};

}
