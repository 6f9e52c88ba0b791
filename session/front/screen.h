// A screen of the front end between battles, and what the screens share.
// The flow (session/front/frontend.h) draws the one shown at every frame
// over the background, with the pointer over it, and hands it what the
// player did; a screen says where the front end goes next.
#pragma once

#include "session/campaign/ladder.h"
#include "session/draw/artwork.h"
#include "session/draw/canvas.h"
#include "session/figures/soundscape.h"
#include "session/input/ui.h"
#include "session/run/driver.h"
#include "session/store/progress.h"
#include "session/store/settings.h"

#include <string>
#include <vector>

namespace session {

// What the screens share: the game's pictures, the battles of the list with
// a summary of each map, the player's progress, the settings (the level the
// battles are played at), the message shown (a refusal, a setting that
// cannot be kept), where the pointer is, and what the player hears of the
// screens (none: they are silent).
struct front_world {
    artwork art;
    std::vector<battle_entry> ladder;
    std::vector<map_summary> maps;
    Progress progress;
    const settings *chosen = nullptr;
    // The player's record of battle `index` at the level chosen.
    battle_best best(int index) const;
    std::string message;
    int pointer_x = 160, pointer_y = 120;
    Soundscape *sound = nullptr;
};

// The screen now shown ("title", "replay", ...), told to the device and to
// the music.
void screen_shown(Device &device, const front_world &world, const char *name);
// One of the front end's quiet sounds.
void menu_heard(const front_world &world, menu_sound s);

// The screens between battles.
enum class screen_id { title, settings, replays, random, briefing };

// The battle a go plays that is no battle of the list: the random battle
// screen's.
constexpr int RANDOM_BATTLE = -2;

// Where the front end goes after what the player did.
struct go {
    // level: the battles' level one up (by 1) or down (by -1).
    enum kind_t { stay, show, play, quit, level } kind = stay;
    screen_id to = screen_id::title;   // show: the screen
    int battle = -1;                   // play: the battle of the list, or RANDOM_BATTLE; show briefing: the one briefed
    int by = 0;                        // level

    static go screen(screen_id s) { return {show, s, -1}; }
    static go briefing_of(int index) { return {show, screen_id::briefing, index}; }
    static go level_by(int by) { return {level, screen_id::title, -1, by}; }
    static go battle_at(int index) { return {play, screen_id::title, index}; }
};

class Screen {
public:
    virtual ~Screen() = default;
    // Its name, as the device's screen_shown tells it.
    virtual const char *name() const = 0;
    // It is shown, coming from another screen.
    virtual void enter() {}
    // The row chosen on it: another one is heard as a move.
    virtual int row() const { return 0; }
    virtual void draw(canvas &c) const = 0;
    virtual go event(const ui_event &e) = 0;
};

// One frame of the front end's on the device: `p` shown with the pointer
// over it and the tick waited for; what the player did meanwhile in
// `events`, the pointer followed. False when the window was closed.
bool front_frame(Device &device, front_world &world, picture p, std::vector<ui_event> &events);

}
