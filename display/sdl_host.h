// The window host: shows the visible page in a window, keeps the game's
// pace at 60 passes a second, and feeds the mouse, the keyboard and the
// close button to the kit.
//
// The picture arithmetic and the pacing clock are plain functions here, so
// the tests check them without a display.
#pragma once

#include "host.h"
#include "retrace.h"
#include "scancodes.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace display {

// ---- Where the picture goes ---------------------------------------------

// The 320 x 240 picture in a window: scaled by the largest whole factor that
// fits (at least 1), centred, with black bars around it.
struct Letterbox {
    int scale;
    int x, y;   // top-left of the picture in the window
    int w, h;   // its size
};

inline Letterbox fit_picture(int window_w, int window_h)
{
    int sx = window_w / 320, sy = window_h / 240;
    int s = sx < sy ? sx : sy;
    if (s < 1)
        s = 1;
    return {s, (window_w - 320 * s) / 2, (window_h - 240 * s) / 2, 320 * s, 240 * s};
}

// The game pixel under a window point; points on the bars or outside give
// the nearest edge pixel, so the edges that scroll the view stay reachable.
inline void window_to_game(const Letterbox &box, int wx, int wy, int *gx, int *gy)
{
    auto pixel = [&](int w, int origin, int limit) {
        int d = w - origin;
        if (d < 0)
            return 0;
        int p = d / box.scale;
        return p >= limit ? limit - 1 : p;
    };
    *gx = pixel(wx, box.x, 320);
    *gy = pixel(wy, box.y, 240);
}

// The window's first scale: 3 (960 x 720), or less when the desktop is
// smaller, but never below 1.
inline int start_scale(int desktop_w, int desktop_h)
{
    int s = 3;
    while (s > 1 && (320 * s > desktop_w || 240 * s > desktop_h))
        s--;
    return s;
}

// ---- The retrace -------------------------------------------------------

class RetraceClock {
public:
    // A page flip: fixes the tick it waits for, the next one after now. The
    // first flip starts the clock and waits for nothing.
    void flip()
    {
        auto now = std::chrono::steady_clock::now();
        if (!started) {
            started = true;
            t0 = target = now;
            last = 0;
            return;
        }
        long long elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - t0).count();
        last = next_tick(elapsed, last);
        target = t0 + std::chrono::nanoseconds(tick_ns(last));
    }
    // Sleeps until that tick; at once if it has already come.
    void wait() const { std::this_thread::sleep_until(target); }

private:
    bool started = false;
    std::chrono::steady_clock::time_point t0, target;
    long long last = 0;
};

// ---- The host ----------------------------------------------------------

struct banner;

// A key or click that the host kept from the game (a viewer's controls, or
// the end of a battle).
struct press {
    enum kind_t { none, key, click, close } kind = none;
    int keycode = 0;       // the window system's key code (its SDLK_ value)
    bool repeat = false;   // the key's automatic repeat
};

class SdlHost : public Host {
public:
    SdlHost() = default;
    SdlHost(const SdlHost &) = delete;
    SdlHost &operator=(const SdlHost &) = delete;
    ~SdlHost() override;

    // Starts the window system and prepares the window, still hidden.
    // False, with the reason in `why`, when there is no display to show it.
    bool open(std::string &why);
    // Closes the window and stops the window system.
    void close();

    void graphics_mode() override;   // shows the window
    void text_mode() override;       // closes it
    // Shows the page, waits for the tick, takes the player's input into the
    // game.
    void page_flipped() override;

    // ---- For hosts built on this one ----
    // The steps of page_flipped, for hosts that pace or feed the game their
    // own way. start_tick fixes the tick to wait for (the next one after
    // now); wait_tick sleeps until it comes.
    void start_tick() { retrace.flip(); }
    void wait_tick() { retrace.wait(); }
    // Shows the visible page and keeps it as the last picture shown.
    void present();
    // The input that arrived since the last look, into the game.
    void take_events();
    // The same input kept from the game: keys and clicks are handed back,
    // the close button as a press of kind close.
    std::vector<press> take_presses();
    // Shows the last picture, with the banner over it when one is given,
    // until a key, a click or the close button; presses in the first
    // `grace` seconds do not count (they were meant for the battle).
    press hold(const banner *over, double grace);
    // Whether the game is fed the player's input; a viewer says no, and the
    // pointer is then neither moved nor kept inside the window.
    void feed_game(bool on) { feeding = on; }
    void set_title(const std::string &title);
    // The close button was pressed (or the system asked the game to quit).
    bool closed() const { return close_seen; }

private:
    bool create_window(std::string &why);
    void destroy_window();
    void show(const std::uint32_t *picture);
    void handle(const SDL_Event &e);
    bool handle_window(const SDL_Event &e);
    void point_at(int wx, int wy);
    void key(int usage, int keycode, bool down, bool repeat, bool alt);
    void focus(bool gained);
    void release_keys();
    void toggle_full_screen();

    bool started = false;
    bool shown = false;
    bool first_flip = true;
    bool feeding = true;
    bool close_seen = false;
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    RetraceClock retrace;
    HeldKeys keys;
    // Usages whose press the host kept for itself (Alt+Enter).
    bool host_key[HeldKeys::USAGES] = {};
    // Buttons pressed in the events taken this pass, and those released
    // again meanwhile, which come up at the next pass.
    int pressed_now = 0;
    int late_release = 0;
    unsigned char page[320 * 240];
    // The last picture shown, as the window's pixels.
    std::uint32_t picture[320 * 240] = {};
};

}
