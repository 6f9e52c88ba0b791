// The browser host, on emscripten.
#include "web_host.h"

#include "console.h"
#include "xkit.h"

#include <emscripten.h>

#include <cmath>

namespace web {

namespace {

// What the page's events are, as vornPage.takeEvent hands them over.
enum page_event {
    NO_EVENT = 0,
    POINTER_AT = 1,    // x, y, and the canvas box: left, top, width, height
    POINTER_BY = 2,    // dx, dy, and the canvas box
    BUTTON_DOWN = 3,   // the page's button number
    BUTTON_UP = 4,
    KEY_DOWN = 5,   // the key's place and its meaning, as text
    KEY_UP = 6,
    FOCUS_LOST = 7,
};

}

// ---- The page's side ------------------------------------------------------

EM_JS(void, page_graphics_mode, (), { vornPage.graphicsMode(); });

EM_JS(void, page_show, (const unsigned char *rgba, int w, int h),
      { vornPage.show(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h); });

// The next event into num[0..5], a key's place (KeyboardEvent.code) into
// code and its meaning (KeyboardEvent.key) into key; 0 when the page has
// none left.
EM_JS(int, page_take_event, (double *num, char *code, char *key, int text_size), {
    var e = vornPage.takeEvent();
    if (!e)
        return 0;
    for (var i = 0; i < 6; i++)
        HEAPF64[(num >> 3) + i] = (e.n && e.n[i]) || 0;
    stringToUTF8(e.code || "", code, text_size);
    stringToUTF8(e.key || "", key, text_size);
    return e.kind;
});

// Pass `pass` is on the canvas and its tick has come, at `now` by the page's
// clock.
EM_JS(void, page_flipped_at, (int pass, double now), { vornPage.flipped(pass, now); });

// The player chose a replay to watch: the battle ends, as with Esc.
EM_JS(int, page_leaving, (), { return vornPage.leaving() ? 1 : 0; });

// ---- The host -------------------------------------------------------------

void WebHost::graphics_mode()
{
    first_flip = true;
    page_graphics_mode();
}

void WebHost::text_mode()
{
    // The page keeps the last picture: a battle stopped after its last pass
    // shows how it stood then.
}

void WebHost::flip(long pass)
{
    if (first_flip) {
        // The game put its pointer in the middle of the screen; the
        // pointer under the page's lock starts there too.
        first_flip = false;
        pointer.place(MouseX, MouseY);
    }
    double tick =
        static_cast<double>(retrace.flip(static_cast<long long>(std::floor(emscripten_get_now() * 1e6)))) / 1e6;
    kit::visible_picture(rgba, kit::pixel_order::abgr);
    page_show(reinterpret_cast<const unsigned char *>(rgba), XKIT_SCREEN_W, XKIT_SCREEN_H);
    // The browser gets its turn at least once a pass, to put the picture
    // out and to deliver the pointer and the keys. Whole milliseconds,
    // rounded up: a sleep that ends just short of the tick would cost
    // another of the browser's shortest timeouts.
    double now;
    do {
        double left = tick - emscripten_get_now();
        emscripten_sleep(left > 0 ? static_cast<unsigned>(std::ceil(left)) : 0);
        now = emscripten_get_now();
    } while (now < tick);
    page_flipped_at(static_cast<int>(pass), now);
    take_events();
    if (page_leaving())
        kit::console_request_quit();
}

void WebHost::take_events()
{
    input.begin_pass();
    double n[6];
    char code[32], key[32];
    for (;;) {
        int kind = page_take_event(n, code, key, sizeof code);
        if (kind == NO_EVENT)
            break;
        CanvasBox box{n[2], n[3], n[4], n[5]};
        switch (kind) {
        case POINTER_AT: pointer.move_to(box, n[0], n[1]); break;
        case POINTER_BY: pointer.move_by(box, n[0], n[1]); break;
        case BUTTON_DOWN: input.button(game_button(static_cast<int>(n[0])), true); break;
        case BUTTON_UP: input.button(game_button(static_cast<int>(n[0])), false); break;
        case KEY_DOWN: input.key(usage_for_code(code), layout_letter(key), true); break;
        case KEY_UP: input.key(usage_for_code(code), layout_letter(key), false); break;
        case FOCUS_LOST: input.release_all(); break;
        default: break;
        }
        if (kind == POINTER_AT || kind == POINTER_BY) {
            MouseX = pointer.x();
            MouseY = pointer.y();
        }
    }
}

}
