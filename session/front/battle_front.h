// What the front end does during a battle, in every host: the pause, the
// controls shown over the picture, the sign that the computer's attacks are
// off, and the assist. A watcher of the pass driver that comes before the
// recorder, and the overlay of the host's device.
//
// A pause takes no pass: it holds the flip of the pass on the screen, with
// frames of its own in which the device shows the dimmed picture and hands
// over what the player does, none of which reaches the game but the pointer;
// the game's keys and buttons come up when it begins. So the trace and the
// replay of a paused battle are those of the same battle unpaused, but for
// the input that the pause shifts.
//
// In the battles with the new hand the battle has a pace of its own: the
// setting's at its first pass, + and - make it faster or slower, and a
// sign on the wall above the view tells it for two seconds. The device only
// waits longer or shorter between passes; every pass is what it was.
//
// There too the pointer at an edge of the screen scrolls the view at the
// setting's speed: on the passes that should not scroll, the game finds the
// pointer a pixel back from the edge (its scroll arrow then shows as the
// plain pointer for that pass).
#pragma once

#include "session/figures/alerts.h"
#include "session/figures/soundscape.h"
#include "session/front/assist.h"
#include "session/front/open_view.h"
#include "session/front/minimap_marks.h"
#include "session/run/driver.h"
#include "session/store/settings.h"

#include <cstdint>
#include <string>

namespace session {

// The names of the host's keys for what the front end does, as the help and
// the pause say them.
struct key_words {
    const char *help = "F1";           // shows the controls
    const char *keep_group = "Ctrl";   // held with a digit, keeps a group
};

class BattleFront : public Watcher, public Overlay {
public:
    // `new_hand`: the battle is one of the title screen's or named by
    // --battle, where the player's hand of today is on (the right button's
    // orders, as the settings have them); elsewhere the game keeps its own.
    BattleFront(Device &device, const settings &s, key_words words = {}, bool new_hand = false);
    ~BattleFront() override;

    void settings_changed(const settings &s);
    // Where a pause and the help lower the music and the wind; none by
    // default.
    void sound_with(Soundscape *s) { scape = s; }
    // The alerts this front end switches on in its battles, flashes on the
    // mini-map and goes to with Space; none by default.
    void alerts_from(BattleAlerts *a) { alerts = a; }

    // The next battle opens its view over square (x, y), by a press on the
    // mini-map at its first pass; off: where the game opens it.
    void open_view_on(int x, int y) { opening.on(x, y); }
    void open_view_where_the_game_does() { opening.off(); }

    void after_flip(long pass, const std::string &typed) override;
    void ended(const battle_outcome &, ending) override;
    void draw_over(std::uint32_t *picture) override;

    // The controls, over a picture (also the front end's help).
    void draw_help(std::uint32_t *picture) const;
    bool paused() const { return holding; }

    // The battle's pace now, in passes a second.
    int pace() const { return pace_now; }

private:
    void hold(bool help);
    void keep_keys();
    void set_pace(int passes_a_second);
    void change_pace(int by);
    void hold_edge();

    Device &device;
    key_words words;
    bool assist_on;
    bool new_hand;
    bool orders_on;
    bool sides_on;
    bool alerts_on;
    bool holding = false;
    int pace_set, pace_now = 60;
    long last_pass = 0, pace_shown_until = -1;
    int edge_speed;
    // The player's pointer, the passes it has been at an edge, and whether
    // the game was given it held back from there.
    int player_x = 160, player_y = 120;
    long at_edge = 0;
    bool edge_held = false;
    Assist assist;
    OpenView opening;
    MiniMapMarks marks;
    Soundscape *scape = nullptr;
    BattleAlerts *alerts = nullptr;
};

}
