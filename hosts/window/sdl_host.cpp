// The window host on SDL2.
#include "hosts/window/sdl_host.h"

#include "hosts/window/window_icon.h"
#include "kit/console.h"
#include "kit/host.h"
#include "kit/xkit.h"
#include "session/base/say.h"
#include "session/draw/banner.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win {

static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_UP == 0x52 && SDL_SCANCODE_KP_8 == 0x60 &&
                  SDL_SCANCODE_LSHIFT == 0xE1 && SDL_SCANCODE_RSHIFT == 0xE5,
              "the window system's scancodes are the USB keyboard usages");
static_assert(SDL_NUM_SCANCODES <= kit::HeldKeys::USAGES, "one held key per scancode");

namespace {
constexpr const char *TITLE = "vorn";
// What the window hands over during a battle is looked at every pass; this
// many are kept at most.
constexpr size_t MOST_HANDED = 4096;

// A Wayland display is named by a socket given to the process, an absolute
// path, or a name in the user's runtime folder.
bool wayland_may_be_there()
{
    const char *socket = SDL_getenv("WAYLAND_SOCKET");
    const char *display = SDL_getenv("WAYLAND_DISPLAY");
    const char *runtime = SDL_getenv("XDG_RUNTIME_DIR");
    return (socket && *socket) || (display && display[0] == '/') || (runtime && runtime[0] == '/');
}
}

SdlHost::~SdlHost() { close(); }

bool SdlHost::open(std::string &why)
{
    if (!started) {
        // The host paces the game by its own clock; the picture is scaled
        // by whole factors, so nothing is smoothed.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        // Fingers reach the game through the touch hand alone, not also as
        // the mouse SDL would make of them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // Window titles are UTF-8, and the X library converts them by the
        // locale's character type: make that UTF-8. Nothing else of the
        // locale changes, and the game's letters are ASCII in any case.
        // Where the system has no such locale, the titles are as before.
        (void)std::setlocale(LC_CTYPE, "C.UTF-8");
        // Unless the user names a driver, only X and Wayland are tried, and
        // Wayland only where it can be found: its library complains on
        // stderr when it looks for a display without a runtime folder.
        const char *asked = SDL_getenv("SDL_VIDEODRIVER");
        bool ours = !(asked && *asked);
        if (ours)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland_may_be_there() ? "x11,wayland" : "x11");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = ours ? "no X or Wayland display" : SDL_GetError();
            return false;
        }
        started = true;
        // Without a display SDL falls back on drivers that show nothing;
        // those only when asked for by name (tests, measurements).
        const char *driver = SDL_GetCurrentVideoDriver();
        bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (invisible && !(asked && *asked)) {
            why = "no X or Wayland display";
            close();
            return false;
        }
    }
    return window || create_window(why);
}

void SdlHost::close()
{
    destroy_window();
    if (started) {
        SDL_Quit();
        started = false;
    }
}

namespace {

// The window's scale: the one the settings ask for, but never larger than
// the desktop has room for; as large as fits up to 3 when they ask for none.
int window_scale(const session::settings &s)
{
    SDL_Rect desk;
    if (SDL_GetDisplayUsableBounds(0, &desk) != 0)
        return s.scale > 0 ? s.scale : 3;
    int fits = session::start_scale(desk.w, desk.h);
    if (s.scale <= 0)
        return fits;
    int most = std::max(1, std::min(desk.w / XKIT_SCREEN_W, desk.h / XKIT_SCREEN_H));
    return std::min(s.scale, most);
}

}

bool SdlHost::create_window(std::string &why)
{
    int scale = window_scale(chosen);
    window = SDL_CreateWindow(
        TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, XKIT_SCREEN_W * scale, XKIT_SCREEN_H * scale,
        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (chosen.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (window)
        renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, XKIT_SCREEN_W,
                                    XKIT_SCREEN_H);
    if (!texture) {
        why = SDL_GetError();
        destroy_window();
        return false;
    }
    SDL_SetWindowMinimumSize(window, XKIT_SCREEN_W, XKIT_SCREEN_H);
    set_icon(window);
    return true;
}

// Whatever keys, buttons and fingers held comes up.
void SdlHost::let_go()
{
    touch.lost();
    touch.take();
    input.release_all();
}

void SdlHost::destroy_window()
{
    if (window)
        let_go();
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    shown = false;
    on_screen.forget();
    MouseButtonStatus = 0;
}

void SdlHost::graphics_mode()
{
    if (!started)
        return;
    std::string why;
    if (!window && !create_window(why)) {
        // The game cannot go on without a picture; nothing of it needs
        // undoing yet, since the mode comes on before the mouse and the
        // keyboard are taken over.
        session::say("vorn: cannot open the window: %s\n", why.c_str());
        std::exit(1);
    }
    // The game draws its own pointer; a viewer's player needs the system's.
    SDL_ShowCursor(feeding ? SDL_DISABLE : SDL_ENABLE);
    first_flip = true;
    in_battle = true;
    handed.clear();
    // A window kept open from the battle before goes on showing its last
    // picture until the first page comes; a new one is black.
    if (shown) {
        grab((SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0);
        return;
    }
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    shown = true;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    on_screen.forget();
}

void SdlHost::text_mode()
{
    in_battle = false;
    if (!shown)
        return;
    if (keeping_open) {
        // The front end goes on in the window: the pointer is let go, and
        // the keys still down come up.
        grab(false);
        let_go();
        return;
    }
    destroy_window();
    // Let the window system see the window go before anything is printed.
    SDL_PumpEvents();
}

// The tick to wait for is fixed when the flip comes, before the picture
// goes out: where the system holds a present back until the monitor's own
// retrace, that time counts as part of the wait, not as a late pass.
void SdlHost::start_tick(int rate)
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    long long at = retrace.flip(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), rate);
    tick = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(at)));
}

void SdlHost::flip(long)
{
    front_frame = false;
    start_tick(pace);
    if (shown) {
        present();
        if (first_flip) {
            first_flip = false;
            // The game put its pointer in the middle of the screen; bring the
            // system's pointer there too, if it is ours to move.
            if (feeding && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)) {
                int wx, wy;
                SDL_GetWindowSize(window, &wx, &wy);
                session::Letterbox box = session::fit_picture(wx, wy);
                SDL_WarpMouseInWindow(window, box.x + MouseX * box.scale + box.scale / 2,
                                      box.y + MouseY * box.scale + box.scale / 2);
            }
        }
    }
    wait_tick();
    take_events();
}

void SdlHost::present()
{
    if (!shown)
        return;
    kit::visible_picture(picture, kit::pixel_order::argb);
    if (overlay) {
        // The front end's signs go on a copy; the page stays as it is for
        // the banner at the end.
        std::vector<std::uint32_t> over(picture, picture + XKIT_SCREEN_W * XKIT_SCREEN_H);
        overlay->draw_over(over.data());
        put(over.data());
    } else {
        put(picture);
    }
}

void SdlHost::reveal()
{
    if (!window || shown)
        return;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    shown = true;
}

void SdlHost::present(const std::uint32_t *pixels)
{
    if (!shown)
        return;
    std::memcpy(picture, pixels, sizeof picture);
    show(picture);
}

void SdlHost::show(const std::uint32_t *pixels)
{
    front_frame = true;
    reveal();
    if (!shown)
        return;
    start_tick();
    if (pixels != picture)
        std::memcpy(picture, pixels, sizeof picture);
    put(picture);
}

void SdlHost::put(const std::uint32_t *pixels)
{
    // A picture that stands still is not put out again.
    if (!on_screen.changed(pixels))
        return;
    void *locked;
    int pitch;
    if (SDL_LockTexture(texture, nullptr, &locked, &pitch) == 0) {
        for (int y = 0; y < XKIT_SCREEN_H; y++)
            std::memcpy(static_cast<unsigned char *>(locked) + y * pitch, pixels + y * XKIT_SCREEN_W,
                        XKIT_SCREEN_W * sizeof(std::uint32_t));
        SDL_UnlockTexture(texture);
    }
    int ow, oh;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    session::Letterbox box = session::fit_picture(ow, oh);
    SDL_Rect dest{box.x, box.y, box.w, box.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dest);
    SDL_RenderPresent(renderer);
}

void SdlHost::take_events()
{
    if (!started)
        return;
    input.begin_pass();
    touch.tick(SDL_GetTicks());
    fingers_done(true, nullptr);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
}

// A finger on the window, to the touch hand.
void SdlHost::finger(const SDL_Event &e)
{
    const SDL_TouchFingerEvent &f = e.tfinger;
    int w = 0, h = 0;
    if (window)
        SDL_GetWindowSize(window, &w, &h);
    int gx, gy;
    session::finger_to_game(session::fit_picture(w, h), w, h, f.x, f.y, &gx, &gy);
    auto p = e.type == SDL_FINGERDOWN     ? session::TouchHand::finger_down
             : e.type == SDL_FINGERMOTION ? session::TouchHand::finger_move
                                          : session::TouchHand::finger_up;
    touch.finger(static_cast<int>(f.fingerId), p, gx, gy, f.timestamp);
}

// What the fingers did: into the game in a pass (its events handed over as
// the mouse's are), or only into `out` in a frame of the session's.
void SdlHost::fingers_done(bool game, std::vector<session::ui_event> *out)
{
    std::vector<session::ui_event> events;
    int x = MouseX, y = MouseY;
    session::fingers_into(touch, input, game, true, x, y, events);
    MouseX = x;
    MouseY = y;
    for (const session::ui_event &u : events) {
        if (out)
            out->push_back(u);
        else
            hand_over(u);
    }
}

namespace {

bool is_close(const SDL_Event &e)
{
    return e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

bool is_alt_enter(const SDL_Event &e)
{
    return e.type == SDL_KEYDOWN &&
           (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
           (e.key.keysym.mod & KMOD_ALT);
}

}

// What every window does, whoever has the input: full screen on Alt+Enter,
// the pointer let go when the window loses the keyboard. True when the
// event was used up here.
bool SdlHost::handle_window(const SDL_Event &e)
{
    if (is_alt_enter(e)) {
        if (!e.key.repeat)
            toggle_full_screen();
        return true;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && window)
        SDL_SetWindowGrab(window, SDL_FALSE);
    return false;
}

void SdlHost::keep_key(int scancode, std::function<void()> pressed)
{
    kept_scancode = scancode;
    kept_pressed = std::move(pressed);
}

// The kept key's press or release: used up here.
bool SdlHost::kept_key(const SDL_Event &e)
{
    if ((e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) || e.key.keysym.scancode != kept_scancode)
        return false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat && kept_pressed)
        kept_pressed();
    return true;
}

void SdlHost::let_pointer_go()
{
    if (!window)
        return;
    SDL_SetWindowGrab(window, SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlHost::set_title(const std::string &title)
{
    if (window)
        SDL_SetWindowTitle(window, title.c_str());
}

void SdlHost::handle(const SDL_Event &e)
{
    if (is_close(e)) {
        close_seen = true;
        kit::console_request_quit();
        return;
    }
    switch (e.type) {
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: focus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focus(false); break;
        default: break;
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(e);
        fingers_done(true, nullptr);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        point_at(e.motion.x, e.motion.y);
        hand_over(session::ui_event::at(session::ui_event::pointer, MouseX, MouseY));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            break;
        point_at(e.button.x, e.button.y);
        int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        input.button(kept.game_button(bit), down);
        if (bit)
            hand_over(session::ui_event::at(down ? session::ui_event::button_down : session::ui_event::button_up,
                                            MouseX, MouseY, bit));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key.keysym.scancode, e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0, e.key.keysym.mod);
        break;
    default: break;
    }
}

void SdlHost::game_pixel_at(int wx, int wy, int &gx, int &gy) const
{
    int w = 0, h = 0;
    if (window)
        SDL_GetWindowSize(window, &w, &h);
    session::surface_to_game(session::fit_picture(w, h), wx, wy, &gx, &gy);
}

// The game pixel under a point of the window, which the game's pointer
// goes to while the game is fed.
void SdlHost::pointer_at(int wx, int wy, int &gx, int &gy)
{
    game_pixel_at(wx, wy, gx, gy);
    if (feeding && window) {
        MouseX = gx;
        MouseY = gy;
    }
}

void SdlHost::point_at(int wx, int wy)
{
    if (!window)
        return;
    int gx, gy;
    game_pixel_at(wx, wy, gx, gy);
    MouseX = gx;
    MouseY = gy;
}

namespace {

// A key as the front end hears it.
session::ui_event ui_for(int usage, int keycode, int mods)
{
    using session::ui_key;
    ui_key k = ui_key::none;
    int ch = 0;
    switch (usage) {
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_KP_8: k = ui_key::up; break;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_2: k = ui_key::down; break;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_KP_4: k = ui_key::left; break;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_KP_6: k = ui_key::right; break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: k = ui_key::enter; break;
    case SDL_SCANCODE_ESCAPE: k = ui_key::esc; break;
    case SDL_SCANCODE_SPACE: k = ui_key::space; break;
    case SDL_SCANCODE_TAB: k = ui_key::tab; break;
    case SDL_SCANCODE_BACKSPACE: k = ui_key::backspace; break;
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_KP_7: k = ui_key::home; break;
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_KP_1: k = ui_key::end; break;
    case SDL_SCANCODE_PAGEUP: k = ui_key::page_up; break;
    case SDL_SCANCODE_PAGEDOWN: k = ui_key::page_down; break;
    case SDL_SCANCODE_PAUSE: k = ui_key::pause; break;
    case SDL_SCANCODE_F1: k = ui_key::help; break;
    case SDL_SCANCODE_KP_PLUS: k = ui_key::character, ch = '+'; break;
    case SDL_SCANCODE_KP_MINUS: k = ui_key::character, ch = '-'; break;
    case SDL_SCANCODE_KP_PERIOD: k = ui_key::character, ch = '.'; break;
    default:
        // The digits by their place, the letters by the layout.
        if (usage >= SDL_SCANCODE_1 && usage <= SDL_SCANCODE_9)
            k = ui_key::character, ch = '1' + (usage - SDL_SCANCODE_1);
        else if (usage == SDL_SCANCODE_0)
            k = ui_key::character, ch = '0';
        else if (keycode >= 'a' && keycode <= 'z')
            k = ui_key::character, ch = keycode;
        else if (keycode == '+' || keycode == '=' || keycode == '-' || keycode == '.')
            k = ui_key::character, ch = keycode == '=' ? '+' : keycode;
        // Keys held with others mean nothing by themselves.
        else if (usage < SDL_SCANCODE_LCTRL || usage > SDL_SCANCODE_RGUI)
            k = ui_key::other;
        break;
    }
    session::ui_event e = session::ui_event::key_of(k, ch);
    e.keep_group = (mods & KMOD_CTRL) != 0;
    return e;
}

// Ctrl+V, or Shift+Insert: a paste between battles.
bool is_paste(const SDL_Keysym &k)
{
    return (k.sym == SDLK_v && (k.mod & KMOD_CTRL)) || (k.sym == SDLK_INSERT && (k.mod & KMOD_SHIFT));
}

std::string clipboard_text()
{
    char *text = SDL_GetClipboardText();
    std::string t = text ? text : "";
    SDL_free(text);
    return t;
}

}

void SdlHost::hand_over(const session::ui_event &e)
{
    if (kept.active && feeding && handed.size() < MOST_HANDED)
        handed.push_back(e);
}

void SdlHost::key(int usage, int keycode, bool down, bool repeat, int mods)
{
    // Alt+Enter belongs to the host, press, repeats and release.
    bool enter = usage == SDL_SCANCODE_RETURN || usage == SDL_SCANCODE_KP_ENTER;
    bool alt_enter = enter && (mods & KMOD_ALT);
    // So is the key that the sound's switch is on (F8).
    bool sound_key = usage == kept_scancode;
    // So are the front end's keys: P, Pause, F1, and for the assist Ctrl
    // and the digits 1..9.
    session::ui_event u = ui_for(usage, keycode, mods);
    bool front = feeding && kept.keeps(u, usage == SDL_SCANCODE_LCTRL || usage == SDL_SCANCODE_RCTRL);
    session::InputFeed::went w = input.key(usage, keycode, down, alt_enter || sound_key || front);
    if (w == session::InputFeed::went::game || !down)
        return;
    if (alt_enter || sound_key) {
        if (w == session::InputFeed::went::host_press && !repeat) {
            if (alt_enter)
                toggle_full_screen();
            else if (kept_pressed)
                kept_pressed();
        }
    } else if (u.what != session::ui_key::none) {
        u.repeat = repeat || w == session::InputFeed::went::host_again;
        hand_over(u);
    }
}

std::vector<session::ui_event> SdlHost::take_ui_events()
{
    std::vector<session::ui_event> out;
    out.swap(handed);
    // After a pass the window's events are the next pass's: the game takes
    // them at the next flip.
    if (!started || !front_frame)
        return out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (is_close(e)) {
            close_seen = true;
            out.push_back(session::ui_event::at(session::ui_event::close, MouseX, MouseY));
            continue;
        }
        if (handle_window(e) || kept_key(e))
            continue;
        int gx, gy;
        switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                on_screen.forget();
                put(picture);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                grab(in_battle);
            else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                out.push_back(session::ui_event::at(session::ui_event::pointer_gone, MouseX, MouseY));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(e);
            fingers_done(false, &out);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            // The game's pointer follows; nothing else reaches the game.
            pointer_at(e.motion.x, e.motion.y, gx, gy);
            out.push_back(session::ui_event::at(session::ui_event::pointer, gx, gy));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            pointer_at(e.button.x, e.button.y, gx, gy);
            int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            if (bit)
                out.push_back(session::ui_event::at(e.type == SDL_MOUSEBUTTONDOWN ? session::ui_event::button_down
                                                                                  : session::ui_event::button_up,
                                                    gx, gy, bit));
            break;
        }
        case SDL_KEYDOWN: {
            if (is_paste(e.key.keysym)) {
                out.push_back(session::ui_event::pasted(clipboard_text()));
                break;
            }
            session::ui_event u = ui_for(e.key.keysym.scancode, e.key.keysym.sym, e.key.keysym.mod);
            u.repeat = e.key.repeat != 0;
            if (u.what != session::ui_key::none)
                out.push_back(u);
            break;
        }
        default: break;
        }
    }
    return out;
}

void SdlHost::grab(bool on)
{
    if (window)
        SDL_SetWindowGrab(window, on && feeding && chosen.keep_pointer ? SDL_TRUE : SDL_FALSE);
}

void SdlHost::apply(const session::settings &s)
{
    session::settings before = chosen;
    chosen = s;
    if (!window)
        return;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full != s.full_screen)
        SDL_SetWindowFullscreen(window, s.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!s.full_screen && (s.scale != before.scale || full != s.full_screen)) {
        int scale = window_scale(s);
        SDL_SetWindowSize(window, XKIT_SCREEN_W * scale, XKIT_SCREEN_H * scale);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    grab(in_battle && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS));
    on_screen.forget();
    if (shown)
        put(picture);
}

void SdlHost::focus(bool gained)
{
    if (!window)
        return;
    // While the game has the keyboard the pointer stays in the window, so
    // the edges that scroll the view can be reached.
    grab(gained && in_battle);
    // Keys still down when the window loses the keyboard come up, so that
    // no arrow goes on scrolling while the player is elsewhere.
    if (!gained)
        let_go();
}

void SdlHost::toggle_full_screen()
{
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}
