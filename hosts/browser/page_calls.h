// What the browser host and the page's replay viewer ask of the page
// (hosts/browser/page.js, the object `vornPage`), written once.
#pragma once

namespace web {

// What the page's events are, as vornPage.takeEvent hands them over.
enum page_event_kind {
    NO_EVENT = 0,
    POINTER_AT = 1,    // x, y, and the canvas box: left, top, width, height
    POINTER_BY = 2,    // dx, dy, and the canvas box
    BUTTON_DOWN = 3,   // the page's button number
    BUTTON_UP = 4,
    KEY_DOWN = 5,   // the key's place and its meaning, as text; whether it repeats
    KEY_UP = 6,
    FOCUS_LOST = 7,
    POINTER_OUT = 8,   // the pointer left the canvas
    TOUCH_DOWN = 9,    // x, y, the canvas box, the finger's number, when (ms)
    TOUCH_MOVE = 10,
    TOUCH_UP = 11,
};
// How many numbers an event carries at most.
constexpr int EVENT_NUMBERS = 8;

}

extern "C" {
// The canvas comes on.
void page_graphics_mode();
// A picture of w x h pixels, red, green, blue, alpha, onto the canvas.
void page_show(const unsigned char *rgba, int w, int h);
// The next event into num[0..EVENT_NUMBERS-1], a key's place (KeyboardEvent.code) into
// code and its meaning (KeyboardEvent.key) into key; NO_EVENT when the page
// has none left.
int page_take_event(double *num, char *code, char *key, int text_size);
// Pass `pass` is on the canvas and its tick has come, at `now` by the
// page's clock.
void page_flipped_at(int pass, double now);
// The screen now shown, for the page to tell tools and tests.
void page_screen(const char *name);
// The player handed the page a replay to watch: a battle ends first, as
// with Esc.
int page_leaving();
}
