// The replay viewer in the page, on emscripten.
#include "hosts/browser/web_viewer.h"

#include "hosts/browser/page_calls.h"

#include "session/figures/stats_screen.h"

#include <emscripten.h>

#include <cmath>
#include <cstring>

namespace web {

namespace {

// UTF8ToString copies the text into a JavaScript string, so the pointer need only hold for the
// length of the call.
EM_JS(void, viewer_title, (const char *text), { vornPage.viewerTitle(UTF8ToString(text)); });

}

void WebViewer::graphics_mode() { page_graphics_mode(); }

void WebViewer::put(const std::uint32_t *picture)
{
    // 0xAARRGGBB to the canvas's bytes: red, green, blue, alpha.
    for (int i = 0; i < XKIT_SCREEN_W * XKIT_SCREEN_H; i++) {
        std::uint32_t c = picture[i];
        // Green and alpha stay in place while red and blue trade places: 0xFF102030 becomes
        // 0xFF302010, which lies in little-endian memory as 10 20 30 FF.
        rgba[i] = (c & 0xFF00FF00u) | (c >> 16 & 0xFF) | (c & 0xFF) << 16;
    }
    page_show(reinterpret_cast<const unsigned char *>(rgba), XKIT_SCREEN_W, XKIT_SCREEN_H);
}

void WebViewer::show(const std::uint32_t *picture, long pass)
{
    put(picture);
    page_flipped_at(static_cast<int>(pass), emscripten_get_now());
}

void WebViewer::hush(bool on)
{
    if (sound)
        sound->set_hushed(on);
}

bool WebViewer::statistics(const session::battle_outcome &o, session::ending how)
{
    // Without figures there is nothing to draw, and the caller gets the same answer as after a
    // screen that was closed.
    if (!stats)
        return true;
    // The battle is over at its last pass, before the game has closed.
    stats->ended(o, how);
    session::StatsScreen screen(stats->figures(), session::mini_picture(stats->world()), false);
    std::vector<std::uint32_t> picture(XKIT_SCREEN_W * XKIT_SCREEN_H);
    screen.draw(picture.data());
    put(picture.data());
    page_screen("statistics");
    // The picture is drawn once and stays on the canvas; the loop only keeps time and reads input.
    // Pointer movements alone do not end it.
    for (bool back = false; !back;) {
        start_tick();
        wait_tick();
        for (const session::viewer_input &in : take_input())
            back = back || in.kind == session::viewer_input::click || in.kind == session::viewer_input::key;
    }
    page_screen("replay");
    return true;
}

void WebViewer::start_tick()
{
    // The page's clock counts milliseconds and the retrace takes whole nanoseconds: 16.5 ms goes
    // in as 16500000, and the answer is divided back into milliseconds.
    tick = static_cast<double>(retrace.flip(static_cast<long long>(std::floor(emscripten_get_now() * 1e6)))) / 1e6;
}

void WebViewer::wait_tick()
{
    // As the game's own flips: the browser's turn at least once, whole
    // milliseconds rounded up.
    do {
        // With 3.2 ms left it sleeps 4. A tick already past sleeps 0 and ends the loop, and waking
        // too early only means another round.
        double left = tick - emscripten_get_now();
        emscripten_sleep(left > 0 ? static_cast<unsigned>(std::ceil(left)) : 0);
    } while (emscripten_get_now() < tick);
}

void WebViewer::breathe() { emscripten_sleep(0); }

void WebViewer::title(const std::string &t) { viewer_title(t.c_str()); }

std::vector<session::viewer_input> WebViewer::take_input()
{
    std::vector<session::viewer_input> in;
    // The first two numbers are a point or a movement, or in n[0] a key's repeat flag; the last
    // four are the canvas's box.
    double n[6];
    char code[32], key[32];
    for (;;) {
        // One size is passed for both buffers, so code and key must keep the same length.
        int kind = page_take_event(n, code, key, sizeof code);
        if (kind == NO_EVENT)
            break;
        CanvasBox box{n[2], n[3], n[4], n[5]};
        session::viewer_input v;
        if (kind == POINTER_AT || kind == POINTER_BY) {
            if (kind == POINTER_AT)
                pointer.move_to(box, n[0], n[1]);
            else
                pointer.move_by(box, n[0], n[1]);
            v.kind = session::viewer_input::pointer;
        } else if (kind == POINTER_OUT) {
            v.kind = session::viewer_input::pointer_gone;
        } else if (kind == BUTTON_DOWN) {
            v.kind = session::viewer_input::click;
        } else if (kind == KEY_DOWN) {
            // Only the first press counts, or a key held down would switch the sound back and
            // forth.
            if (std::strcmp(code, "F8") == 0 && n[0] == 0 && sound)
                sound->toggle_muted();
            v.what = viewer_key_for(code, key, n[0] != 0);
            if (v.what == session::viewer_key::none)
                continue;
        } else {
            continue;
        }
        // Clicks and keys carry the place that the last pointer event left, so events must be
        // taken in the page's order.
        v.x = pointer.x();
        v.y = pointer.y();
        in.push_back(v);
    }
    // The wish to leave comes after the events already waiting.
    if (page_leaving()) {
        session::viewer_input v;
        v.what = session::viewer_key::leave;
        in.push_back(v);
    }
    return in;
}

}
