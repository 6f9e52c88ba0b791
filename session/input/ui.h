// What the player does, as the front end hears it from a host's device:
// keys by what they mean, the pointer in game pixels, the buttons, and the
// window's close button. The front end's screens read these between
// battles; during a battle the device keeps the front end's own keys from
// the game and hands them over, with a copy of the pointer and the buttons
// for the assist.
#pragma once

#include <string>
#include <utility>

namespace session {

enum class ui_key {
    none,
    up,
    down,
    left,
    right,
    enter,
    esc,
    space,
    tab,
    backspace,
    home,
    end,
    page_up,
    page_down,
    pause,       // the Pause key
    help,        // F1 in the window; F1 or H in the page
    character,   // a letter ('a'..'z', as the layout has it), a digit, +, - or .
    other,       // any other key but those held with others (Shift, Ctrl, Alt, ...)
};

struct ui_event {
    // pointer_gone: the pointer left the picture; paste: text pasted (Ctrl+V
    // in the window, the browser's paste in the page).
    enum kind_t { key, pointer, pointer_gone, button_down, button_up, close, paste } kind = key;
    ui_key what = ui_key::none;   // key: which
    int ch = 0;                   // key: the character, lower case
    bool repeat = false;          // key: its automatic repeat
    // key, a digit 1..9: keep the selection as that group rather than pick
    // it (Ctrl held in the window, Shift in the page)
    bool keep_group = false;
    int x = 0, y = 0;   // pointer, buttons: the game pixel under the pointer
    int button = 0;     // buttons: 1 the main, 2 the secondary
    std::string text;   // paste: what was pasted

    static ui_event key_of(ui_key k, int c = 0)
    {
        ui_event e;
        e.kind = key;
        e.what = k;
        e.ch = c;
        return e;
    }
    static ui_event at(kind_t kind, int x, int y, int button = 0)
    {
        ui_event e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
    static ui_event pasted(std::string t)
    {
        ui_event e;
        e.kind = paste;
        e.text = std::move(t);
        return e;
    }
    bool is_char(int c) const { return kind == key && what == ui_key::character && ch == c; }
    // The character a key types into a field of text, or 0: the page's H
    // is its help key but types an h.
    int typed() const { return kind == key && (what == ui_key::character || what == ui_key::help) ? ch : 0; }
};

// A digit 1..9 as a group's number; 0 for anything else.
inline int group_digit(const ui_event &e)
{
    return e.kind == ui_event::key && e.what == ui_key::character && e.ch >= '1' && e.ch <= '9' ? e.ch - '0' : 0;
}

// The key that selects the next fifteen of the player's units in view.
constexpr int NEXT_IN_VIEW = 'n';

// The keys the battle reads as orders: M (move) and A (attack).
inline bool is_order_key(const ui_event &e) { return e.is_char('m') || e.is_char('a'); }

// Which keys a device keeps from the game during a battle, for the front
// end: none while `active` is off (the runner, the replay viewer). While on:
// P, the Pause key and the help key; with `assist`, the digits 1..9, the
// key that keeps a group with them and N (the next fifteen in view); with
// `right_button`, the secondary button, which then gives the assist's
// orders; with `alerts`, Space, which goes to the last alert; with `pace`,
// + and -, which make the battle faster and slower; with `orders_wait`,
// the game's order keys M and A, which wait while the assist takes a
// selection.
struct front_keys {
    bool active = false;
    bool assist = false;
    bool right_button = false;
    bool alerts = false;
    bool pace = false;
    bool orders_wait = false;

    // The button as it reaches the game: 0 for the one the front end keeps.
    int game_button(int bit) const { return active && right_button && bit == 2 ? 0 : bit; }

    // Whether `key`, pressed during a battle, is the front end's;
    // `group_key`: it is the key that keeps a group (Ctrl in the window and
    // the runner; the page's Shift stays the game's).
    bool keeps(const ui_event &key, bool group_key = false) const
    {
        if (!active)
            return false;
        return key.what == ui_key::pause || key.what == ui_key::help || key.is_char('p') ||
               (assist && (group_key || group_digit(key) != 0 || key.is_char(NEXT_IN_VIEW))) ||
               (alerts && key.what == ui_key::space) || (pace && (key.is_char('+') || key.is_char('-'))) ||
               (orders_wait && is_order_key(key));
    }
};

}
