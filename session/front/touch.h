// The player's fingers on the picture, turned into the pointer, the main
// button and Left Shift that the game already reads, as a mouse would give
// them. Every host with a touch screen hands its fingers here and applies
// what comes out through its own input feed, so that the game, the assist
// and the replays see nothing but a player's hand.
//
//  - A tap: a click where the finger touched (it selects, or gives the
//    order that waits).
//  - A drag: the button held from where the finger came down, the pointer
//    following it (the assist's box over the view; on the mini-map the view
//    follows).
//  - A long press, or a tap of a second finger while the first rests: the
//    same with Left Shift held, which adds to the selection.
//  - Two fingers dragged together: the view moves under them, by a press
//    held on the mini-map that follows them.
//
// The pointer a finger gives stays a pixel inside the picture, so that a
// finger never leaves the view scrolling at an edge.
#pragma once

#include "session/input/input.h"
#include "session/input/ui.h"

#include <vector>

namespace session {

struct touch_act {
    enum kind_t { pointer, button, shift } kind = pointer;
    int x = 0, y = 0;    // pointer: where it goes, as the game places it
    bool down = false;   // button, shift
};

class TouchHand {
public:
    enum phase { finger_down, finger_move, finger_up };
    // A finger with the host's number for it, at game pixel (x, y) of the
    // picture, at `ms` by the host's clock.
    void finger(int id, phase p, int x, int y, double ms);
    // At each pass, before its fingers: a press long enough becomes a
    // press with Left Shift, and the Shift of a tap comes up.
    void tick(double ms);
    // The host lost its input: whatever the fingers held comes up.
    void lost();
    // What the fingers did since the last call, in order.
    std::vector<touch_act> take();

    static constexpr int DRAG_PIXELS = 4;
    static constexpr double LONG_PRESS_MS = 500;

private:
    struct touch {
        int id = -1;
        int x0 = 0, y0 = 0, x = 0, y = 0;
        double t0 = 0;
    };
    enum class mode { none, pending, drag, pair, resting, pan, done };
    touch *find(int id);
    void pointer_at(int x, int y);
    void press(bool down);
    void shift(bool down);
    void one_moved(touch &t);
    void pair_moved();
    void pan_to();
    void all_up();

    mode now = mode::none;
    touch first, second;
    int fingers = 0;
    bool holding = false, shifted = false, shift_up_next = false;
    // A press begun in this pass: the pointer moves on only in the next,
    // so that the game sees the press where the finger came down.
    bool moved_later = false;
    int later_x = 0, later_y = 0;
    int pan_col = 0, pan_row = 0;   // the view's corner when the pan began
    std::vector<touch_act> acts;
};

// The game pixel under a finger that a host places on its surface as a
// fraction (0..1) across and down (SDL's fingers), on a surface of
// surface_w x surface_h showing the picture as `box`.
void finger_to_game(const Letterbox &box, int surface_w, int surface_h, double fx, double fy, int *gx, int *gy);

// The USB usage of Left Shift, the key a long press holds.
constexpr int USAGE_SHIFT_LEFT = 0xE1;

// What the fingers did since the last look: into the game when `game`
// (the main button and Left Shift through the host's feed, the pointer
// while the game is `fed`), and each pointer and button as the session's
// event into `out`. (px, py) is the host's pointer, which follows.
void fingers_into(TouchHand &hand, InputFeed &input, bool game, bool fed, int &px, int &py, std::vector<ui_event> &out);

}
