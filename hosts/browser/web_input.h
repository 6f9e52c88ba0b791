// What the web page hands the browser host, in the terms of the session's
// input feed: the page's key names as USB usages, the pointer over the
// canvas (free, or under the page's lock) as the game's pointer, and the
// page's button numbers. Plain code without a browser, so the tests check it
// natively.
#pragma once

#include "session/input/ui.h"

namespace web {

// ---- Keys ----------------------------------------------------------------

// The USB usage of a key by the name the page gives its place on the
// keyboard (KeyboardEvent.code: "KeyA", "Digit1", "ArrowLeft", "ShiftLeft",
// ...); 0 for a name not known.
int usage_for_code(const char *code);

// What a key means in the player's layout, by the text the page gives it
// (KeyboardEvent.key): 'a'..'z' for a single letter of either case, so that
// the letters follow the layout as in the window; 0 for anything else.
int layout_letter(const char *key);

// A key as the session hears it, by its place (KeyboardEvent.code) and its
// meaning (KeyboardEvent.key): the arrows (also the keypad's), Enter, Esc
// and the others by their place, Home and End also by their meaning (the
// keypad's without Num Lock); the digits by their place, the letters by
// the layout, H the help (F1 is the browser's); +, - and . by their meaning
// or their place. The keys held with others and the sound's switch (F8)
// are none, any other key `other`.
session::ui_event page_key(const char *code, const char *key, bool repeat);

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

// ---- Buttons ----------------------------------------------------------------

// The game's button (1 the main, 2 the secondary; 0 none of the game's) for
// the page's button number: 0 the main (left), 1 the middle, 2 the secondary
// (right). The rest of what buttons and keys do is the session's input feed.
inline int game_button(int page_button) { return page_button == 0 ? 1 : page_button == 2 ? 2 : 0; }

}
