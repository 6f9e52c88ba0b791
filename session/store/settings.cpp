/*
 * Turns a settings object into text and back, and steps, shows, compares and saves its values, by
 * walking one static table of rows. Each row points at one member of settings, a bool or an int,
 * and setting_value and set_setting hide which, so other code can treat a setting as a plain int.
 * Loading passes the store's text through settings_from_text and read_row. Saving runs inside the
 * store's update: the changed values are laid over the stored ones, and the new text must read
 * back equal before it is kept.
 */
#include "session/store/settings.h"

#include "session/base/say.h"
#include "session/store/toml_text.h"

#include <algorithm>
#include <cstdio>

namespace session {

namespace {
const char *const LEVEL_KEYS[LEVELS] = {"easy", "normal", "hard"};
const char *const LEVEL_TITLES[LEVELS] = {"Easy", "Normal", "Hard"};
}

// The bounds test comes before the lookup: level_key(3) and level_key(-1) give an empty string,
// not null, so the result can go straight into a std::string.
const char *level_key(int level) { return level >= 0 && level < LEVELS ? LEVEL_KEYS[level] : ""; }
const char *level_title(int level) { return level >= 0 && level < LEVELS ? LEVEL_TITLES[level] : ""; }

// The match is exact, case and all: "hard" gives 2, while "Hard" gives -1.
int level_of(const std::string &key)
{
    for (int k = 0; k < LEVELS; k++)
        if (key == LEVEL_KEYS[k])
            return k;
    return -1;
}

setting_row flag_setting(const char *key, const char *label, const char *help, bool settings::*member, bool fallback)
{
    // The braces fill the fields in the order setting_row declares them, so moving a field there
    // changes what these values mean. lo and hi stay at 0 and 1, which are a flag's two values.
    setting_row r{key, label, help, setting_kind::flag, fallback ? 1 : 0};
    // A flag pointer that is not null is what setting_value and set_setting go by, so a row sets
    // either this one or number, not both.
    r.flag = member;
    return r;
}

setting_row number_setting(const char *key, const char *label, const char *help, int settings::*member, int lo, int hi,
                           int fallback)
{
    setting_row r{key, label, help, setting_kind::number, fallback, lo, hi};
    r.number = member;
    return r;
}

setting_row choice_setting(const char *key, const char *label, const char *help, int settings::*member, int count,
                           const char *(*name)(int), const char *(*title)(int), int fallback)
{
    // The values count from 0, so three levels give the range 0..2. Both functions must answer for
    // each value in it: setting_range and read_row call name across the range, and setting_shown
    // calls title.
    setting_row r{key, label, help, setting_kind::choice, fallback, 0, count - 1};
    r.number = member;
    r.name = name;
    r.title = title;
    // wrapping() gives a reference to the local r; returning by value copies the row out before r
    // is gone.
    return r.wrapping();
}

namespace {
// The edge scrolling's speeds, slowest first: their names in the file and
// on the screen.
const char *const EDGE_SPEEDS[] = {"off", "slow", "medium", "fast"};
// The 4 here, the length of EDGE_SPEEDS and the count in the edge_scroll row must agree.
const char *edge_speed(int v) { return v >= 0 && v < 4 ? EDGE_SPEEDS[v] : ""; }
}

const std::vector<setting_row> &setting_rows()
{
    // Built on the first call and kept until the program ends, so the pointers that setting_named
    // gives stay good. The rows hold member pointers and constants but no settings object: the
    // settings constructor walks this table, and would otherwise enter it again while it is being
    // built.
    static const std::vector<setting_row> rows = {
        number_setting("scale", "The window",
                       "How large the window opens: as large as fits, or 1 to 8 times 320 x 240.", &settings::scale, 0,
                       8, 0)
            .wrapping()
            .showing("as large as fits", " times")
            .in_window_only(),
        flag_setting("full_screen", "Full screen", "The game fills the screen (Alt+Enter switches it too).",
                     &settings::full_screen, false)
            .in_window_only(),
        flag_setting("keep_pointer", "Pointer kept in the window",
                     "During a battle the pointer cannot leave the window, so the edges scroll.",
                     &settings::keep_pointer, true)
            .in_window_only(),
        number_setting("volume", "Sound volume", "How loud the battle's sounds are, 0 to 100.", &settings::volume, 0,
                       100, 80)
            .stepping(10),
        number_setting("music_volume", "Music volume", "How loud the music is, 0 to 100.", &settings::music_volume, 0,
                       100, 60)
            .stepping(10),
        flag_setting("assist", "The assist",
                     "A box dragged selects, a group is kept and picked with the digits, N selects the next 15 in "
                     "view, a double-click selects a unit's kind.",
                     &settings::assist, true),
        flag_setting("right_orders", "Orders by the right button",
                     "In the title screen's battles: your units walk to the ground clicked, attack the foe clicked; "
                     "off, it selects as the left one does.",
                     &settings::right_orders, true),
        flag_setting("minimap_sides", "Sides on the mini-map",
                     "In the title screen's battles: your units blue and the computer's orange on the mini-map; "
                     "off, all red as the game draws them.",
                     &settings::minimap_sides, true),
        flag_setting("alerts", "Alerts",
                     "In the title screen's battles: a call and a flash on the mini-map when your units are struck "
                     "out of view; Space goes there.",
                     &settings::alerts, true),
        number_setting("pace", "Game speed",
                       "How fast the title screen's battles go: 30 passes a second (half) to 120 (double).",
                       &settings::pace, 30, 120, 60)
            .stepping(15)
            .showing("", " a second"),
        choice_setting("edge_scroll", "Edge scrolling",
                       "How fast the pointer at an edge scrolls the view in the title screen's battles: off, slow, "
                       "medium, or fast, a square a pass.",
                       &settings::edge_scroll, 4, edge_speed, edge_speed, 2),
        flag_setting("record_replays", "Record every battle",
                     "Every battle is kept in the replay folder, to watch again.", &settings::record_replays, true)
            .in_window_only(),
        choice_setting("level", "The level",
                       "The battles' level: the computer's army smaller, as made, or larger (the title screen's "
                       "Level too).",
                       &settings::level, LEVELS, level_key, level_title, NORMAL_LEVEL),
    };
    return rows;
}

const setting_row *setting_named(const std::string &key)
{
    for (const setting_row &r : setting_rows())
        if (key == r.key)
            return &r;
    return nullptr;
}

settings::settings()
{
    // The members have no initial values of their own, so one without a row would be left unset.
    for (const setting_row &r : setting_rows())
        set_setting(r, *this, r.fallback);
}

bool settings::operator==(const settings &o) const
{
    // Equality goes by the rows too: a member without one would not be compared, and the read-back
    // test in save_settings would not notice it.
    for (const setting_row &r : setting_rows())
        if (setting_value(r, *this) != setting_value(r, o))
            return false;
    return true;
}

// With no flag pointer, number is followed without a test, so a row must have one of the two.
int setting_value(const setting_row &r, const settings &s) { return r.flag ? (s.*r.flag ? 1 : 0) : s.*r.number; }

// The range is not checked here; read_row and press_setting bring the value within lo..hi before
// they call.
void set_setting(const setting_row &r, settings &s, int value)
{
    if (r.flag)
        s.*r.flag = value != 0;
    else
        s.*r.number = value;
}

std::string setting_shown(const setting_row &r, const settings &s)
{
    int v = setting_value(r, s);
    if (r.kind == setting_kind::flag)
        return v ? "on" : "off";
    if (r.kind == setting_kind::choice)
        return r.title(v);
    // An empty zero text means 0 shows as a number: a volume of 0 gives "0", a scale of 0 "as
    // large as fits", and a scale of 3 "3 times".
    if (v == 0 && *r.zero)
        return r.zero;
    return std::to_string(v) + r.unit;
}

void press_setting(const setting_row &r, settings &s, int by)
{
    int v = setting_value(r, s);
    if (r.kind == setting_kind::flag)
        v = !v;
    else if (r.wraps)
        v = r.lo + ((v - r.lo + by * r.step) % (r.hi - r.lo + 1) + (r.hi - r.lo + 1)) % (r.hi - r.lo + 1);
    else
        v = std::clamp(v + by * r.step, r.lo, r.hi);
    set_setting(r, s, v);
}

std::string setting_range(const setting_row &r)
{
    if (r.kind == setting_kind::flag)
        return "true or false";
    if (r.kind == setting_kind::choice) {
        std::string all;
        // The first name has nothing before it, the last has " or " and those between have a
        // comma: "off, slow, medium or fast".
        for (int k = r.lo; k <= r.hi; k++)
            all += std::string(k == r.lo ? "" : k == r.hi ? " or " : ", ") + r.name(k);
        return all;
    }
    return std::to_string(r.lo) + ".." + std::to_string(r.hi);
}

// s is a copy, so the caller's settings are untouched. When a row is given twice the later value
// wins. Each row pointer must not be null.
settings with_given(settings s, const std::vector<setting_given> &given)
{
    for (const setting_given &g : given)
        set_setting(*g.row, s, g.value);
    return s;
}

namespace {

// The row's value in the table into the settings; false, with what it
// wants, when it is of the wrong kind or out of its range (the setting
// keeps its default).
bool read_row(const toml::table &t, const setting_row &r, settings &s, std::string &wants)
{
    const toml::node *n = t.get(r.key);
    // A missing key is no error: the default set beforehand stays.
    if (!n)
        return true;
    if (r.kind == setting_kind::flag) {
        // value_exact takes a TOML boolean alone, so 1 or "true" is refused. wants is filled in
        // either way and counts only when the result is false.
        auto b = n->value_exact<bool>();
        if (b)
            set_setting(r, s, *b);
        wants = "true or false";
        return b.has_value();
    }
    if (r.kind == setting_kind::choice) {
        auto name = n->value_exact<std::string>();
        // An absent name, from a value that is no string, ends the loop at once and falls through
        // to the refusal.
        for (int k = r.lo; name && k <= r.hi; k++)
            if (*name == r.name(k)) {
                set_setting(r, s, k);
                return true;
            }
        wants = setting_range(r);
        return false;
    }
    auto i = n->value_exact<int64_t>();
    // The range is tested on the 64-bit value, before the cast to int: 4294967376 is refused here,
    // where a cast first could have turned it into 80.
    bool ok = i && *i >= r.lo && *i <= r.hi;
    if (ok)
        set_setting(r, s, static_cast<int>(*i));
    wants = "a whole number " + setting_range(r);
    return ok;
}

}

bool settings_from_text(const std::string &text, settings &s, std::string &warning)
{
    // The defaults go in first, so text that does not parse, a missing key and a refused value
    // each leave a default behind.
    s = settings{};
    toml::table t;
    if (!parse_toml(text, t, warning))
        return false;
    std::string wrong;
    for (const setting_row &r : setting_rows()) {
        std::string wants;
        // A wrong value does not stop the loop; the complaints are gathered into one line, such as
        // "volume wants a whole number 0..100, assist wants true or false".
        if (!read_row(t, r, s, wants))
            wrong += (wrong.empty() ? "" : ", ") + std::string(r.key) + " wants " + wants;
    }
    if (wrong.empty())
        return true;
    warning = wrong;
    return false;
}

std::string settings_text(const settings &s)
{
    toml::table t;
    std::string comment = "vorn's settings, written by the game's Settings screen.";
    for (const setting_row &r : setting_rows()) {
        if (r.flag)
            t.insert(r.key, s.*r.flag);
        else if (r.kind == setting_kind::choice)
            t.insert(r.key, r.name(s.*r.number));
        else
            t.insert(r.key, s.*r.number);
        // Gives a line such as "scale (0..8, 0 as large as fits): How large the window opens...".
        // The part about 0 is left out for rows with no zero text.
        comment += std::string("\n") + r.key + " (" + setting_range(r) + (*r.zero ? std::string(", 0 ") + r.zero : "") +
                   "): " + r.help;
    }
    return toml_text(t, comment);
}

settings load_settings(Store &store)
{
    settings s;
    std::string text, why;
    switch (store.read(SETTINGS_NAME, text, why)) {
    // No stored text is the ordinary first run, so it passes without a warning.
    case Store::got::none: return s;
    case Store::got::unreadable:
        say("vorn: the settings cannot be read: %s; the defaults are taken\n", why.c_str());
        return s;
    case Store::got::text: break;
    }
    std::string warning;
    // On false, s still holds the values that were right; only the wrong ones are defaults, unless
    // the text did not parse at all.
    if (!settings_from_text(text, s, warning))
        say("vorn: %s: %s; the defaults are taken\n", store.where(SETTINGS_NAME).c_str(), warning.c_str());
    return s;
}

settings changed_settings(const settings &now, const settings &before, const settings &after)
{
    settings s = now;
    // With volume 80 before and 50 after, and a stored music_volume of 30 that this game never
    // touched, the result has volume 50 and music_volume 30.
    for (const setting_row &r : setting_rows())
        if (setting_value(r, before) != setting_value(r, after))
            set_setting(r, s, setting_value(r, after));
    return s;
}

bool save_settings(Store &store, const settings &before, const settings &after)
{
    // Called by the store's update between its read and its write; returning false stops the
    // write, so the stored text stays.
    auto merge = [&](Store::got now, const std::string &text, std::string &out, std::string &why) {
        settings stored, back;
        std::string ignored;
        // Complaints about the old text are dropped here. Its good values are kept, and with no
        // text at all stored stays at the defaults.
        if (now == Store::got::text)
            settings_from_text(text, stored, ignored);
        stored = changed_settings(stored, before, after);
        out = settings_text(stored);
        if (settings_from_text(out, back, why) && back == stored)
            return true;
        // The reason from settings_from_text is added in brackets only when there is one; text
        // that reads well but gives other values may have none.
        why = "the settings would not read back as written" + (why.empty() ? "" : " (" + why + ")");
        return false;
    };
    std::string why;
    if (store.update(SETTINGS_NAME, merge, why))
        return true;
    say("vorn: the settings are not kept: %s\n", why.c_str());
    return false;
}

}
