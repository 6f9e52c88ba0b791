// A player's hand at the mouse and the keys: gestures (pick a unit, add one
// with Left Shift held, type an order's letter, press on a square) become
// the events the game reads, one gesture every so many passes, with a press
// on the mini-map first whenever the square is not in the view.
#pragma once

#include "session/lab/lab.h"

#include <deque>
#include <vector>

namespace lab {

// One event in the runner's script terms, for the pass it is read in.
struct input {
    enum kind_t { mouse, buttons, type, press_shift, release_shift };
    long pass;
    kind_t kind;
    int a = 0, b = 0;   // mouse: x, y; buttons: bits; type: the character
};

class hand {
public:
    hand(int pace, uint64_t seed) : pace_(pace), random_(seed) {}

    void select(int id);   // a press on the unit: it alone is selected
    void add(int id);      // the same with Left Shift held: added to the selection
    void key(char c);      // a letter typed
    // A press on the square, or on the free square nearest it when a unit
    // stands there by the time the press comes (an order's target).
    void point(square s);
    // A press on a unit (an attack order's target); on `otherwise` when the
    // unit has fallen meanwhile, so that the order waiting is still given.
    void strike(int id, square otherwise);

    bool busy() const { return !todo_.empty(); }
    // The pass `pass` has been shown as `eye`: the events of pass + 1.
    void act(const snapshot &eye, const ground &g, long pass, std::vector<input> &out);
    int actions() const { return actions_; }

private:
    struct gesture {
        enum kind_t { select, add, key, point, strike } kind;
        int id = -1;
        square at;
        char c = 0;
    };
    int pace_;
    rng random_;
    std::deque<gesture> todo_;
    long ready_ = 0;         // the first pass a gesture may come in
    bool release_ = false;   // the button goes up in the next pass
    bool shift_ = false;     // Left Shift held
    int actions_ = 0;
    int vx_ = 0, vy_ = 0;   // the view's top-left square

    bool in_view(square s) const { return s.x >= vx_ && s.x <= vx_ + 10 && s.y >= vy_ && s.y <= vy_ + 10; }
    void pressed(long pass);
};

}
