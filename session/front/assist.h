// The assist: the gestures of a modern player turned into the game's own
// input, the pointer, the buttons and Left Shift that the battle already
// reads, over a few passes. The battle's rules stay as they are, and a
// replay records what the game read.
//
//  - A box dragged over the view: a press reaches the game as always (it
//    selects, or gives the order that waits). Only when the pointer then
//    moves with the button held and no order is waiting does the press
//    become a box; after the release the assist selects the player's units
//    inside it that are in view, the first with a press, the others with
//    Left Shift held, up to the game's fifteen (with Left Shift held at the
//    release, they are added to the selection).
//  - A group: keep (Ctrl + 1..9 in the window) remembers the selection as
//    group 1..9; pick (1..9) selects that group again, its units still
//    alive, the view moving to them first with a press on the mini-map
//    when they are not all in view. Picked twice quickly, the view goes to
//    their middle, unless it is there already.
//  - The next fifteen: the player's units in view, fifteen at a time in the
//    list's order, each press the ones after those it chose last.
//  - A double-click on one of the player's units: the player's units of its
//    type in view.
//  - An order by the right button: on one of the player's units, it is
//    selected; on a foe, the selected units attack it (A typed, then a
//    press on it in the next pass); on the ground, they walk there (M).
//
// Each selecting press takes a pass with the button down and one with it up
// (the loop looks at a press only after a pass without one). While the
// assist is at work the pointer stays where it presses, so that the view
// does not scroll under it; an arrow key held makes it wait. While it takes
// a selection, what the player does meanwhile waits behind it, in order:
// a press (and the box it is dragged into), an order key (M or A, which
// the device then keeps from the game), the right button's order and a
// group kept, and behind those the other gestures; then each reaches the
// game as its own input in the passes after. Elsewhere a press of the player's own, or an order chosen
// meanwhile, ends its work. Once it is done the pointer, the buttons and
// Left Shift are the player's again.
#pragma once

#include "session/draw/banner.h"

#include <deque>
#include <vector>

namespace vorn {
struct guy_type;
}

namespace session {

// Where the pointer presses on the mini-map to put the view's corner nearest
// to column (or row) `corner`.
int minimap_pointer(int corner, bool columns);

class Assist {
public:
    // The battle begins: no groups, nothing at work.
    void reset();

    // Whether the box, the groups and the double-click are on; the orders
    // by the right button work either way.
    void gestures(bool on) { gestures_on = on; }

    // The player's hand, as the game got it in the pass just played.
    void pointer(int x, int y);
    void button(bool down, int bit, int x, int y);
    void keep_group(int n);
    void pick_group(int n);
    void next_in_view();
    // The view goes to square (x, y), by a press on the mini-map.
    void look_at(int x, int y);
    // The right button pressed at (x, y), a pointer position.
    void order(int x, int y);
    // An order key the device kept from the game while the assist took a
    // selection (`holds_input`): it waits behind the selection, or is
    // typed now.
    void typed(int ch);

    // After each pass: puts the next pass's input in place while at work.
    void after_flip(long pass);
    // Ends the work at once (a pause), the input the player's again.
    void cancel();
    bool busy() const
    {
        return !job.units.empty() || job.move_view || job.order || job.looking || job.key || job.press_bit;
    }
    // The player's input waits: a selection is being taken, or what waited
    // behind one is being given.
    bool holds_input() const { return !job.units.empty() || job.replaying || !waiting.empty(); }

    // The box being dragged, in picture pixels, clipped to the view; false
    // when none.
    bool dragged_box(box &b) const;

    static constexpr int DOUBLE_CLICK_PASSES = 30;
    static constexpr int DRAG_PIXELS = 4;
    // The most of the player's input that waits; more is given at once.
    static constexpr size_t MOST_WAITING = 32;

private:
    struct work {
        std::vector<vorn::guy_type *> units;
        bool add = false;   // with Left Shift from the first
        bool move_view = false;
        int minimap_x = 0, minimap_y = 0;   // the pointer for the mini-map press
        size_t next = 0;
        int at_x = 0, at_y = 0;   // where the pointer stays meanwhile
        bool pressing = false;    // the last pass had the button down
        int waited = 0;
        char shift_before = 0;
        // An order: its key, the square it is given on, and whether the key
        // has been typed and the square pressed.
        char order = 0;
        int order_col = 0, order_row = 0;
        bool typed = false, ordered = false;
        bool looking = false;   // only the view moves
        // What waited behind a selection: a key to type, a press to give
        // (its button and pointer).
        char key = 0;
        int press_bit = 0, press_x = 0, press_y = 0;
        bool pressed = false;
        bool replaying = false;   // it is one of those
    };
    // The player's input that waits behind a selection.
    struct waiting_input {
        enum kind_t { key, press, box, order, keep, pick, next, look } kind;
        // key: its character; press: x, y, button; box: its corners in
        // pixels of the world; order, look: x, y; keep, pick: n
        int a = 0, b = 0, c = 0, d = 0;
        bool add = false;   // box: with Left Shift
    };
    bool wait_behind(waiting_input w);
    bool order_ahead() const;
    void select_box(int x0, int y0, int x1, int y1, bool add);
    void give_waiting();
    void step();
    void give_order(int x, int y);
    void keep_now(int n);
    void pick_now(int n);
    void next_now();
    void look_now(int x, int y);
    void begin(std::vector<vorn::guy_type *> units, bool add);
    void view_to(int corner_x, int corner_y);
    void finish();
    void box_done();
    void press_order();

    work job;
    std::deque<waiting_input> waiting;
    long now = 0;
    bool gestures_on = true;
    int player_x = 160, player_y = 120, player_buttons = 0;
    // The press the player holds, and whether it waits behind a selection.
    bool pressed = false, boxing = false, held_press = false;
    bool press_ok = false;          // in the view, no order waiting, no arrow held
    int press_x = 0, press_y = 0;   // its hot spot, in pixels of the world
    // The last click, for a double-click.
    long click_pass = -1000;
    int click_x = 0, click_y = 0;
    vorn::guy_type *click_unit = nullptr;
    bool click_armed = false, double_pending = false;
    std::vector<vorn::guy_type *> groups[10];
    // The group picked last and when, for a second pick.
    int picked = 0;
    long picked_pass = -1000;
    // The last unit the next fifteen chose.
    vorn::guy_type *last_next = nullptr;
};

}
