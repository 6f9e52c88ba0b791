// The window host: the device of a run in a window. It shows the visible
// page, keeps the game's pace (60 passes a second, or the battle's own) by
// the retrace rule, and feeds the mouse, the fingers (through the session's
// touch hand), the keyboard and the close button to the game through
// the session's input feed (session/input/input.h), which holds the rules the
// window shares with the page.
#pragma once

#include "kit/retrace.h"
#include "session/draw/banner.h"
#include "session/front/touch.h"
#include "session/input/input.h"
#include "session/run/driver.h"
#include "session/run/shown_picture.h"
#include "session/store/settings.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace win {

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
    void text_mode() override;       // closes it, unless the front end keeps it
    // Shows the page, waits for the tick, takes the player's input into the
    // game.
    void flip(long pass) override;
    bool closed() const override { return close_seen; }

    // ---- The session's frames ----
    // Shows the picture (the window comes up if it is not yet); the tick
    // to wait for is fixed here, as at a flip.
    void show(const std::uint32_t *picture) override;
    void next_tick() override { start_tick(); }
    void wait_frame() override { wait_tick(); }
    // The keys, clicks, the pointer and the close button; the pointer moves
    // the game's while the game is fed.
    std::vector<session::ui_event> take_ui_events() override;
    void release_input() override { let_go(); }
    // Whether the game is fed the player's input; a viewer says no, and the
    // pointer is then neither moved nor kept inside the window, and shows.
    void feed_game(bool on) override { feeding = on; }
    void title(const std::string &t) override { set_title(t); }

    // The front end keeps the window open between battles.
    void keep_open(bool on) { keeping_open = on; }
    // The settings of the window: its size, full screen, the pointer kept
    // in it during a battle. Before open(), for the window it opens; after
    // it, they change the window.
    void apply(const session::settings &s);

    // ---- For hosts built on this one ----
    // The steps of a flip, for hosts that pace or feed the game their own
    // way. start_tick fixes the tick to wait for (the next one after now,
    // `rate` ticks a second); wait_tick sleeps until it comes.
    void start_tick(int rate = kit::RETRACE_HZ);
    void wait_tick() const { std::this_thread::sleep_until(tick); }
    // Shows the visible page and keeps it as the last picture shown.
    void present();
    // The same with a picture of the host's own (320 x 240, 0xAARRGGBB).
    void present(const std::uint32_t *pixels);
    // The input that arrived since the last look, into the game.
    void take_events();
    // The last picture shown (320 x 240, 0xAARRGGBB), with nothing over it.
    const std::uint32_t *last_picture() const { return picture; }
    // Whether the window is on the screen.
    bool showing() const { return shown; }
    // The system's pointer shows and may leave the window, to click with
    // (the banner at a battle's end).
    void let_pointer_go();
    void set_title(const std::string &title);
    // A key the window keeps for itself from the game, the viewer and the
    // banner alike (the sound's mute key): its press, not its repeats,
    // calls `pressed`.
    void keep_key(int scancode, std::function<void()> pressed);

private:
    bool create_window(std::string &why);
    void destroy_window();
    void reveal();
    void put(const std::uint32_t *picture);
    void handle(const SDL_Event &e);
    void finger(const SDL_Event &e);
    void fingers_done(bool game, std::vector<session::ui_event> *out);
    void hand_over(const session::ui_event &e);
    void grab(bool on);
    bool handle_window(const SDL_Event &e);
    void point_at(int wx, int wy);
    void pointer_at(int wx, int wy, int &gx, int &gy);
    void game_pixel_at(int wx, int wy, int &gx, int &gy) const;
    void key(int usage, int keycode, bool down, bool repeat, int mods);
    void focus(bool gained);
    void let_go();
    void toggle_full_screen();
    bool kept_key(const SDL_Event &e);

    bool started = false;
    bool shown = false;
    bool first_flip = true;
    bool feeding = true;
    bool close_seen = false;
    bool keeping_open = false;
    bool in_battle = false;
    // A frame of the front end's is on the screen (not a pass): its input is
    // taken from the window, none of it into the game.
    bool front_frame = false;
    session::settings chosen;
    std::vector<session::ui_event> handed;   // kept from the game during the flips
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    kit::Retrace retrace;
    std::chrono::steady_clock::time_point tick;
    session::InputFeed input;
    session::TouchHand touch;
    int kept_scancode = -1;
    std::function<void()> kept_pressed;
    // The last picture shown, as the window's pixels.
    std::uint32_t picture[XKIT_SCREEN_W * XKIT_SCREEN_H] = {};
    // What the window shows now, with what is over it.
    session::ShownPicture on_screen;
};

}
