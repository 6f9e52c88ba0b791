// The player's settings, kept between runs in the settings store as
// "settings.toml", one key a setting ("volume = 80", "assist = true").
//
// Every setting is a row of one table (setting_rows): its key, its label
// and help line on the Settings screen, its kind, range and default. The
// table drives the file's reader and writer, the Settings screen and the
// options that stand in for a setting for one run (vorn --volume); a new
// setting is a member of `settings` and a row.
//
// A missing file means the defaults. A file that cannot be read or is not
// TOML gives one warning and the defaults; a setting of the wrong kind or
// out of its range gives one warning (for the whole file) and its default.
// Unknown keys are ignored. The file is only written when the player
// changes a setting, and then whole.
#pragma once

#include "session/store/store.h"

#include <string>
#include <vector>

namespace session {

// The battles' three levels, easiest first, made by the armies alone.
constexpr int LEVELS = 3;
constexpr int NORMAL_LEVEL = 1;
// "easy", "normal", "hard": their names in files, options and settings.
const char *level_key(int level);
// "Easy", "Normal", "Hard": for the player.
const char *level_title(int level);
// The level of `key`, or -1.
int level_of(const std::string &key);

struct settings {
    int scale;   // 0: as large as fits, up to 3
    bool full_screen;
    bool keep_pointer;
    int volume;         // 0..100, for the battle's sounds
    int music_volume;   // 0..100, for the music
    bool assist;
    // The right button moves the selected units or sends them at a foe, in
    // the battles of the title screen and of --battle; off, it selects as
    // the left one does.
    bool right_orders;
    // Your units and the computer's in colours of their own on the
    // mini-map, in the same battles.
    bool minimap_sides;
    // One of your units struck out of view calls, with a sound and a flash
    // on the mini-map, in the same battles.
    bool alerts;
    // Passes a second in the battles of the title screen and of --battle,
    // 30 to 120 (the game's own 60); a pass stays what it is.
    int pace;
    // How fast the pointer at an edge scrolls the view in those battles:
    // 0 not at all, 1 slow, 2 medium, 3 a square a pass (the game's own);
    // in the file by name ("medium").
    int edge_scroll;
    bool record_replays;
    int level;   // the battles', 0 easy .. 2 hard

    // Every setting at its row's default.
    settings();
    bool operator==(const settings &o) const;
    bool operator!=(const settings &o) const { return !(*this == o); }
};

// A choice is a number that names one of a few (the level): its name in
// the file, its title on the screen.
enum class setting_kind { flag, number, choice };

// One setting, as the file, the Settings screen and the options know it.
struct setting_row {
    const char *key;     // in settings.toml
    const char *label;   // on the Settings screen
    const char *help;    // its help line there, and its comment in the file
    setting_kind kind;
    int fallback;               // the default; a flag's is 0 or 1
    int lo = 0, hi = 1;         // a number's range
    int step = 1;               // how far one press moves a number
    bool wraps = false;         // a number past one end goes on from the other
    const char *zero = "";      // how a number's 0 shows, when not as "0"
    const char *unit = "";      // after a number's other values (" times")
    bool window_only = false;   // offered only where there is a window
    bool settings::*flag = nullptr;
    int settings::*number = nullptr;       // a number's, or a choice's
    const char *(*name)(int) = nullptr;    // a choice's name in the file
    const char *(*title)(int) = nullptr;   // and on the screen

    setting_row &stepping(int by) { return step = by, *this; }
    setting_row &wrapping() { return wraps = true, *this; }
    setting_row &showing(const char *zero_as, const char *after) { return zero = zero_as, unit = after, *this; }
    setting_row &in_window_only() { return window_only = true, *this; }
};

setting_row flag_setting(const char *key, const char *label, const char *help, bool settings::*member, bool fallback);
setting_row number_setting(const char *key, const char *label, const char *help, int settings::*member, int lo, int hi,
                           int fallback);
// One of `count` choices, 0 .. count - 1, named by `name` and shown by
// `title`.
setting_row choice_setting(const char *key, const char *label, const char *help, int settings::*member, int count,
                           const char *(*name)(int), const char *(*title)(int), int fallback);

// Every setting, in the Settings screen's order.
const std::vector<setting_row> &setting_rows();
// The row of a key; null for none.
const setting_row *setting_named(const std::string &key);

// A setting's value as a number (a flag: 0 or 1), and set so.
int setting_value(const setting_row &r, const settings &s);
void set_setting(const setting_row &r, settings &s, int value);
// How the Settings screen shows its value ("on", "80", "3 times").
std::string setting_shown(const setting_row &r, const settings &s);
// One press on it, forward (by 1) or back (by -1): a flag switches, a
// number moves by its step, within its range or round it.
void press_setting(const setting_row &r, settings &s, int by);
// Its range, as the options' help and the file's comment say it: "0..100",
// "easy, normal or hard".
std::string setting_range(const setting_row &r);

// A value given for one run in place of the stored one (an option such as
// --volume); the stored settings stay as they are.
struct setting_given {
    const setting_row *row;
    int value;
};
settings with_given(settings s, const std::vector<setting_given> &given);

constexpr const char *SETTINGS_NAME = "settings.toml";

// Reads the settings from their text; false, with the warning, when
// anything in it was wrong (the rest is taken, the wrong ones default).
bool settings_from_text(const std::string &text, settings &s, std::string &warning);
std::string settings_text(const settings &s);

// The settings of the store; one warning line on stderr ("vorn: ...") when
// they are damaged.
settings load_settings(Store &store);
// Keeps the settings that the player changed from `before` to `after`:
// under the store's lock the file is read again, those settings go into
// it (the others stay as another game may have left them; the defaults
// where the file is missing or damaged), and it is written whole once it
// reads back as itself. One warning line on stderr and false when it
// cannot.
bool save_settings(Store &store, const settings &before, const settings &after);
// `now` with the settings that differ between `before` and `after` taken
// from `after`.
settings changed_settings(const settings &now, const settings &before, const settings &after);

}
