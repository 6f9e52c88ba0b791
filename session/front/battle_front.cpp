/*
 * Runs the player's side of a battle around the game's own passes. After each pass it takes the
 * window's events, handles pause, help, pace and alerts itself, and hands pointer, buttons, groups
 * and orders to the assist, which then puts the next pass's input in place. A pause or the help
 * runs a loop of its own inside that step, so the battle stands still until it ends. The settings
 * are copied into flags here and into the device's kept keys, and the two must change together.
 * Drawing only reads that state.
 */
#include "session/front/battle_front.h"

#include "session/draw/canvas.h"
#include "session/draw/font.h"

#include "game/vorn.h"
#include "kit/console.h"
#include "kit/host.h"
#include "kit/retrace.h"

#include <algorithm>
#include <vector>

namespace session {

namespace {

constexpr int VIEW_X = 88, VIEW_Y = 10, VIEW_SIDE = 220;
constexpr std::uint32_t WHITE = 0xFFF0F0F0u, GREY = 0xFFA8A8A8u, GOLD = 0xFFFFD040u;

bool is_pause(const ui_event &e) { return e.kind == ui_event::key && (e.what == ui_key::pause || e.is_char('p')); }
bool is_help(const ui_event &e) { return e.kind == ui_event::key && e.what == ui_key::help; }

}

// `hand` gates the right button's orders, the mini-map's sides and the alerts whatever the
// settings say; the assist depends on its setting alone. The device keeps a pointer to this object
// as its overlay until the destructor clears it.
BattleFront::BattleFront(Device &d, const settings &s, key_words w, bool hand)
    : device(d), words(w), assist_on(s.assist), new_hand(hand), orders_on(hand && s.right_orders),
      sides_on(hand && s.minimap_sides), alerts_on(hand && s.alerts), pace_set(s.pace), edge_speed(s.edge_scroll)
{
    keep_keys();
    set_pace(pace_set);
    device.overlay = this;
}

void BattleFront::keep_keys()
{
    // The flags are given by position, so their order must match the fields of `front_keys`.
    device.kept = front_keys{true, assist_on, orders_on, alerts_on, new_hand};
    assist.gestures(assist_on);
}

BattleFront::~BattleFront()
{
    // Another overlay may have been put in place since; only this one is taken away.
    if (device.overlay == this)
        device.overlay = nullptr;
    device.kept = front_keys{};
    device.pace = kit::RETRACE_HZ;
}

void BattleFront::settings_changed(const settings &s)
{
    assist_on = s.assist;
    orders_on = new_hand && s.right_orders;
    sides_on = new_hand && s.minimap_sides;
    alerts_on = new_hand && s.alerts;
    // Only stored: the pace in force changes when the next battle's pass 0 applies it. The edge
    // speed is read anew each pass.
    pace_set = s.pace;
    edge_speed = s.edge_scroll;
    keep_keys();
}

namespace {
// Passes at an edge for each square scrolled, by the edge scrolling's speed
// (0: none).
constexpr int EDGE_PASSES[] = {0, 8, 4, 1};
}

// The pointer at an edge scrolls only on every so many passes; on the
// others the game is given it a pixel back from the edge.
void BattleFront::hold_edge()
{
    // The test uses the player's own position, since MouseX and MouseY may still hold the value
    // moved back from the edge a pass ago.
    int x = player_x, y = player_y;
    bool edge = x == 0 || x > vorn::SCROLL_RIGHT || y == 0 || y > vorn::SCROLL_BOTTOM;
    at_edge = edge ? at_edge + 1 : 0;
    int every = EDGE_PASSES[std::clamp(edge_speed, 0, 3)];
    // With speed 2, `every` is 4: the first pass at the edge scrolls, the next three are held, the
    // fifth scrolls again. Speed 0 holds every pass, and testing it first avoids a remainder by
    // zero.
    bool hold = edge && (every == 0 || (at_edge - 1) % every != 0);
    // After a held pass the code goes on once more, to give the game the player's true position
    // back; otherwise the pointer is left alone.
    if (!hold && !edge_held)
        return;
    edge_held = hold;
    MouseX = hold ? std::clamp(x, 1, vorn::SCROLL_RIGHT) : x;
    MouseY = hold ? std::clamp(y, 1, vorn::SCROLL_BOTTOM) : y;
}

// The game's own battle keeps the game's own pace.
void BattleFront::set_pace(int passes_a_second)
{
    pace_now = new_hand ? passes_a_second : kit::RETRACE_HZ;
    device.pace = pace_now;
}

// One step of the setting's, within its range; the sign tells it.
void BattleFront::change_pace(int by)
{
    // The step is made on a scratch `settings` that starts from the pace in force, so repeated
    // presses add up while `pace_set` keeps the pace the next battle starts with.
    const setting_row *row = setting_named("pace");
    settings s;
    set_setting(*row, s, pace_now);
    press_setting(*row, s, by);
    set_pace(s.pace);
    // The pace is in passes a second, so twice the pace is about two seconds: at 50, the sign
    // stays for 100 passes.
    pace_shown_until = last_pass + 2 * pace_now;
}

void BattleFront::after_flip(long pass, const std::string &typed)
{
    last_pass = pass;
    opening.after_flip(pass, typed);
    // Pass 0 starts a battle, so whatever the last one left is cleared. The pointer is read from
    // the game because no pointer event may have come yet.
    if (pass == 0) {
        assist.reset();
        set_pace(pace_set);
        pace_shown_until = -1;
        player_x = MouseX;
        player_y = MouseY;
        at_edge = 0;
        edge_held = false;
    }
    if (alerts)
        alerts->switch_on(alerts_on);
    for (const ui_event &e : device.take_ui_events()) {
        switch (e.kind) {
        case ui_event::pointer:
            player_x = e.x;
            player_y = e.y;
            assist.pointer(e.x, e.y);
            break;
        case ui_event::button_down:
        case ui_event::button_up:
            player_x = e.x;
            player_y = e.y;
            // With the orders on, the right button's release is dropped as well, so the assist
            // never sees half a click.
            if (orders_on && e.button == 2) {
                if (e.kind == ui_event::button_down)
                    assist.order(e.x, e.y);
            } else {
                assist.button(e.kind == ui_event::button_down, e.button, e.x, e.y);
            }
            break;
        case ui_event::key:
            if (e.repeat)
                break;
            if (is_pause(e) || is_help(e)) {
                hold(is_help(e));
            } else if (new_hand && (e.is_char('+') || e.is_char('-'))) {
                change_pace(e.is_char('+') ? 1 : -1);
            } else if (int n = group_digit(e); n && assist_on) {
                if (e.keep_group)
                    assist.keep_group(n);
                else
                    assist.pick_group(n);
            } else if (is_order_key(e)) {
                // Kept from the game while the assist takes a selection.
                assist.typed(e.ch);
            } else if (e.is_char(NEXT_IN_VIEW) && assist_on) {
                assist.next_in_view();
            } else if (e.what == ui_key::space && alerts_on && alerts && !alerts->all().empty()) {
                assist.look_at(alerts->all().back().x, alerts->all().back().y);
            }
            break;
        case ui_event::pointer_gone:
        case ui_event::close:
        case ui_event::paste: break;
        }
    }
    // Comes before the assist's turn, so that a pointer the assist places is not overwritten by
    // the edge's.
    if (new_hand)
        hold_edge();
    // The alerts count too, because Space moves the view through the assist. With all three off,
    // any work still under way is ended.
    if (assist_on || orders_on || alerts_on)
        assist.after_flip(pass);
    else
        assist.cancel();
    // Read after the assist's step, so that it tells whether order keys must wait in the coming
    // pass.
    device.kept.orders_wait = assist.holds_input();
    marks.take(pass, alerts_on && alerts ? alerts->all() : std::vector<alert>{});
}

void BattleFront::ended(const battle_outcome &, ending)
{
    // The input is given back first; then the groups go, as they hold pointers to this battle's
    // units.
    assist.cancel();
    assist.reset();
    device.kept.orders_wait = false;
    marks.forget();
}

// Blocks until the player goes on, leaves the battle or closes the window. `paused` and `helping`
// are separate so that help opened from a pause returns to it, while help opened from the battle
// returns to the battle.
void BattleFront::hold(bool help)
{
    holding = true;
    if (scape)
        scape->paused(true);
    assist.cancel();
    device.release_input();
    // `base` is kept untouched and copied for each frame; dimming the same picture again and again
    // would darken it further every time.
    picture base(PICTURE_PIXELS), shown(PICTURE_PIXELS);
    kit::visible_picture(base.data(), kit::pixel_order::argb);
    draw_over(base.data());
    bool paused = !help, helping = help;
    while (paused || helping) {
        shown = base;
        if (helping) {
            draw_help(shown.data());
        } else {
            canvas c(shown.data());
            c.dim(0, 0, PICTURE_W, PICTURE_H, 3);
            c.text_centred(VIEW_X + VIEW_SIDE / 2, VIEW_Y + 88, "Paused", WHITE, 3);
            c.text_centred(VIEW_X + VIEW_SIDE / 2, VIEW_Y + 122, "P goes on", GREY);
            c.text_centred(VIEW_X + VIEW_SIDE / 2, VIEW_Y + 134, std::string(words.help) + " shows the controls", GREY);
            c.text_centred(VIEW_X + VIEW_SIDE / 2, VIEW_Y + 146, "Esc leaves the battle", GREY);
        }
        device.show(shown.data());
        device.wait_frame();
        for (const ui_event &e : device.take_ui_events()) {
            if (e.kind == ui_event::close) {
                kit::console_request_quit();
                paused = helping = false;
                break;
            }
            // The position is followed here too, so that the edge test is right after the pause.
            // Button events are dropped.
            if (e.kind == ui_event::pointer) {
                player_x = e.x;
                player_y = e.y;
            }
            if (e.kind != ui_event::key || e.repeat)
                continue;
            if (is_pause(e)) {
                // From the help, P goes straight back to the battle, even if a pause lies under
                // it.
                paused = helping ? false : !paused;
                helping = false;
            } else if (is_help(e)) {
                helping = !helping;
            } else if (e.what == ui_key::esc) {
                if (helping) {
                    helping = false;
                } else {
                    // Leaves the battle as Esc does when it is not paused.
                    kit::console_put(27);
                    paused = false;
                }
            }
        }
    }
    holding = false;
    if (scape)
        scape->paused(false);
}

void BattleFront::draw_over(std::uint32_t *pic)
{
    marks.draw(pic, sides_on);
    canvas c(pic);
    if (vorn::AITOG == 0) {
        // Under the view, on the wall: the computer's side waits.
        const std::string sign = "The computer waits (I)";
        // Three pixels of margin on each side, the right end flush with the view's at 308: a text
        // 120 wide gives a width of 126 and starts the box at 182.
        int w = text_width(sign, 1) + 6, x = VIEW_X + VIEW_SIDE - w;
        c.fill(x, 231, w, 9, 0xFF201810u);
        c.text(x + 3, 232, sign, GOLD, 1, false);
    }
    if (last_pass <= pace_shown_until) {
        // On the wall above the view, for a moment: the battle's pace.
        const std::string sign = "Speed: " + std::to_string(pace_now) + " passes a second";
        c.fill(VIEW_X, 0, text_width(sign, 1) + 6, 9, 0xFF201810u);
        c.text(VIEW_X + 3, 1, sign, GOLD, 1, false);
    }
    box b;
    if (assist_on && assist.dragged_box(b))
        c.frame(b.x, b.y, b.w, b.h, 0xFFF8F8F8u);
}

void BattleFront::draw_help(std::uint32_t *pic) const
{
    canvas c(pic);
    c.dim(0, 0, PICTURE_W, PICTURE_H, 1);
    std::string keep = words.keep_group;
    struct row {
        std::string keys, does;
    };
    std::vector<row> rows = {
        {"Click a unit", "selects it alone"},           {"Left Shift + click", "adds it (up to 15)"},
        {"M, then a click", "the selected walk there"}, {"A, then a click", "they attack, or go and fight"},
        {"Click the mini-map", "moves the view there"}, {"Arrows, screen edge", "scroll the view"},
        {"I", "the computer's attacks off/on"},         {"P, Pause", "pauses the battle"},
        {words.help, "shows this and pauses"},          {"Esc", "leaves the battle"},
    };
    if (orders_on)
        rows.push_back({"Right-click", "walk there, attack a foe"});
    if (alerts_on)
        rows.push_back({"Space", "the view goes to the last alert"});
    if (new_hand)
        rows.push_back({"+, -", "the battle faster, slower"});
    // These must stay the last rows and five in number, since the note below calls them the last
    // five.
    if (assist_on) {
        rows.push_back({"Drag a box", "selects your units in it"});
        rows.push_back({"Double-click a unit", "your units of its type"});
        rows.push_back({keep + "+1..9, 1..9", "keeps a group, picks it"});
        rows.push_back({"1..9 twice", "the view goes to the group"});
        rows.push_back({"N", "your next 15 units in view"});
    }
    // The rows close up as they grow, so that the assist's note stays above
    // the last line.
    int y = 16, step = std::min(11, 174 / static_cast<int>(rows.size()));
    c.text_centred(PICTURE_W / 2, y, "Controls", GOLD, 2);
    y += 24;
    // With everything on there are 18 rows, so the step is 174 / 18 = 9 and the rows end at 40 +
    // 162 = 202; the note then stands at 205, clear of the last line at 226.
    for (const row &r : rows) {
        c.text(14, y, r.keys, WHITE);
        c.text(134, y, r.does, GREY);
        y += step;
    }
    if (assist_on)
        c.text(14, y + 3, "The last five are the assist's (see Settings).", GREY);
    c.text_centred(PICTURE_W / 2, 226, std::string(words.help) + " or Esc closes this", WHITE);
}

}
