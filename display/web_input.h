// What the web page hands the browser host, turned into what the kit
// expects: the page's key names into the keys of the PC keyboard, the
// pointer over the canvas into the game's pointer, the page's own clock into
// the retrace. Plain code without a browser, so the tests check it natively.
#pragma once

#include "scancodes.h"

namespace display {

// ---- Keys ----------------------------------------------------------------

// The USB usage of a key by the name the page gives its place on the
// keyboard (KeyboardEvent.code: "KeyA", "Digit1", "ArrowLeft", "ShiftLeft",
// ...); 0 for a name not known.
int usage_for_code(const char *code);

// What a key means in the player's layout, by the text the page gives it
// (KeyboardEvent.key): 'a'..'z' for a single letter of either case, so that
// the letters follow the layout as in the window; 0 for anything else.
int layout_letter(const char *key);

// ---- The pointer -----------------------------------------------------------

// Where the canvas shows on the page, in the page's CSS pixels.
struct CanvasBox {
    double left, top, width, height;
};

// The game's pointer, moved by the page. Without the pointer lock it is
// wherever the page's pointer is over the canvas; a point beside the canvas
// gives the nearest edge pixel, so the edges that scroll the view are
// reachable. With the lock the page only reports movements, which move the
// pointer by as many game pixels as they cover on the canvas, fractions
// kept, and the pointer stays on the screen.
class PagePointer {
public:
    void move_to(const CanvasBox &box, double x, double y);
    void move_by(const CanvasBox &box, double dx, double dy);
    // Puts the pointer on game pixel (x, y), as the game did at its start.
    void place(int x, int y);
    int x() const;
    int y() const;

private:
    double fx = 160.5, fy = 120.5;   // in game pixels, inside 0..320, 0..240
};

// ---- Buttons and keys ------------------------------------------------------

// The page's buttons and keys into the kit's mouse state and the keyboard
// interrupt, as the window host does it: a button pressed and released within
// one pass counts as held for that pass, a key keeps the PC key it went down
// as until it comes up, and keys still down when the page loses the keyboard
// come up.
class PageInput {
public:
    // A new pass begins: buttons that came up during the last one's events
    // are released now.
    void begin_pass();
    // A button by the page's number: 0 the main (left) one, 2 the secondary
    // (right); the others are not the game's.
    void button(int page_button, bool down);
    // A key by its USB usage and layout letter (see above). The keyboard's
    // automatic repeats come as further downs and send the make code again.
    void key(int usage, int letter, bool down);
    // The page lost the keyboard: every key and button comes up.
    void release_all();

private:
    HeldKeys keys;
    int pressed_now = 0;
    int late_release = 0;
};

// ---- The retrace -----------------------------------------------------------

// The retrace by the page's own clock, in milliseconds (performance.now()),
// with the window's rule: a flip waits for the next 60 Hz tick still to
// come, and a late pass never catches up.
class PageClock {
public:
    // A flip at `now_ms`: the time of the tick it waits for. The first flip
    // starts the clock and waits for nothing.
    double flip(double now_ms);

private:
    bool started = false;
    double t0 = 0;
    long long last = 0;
};

}
