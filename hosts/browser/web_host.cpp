// The browser host, on emscripten.
#include "hosts/browser/web_host.h"

#include "hosts/browser/page_calls.h"

#include "kit/console.h"
#include "kit/host.h"
#include "kit/xkit.h"

#include <emscripten.h>

#include <cmath>
#include <cstring>
#include <string>

namespace web {

namespace {

// What the page hands over during a battle is looked at every pass; this
// many are kept at most.
constexpr size_t MOST_HANDED = 4096;

// Keys by their USB usage.
constexpr int USAGE_SHIFT_RIGHT = 0xE5;

}

// ---- The page's side ------------------------------------------------------

// ---- The host -------------------------------------------------------------

void WebHost::graphics_mode()
{
    first_flip = true;
    page_on = true;
    in_battle = true;
    handed.clear();
    page_graphics_mode();
}

void WebHost::text_mode()
{
    // The page keeps the last picture: a battle stopped after its last pass
    // shows how it stood then.
    in_battle = false;
}

void WebHost::start_tick(int rate)
{
    tick =
        static_cast<double>(retrace.flip(static_cast<long long>(std::floor(emscripten_get_now() * 1e6)), rate)) / 1e6;
}

void WebHost::wait_tick()
{
    // The browser gets its turn at least once a frame, to put the picture
    // out and to deliver the pointer and the keys. Whole milliseconds,
    // rounded up: a sleep that ends just short of the tick would cost
    // another of the browser's shortest timeouts.
    double now;
    do {
        double left = tick - emscripten_get_now();
        page_sleep(left > 0 ? static_cast<unsigned>(std::ceil(left)) : 0);
        now = emscripten_get_now();
    } while (now < tick);
}

// The picture from 0xAARRGGBB to the canvas's red, green, blue, alpha.
void WebHost::to_rgba(const std::uint32_t *from)
{
    for (int i = 0; i < XKIT_SCREEN_W * XKIT_SCREEN_H; i++) {
        std::uint32_t c = from[i];
        rgba[i] = (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
    }
}

void WebHost::put(const std::uint32_t *from)
{
    to_rgba(from);
    put_rgba();
}

// The canvas takes the picture only when it changed: a screen at rest asks
// the browser for no new frames.
void WebHost::put_rgba()
{
    if (on_canvas.changed(rgba))
        page.show(rgba);
}

void WebHost::take_from_page()
{
    batch_count = page.take(batch, EVENTS_AT_ONCE, leaving);
    batch_at = 0;
}

bool WebHost::next_event(page_event &e)
{
    if (batch_at == batch_count) {
        if (batch_count < EVENTS_AT_ONCE)
            return false;
        take_from_page();
        if (batch_count == 0)
            return false;
    }
    e = batch[batch_at++];
    return true;
}

void WebHost::flip(long pass)
{
    if (first_flip) {
        // The game put its pointer in the middle of the screen; the
        // pointer under the page's lock starts there too.
        first_flip = false;
        pointer.place(MouseX, MouseY);
    }
    front_frame = false;
    start_tick(pace);
    if (overlay) {
        kit::visible_picture(argb, kit::pixel_order::argb);
        overlay->draw_over(argb);
        to_rgba(argb);
    } else {
        kit::visible_picture(rgba, kit::pixel_order::abgr);
    }
    bool changed = on_canvas.changed(rgba);
    wait_tick();
    // The picture, the tick and the player's events, in one go.
    batch_count = page.pass(static_cast<int>(pass), emscripten_get_now(), changed ? rgba : nullptr, batch,
                            EVENTS_AT_ONCE, leaving);
    batch_at = 0;
    take_events();
    if (leaving)
        kit::console_request_quit();
}

void WebHost::show(const std::uint32_t *picture)
{
    if (!page_on) {
        page_on = true;
        page_graphics_mode();
    }
    front_frame = true;
    start_tick();
    put(picture);
}

void WebHost::show_pass(const std::uint32_t *picture, long pass)
{
    show(picture);
    page.flipped(static_cast<int>(pass), emscripten_get_now());
}

void WebHost::wait_frame() { wait_tick(); }

void WebHost::breathe() { page_sleep(0); }

void WebHost::title(const std::string &t) { page_viewer_title(t.c_str()); }

void WebHost::screen_shown(const char *name) { page_screen(name); }

void WebHost::point(const page_event &e)
{
    CanvasBox box{e.n[2], e.n[3], e.n[4], e.n[5]};
    if (e.kind == POINTER_AT)
        pointer.move_to(box, e.n[0], e.n[1]);
    else
        pointer.move_by(box, e.n[0], e.n[1]);
    if (!feeding)
        return;
    MouseX = pointer.x();
    MouseY = pointer.y();
}

void WebHost::finger(const page_event &e)
{
    int gx = session::game_pixel(e.n[0], e.n[2], e.n[4], XKIT_SCREEN_W);
    int gy = session::game_pixel(e.n[1], e.n[3], e.n[5], XKIT_SCREEN_H);
    auto p = e.kind == TOUCH_DOWN   ? session::TouchHand::finger_down
             : e.kind == TOUCH_MOVE ? session::TouchHand::finger_move
                                    : session::TouchHand::finger_up;
    touch.finger(static_cast<int>(e.n[6]), p, gx, gy, e.n[7]);
}

void WebHost::apply_touch(bool game, std::vector<session::ui_event> &out)
{
    int x = pointer.x(), y = pointer.y();
    session::fingers_into(touch, input, game, feeding, x, y, out);
    pointer.place(x, y);
}

session::ui_event WebHost::ui_for(const page_event &e) const
{
    session::ui_event u = page_key(e.code, e.key, e.n[0] != 0);
    // Shift with a digit keeps a group: Ctrl and the digits are the
    // browser's tabs.
    u.keep_group = input.is_down(session::USAGE_SHIFT_LEFT) || input.is_down(USAGE_SHIFT_RIGHT);
    return u;
}

void WebHost::take_events()
{
    input.begin_pass();
    page_event e;
    std::vector<session::ui_event> touched;
    auto hand_over = [&](const session::ui_event &u) {
        if (kept.active && handed.size() < MOST_HANDED)
            handed.push_back(u);
    };
    auto fingers_done = [&] {
        touched.clear();
        apply_touch(true, touched);
        for (const session::ui_event &u : touched)
            hand_over(u);
    };
    touch.tick(emscripten_get_now());
    fingers_done();
    while (next_event(e)) {
        switch (e.kind) {
        case TOUCH_DOWN:
        case TOUCH_MOVE:
        case TOUCH_UP:
            finger(e);
            fingers_done();
            break;
        case POINTER_AT:
        case POINTER_BY:
            point(e);
            hand_over(session::ui_event::at(session::ui_event::pointer, MouseX, MouseY));
            break;
        case BUTTON_DOWN:
        case BUTTON_UP: {
            int bit = game_button(static_cast<int>(e.n[0]));
            bool down = e.kind == BUTTON_DOWN;
            input.button(kept.game_button(bit), down);
            if (bit)
                hand_over(session::ui_event::at(down ? session::ui_event::button_down : session::ui_event::button_up,
                                                MouseX, MouseY, bit));
            break;
        }
        case KEY_DOWN:
        case KEY_UP: {
            bool down = e.kind == KEY_DOWN;
            int usage = usage_for_code(e.code);
            session::ui_event u = ui_for(e);
            // The sound's switch (F8), kept from the game.
            bool sound_key = usage == MUTE_KEY;
            // The front end's keys: P, Pause, H (and F1 where the browser
            // lets it come), and for the assist the digits 1..9.
            bool front = kept.keeps(u);
            session::InputFeed::went w = input.key(usage, layout_letter(e.key), down, sound_key || front);
            if (sound_key) {
                if (down && w == session::InputFeed::went::host_press && sound)
                    sound->toggle_muted();
            } else if (down && w != session::InputFeed::went::game && u.what != session::ui_key::none) {
                u.repeat = u.repeat || w == session::InputFeed::went::host_again;
                hand_over(u);
            }
            break;
        }
        case FOCUS_LOST:
            touch.lost();
            touch.take();
            input.release_all();
            break;
        default: break;
        }
    }
}

std::vector<session::ui_event> WebHost::take_ui_events()
{
    std::vector<session::ui_event> out;
    out.swap(handed);
    // After a pass the page's events are the next pass's.
    if (!front_frame)
        return out;
    take_from_page();
    // A battle paused when a replay is handed over is left, as with Esc.
    if (in_battle && leaving)
        out.push_back(session::ui_event::key_of(session::ui_key::esc));
    page_event e;
    while (next_event(e)) {
        switch (e.kind) {
        case POINTER_AT:
        case POINTER_BY:
            // The game's pointer follows (while it is fed); nothing else
            // reaches the game.
            point(e);
            out.push_back(session::ui_event::at(session::ui_event::pointer, pointer.x(), pointer.y()));
            break;
        case POINTER_OUT: out.push_back(session::ui_event::at(session::ui_event::pointer_gone, 0, 0)); break;
        case BUTTON_DOWN:
        case BUTTON_UP:
            if (int bit = game_button(static_cast<int>(e.n[0])))
                out.push_back(session::ui_event::at(e.kind == BUTTON_DOWN ? session::ui_event::button_down
                                                                          : session::ui_event::button_up,
                                                    pointer.x(), pointer.y(), bit));
            break;
        case KEY_DOWN: take_key(e, out); break;
        case PASTE: out.push_back(session::ui_event::pasted(std::string(e.key, strnlen(e.key, sizeof e.key)))); break;
        case TOUCH_DOWN:
        case TOUCH_MOVE:
        case TOUCH_UP:
            finger(e);
            apply_touch(false, out);
            break;
        default: break;
        }
    }
    return out;
}

// A key in a frame of the session's: the sound's switch (F8) is the page's.
void WebHost::take_key(const page_event &e, std::vector<session::ui_event> &out)
{
    if (usage_for_code(e.code) == MUTE_KEY) {
        if (e.n[0] == 0 && sound)
            sound->toggle_muted();
        return;
    }
    session::ui_event u = ui_for(e);
    if (u.what != session::ui_key::none)
        out.push_back(u);
}

}
