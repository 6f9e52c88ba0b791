// The window host: the device of a run in a window. It shows the visible
// page, keeps the game's pace at 60 passes a second by the retrace rule, and
// feeds the mouse, the keyboard and the close button to the game through
// the session's input feed (session/input.h), which holds the rules the
// window shares with the page.
#pragma once

#include "banner.h"
#include "driver.h"
#include "input.h"
#include "retrace.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace win {

// ---- The host ----------------------------------------------------------

// A key or click that the host kept from the game (a viewer's controls, or
// the end of a battle).
struct press {
    enum kind_t { none, key, click, close, pointer, pointer_gone } kind = none;
    int keycode = 0;       // the window system's key code (its SDLK_ value)
    bool repeat = false;   // the key's automatic repeat
    int x = -1, y = -1;    // a click or the pointer: the game pixel under it
};

class SdlHost : public session::Device {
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
    void flip(long pass) override;
    bool closed() const override { return close_seen; }

    // ---- For hosts built on this one ----
    // The steps of a flip, for hosts that pace or feed the game their own
    // way. start_tick fixes the tick to wait for (the next one after now);
    // wait_tick sleeps until it comes.
    void start_tick();
    void wait_tick() const { std::this_thread::sleep_until(tick); }
    // Shows the visible page and keeps it as the last picture shown.
    void present();
    // The same with a picture of the host's own (320 x 240, 0xAARRGGBB).
    void present(const std::uint32_t *pixels);
    // The input that arrived since the last look, into the game.
    void take_events();
    // The same input kept from the game: keys, clicks and where the pointer
    // went are handed back, the close button as a press of kind close.
    std::vector<press> take_presses();
    // Shows the last picture, with the banner over it when one is given,
    // until a key, a click or the close button; presses in the first
    // `grace` seconds do not count (they were meant for the battle).
    press hold(const session::banner *over, double grace);
    // Whether the game is fed the player's input; a viewer says no, and the
    // pointer is then neither moved nor kept inside the window, and shows.
    void feed_game(bool on) { feeding = on; }
    void set_title(const std::string &title);

private:
    bool create_window(std::string &why);
    void destroy_window();
    void show(const std::uint32_t *picture);
    void handle(const SDL_Event &e);
    bool handle_window(const SDL_Event &e);
    void point_at(int wx, int wy);
    void game_pixel_at(int wx, int wy, int &gx, int &gy) const;
    void key(int usage, int keycode, bool down, bool repeat, bool alt);
    void focus(bool gained);
    void toggle_full_screen();

    bool started = false;
    bool shown = false;
    bool first_flip = true;
    bool feeding = true;
    bool close_seen = false;
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    kit::Retrace retrace;
    std::chrono::steady_clock::time_point tick;
    session::InputFeed input;
    // The last picture shown, as the window's pixels.
    std::uint32_t picture[XKIT_SCREEN_W * XKIT_SCREEN_H] = {};
};

}
