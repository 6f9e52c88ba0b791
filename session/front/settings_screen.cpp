/*
 * Lists the host's settings with Back after them, and passes each change to the store and then to
 * the listener. One numbering runs through it: item i is a setting while it is below rows.size(),
 * and Back when it equals it. line_of takes an item to its line on the screen and row_at finds the
 * item again from a line. Keys and pointer both choose through move_to, which moves `top`, the
 * first setting shown, so that the chosen one stays in sight.
 */
#include "session/front/settings_screen.h"

#include "session/draw/font.h"
#include "session/front/look.h"

#include <algorithm>

namespace session {

using namespace look;

namespace {

// The lines of the list, Back's among them; the help goes under them.
constexpr int SETTINGS_TOP = 48, SETTING_H = 14, LINES = 8;

}

// The settings that show at once: all of them, or as many as leave a line
// for Back.
int SettingsScreen::setting_rows_shown() const { return std::min(static_cast<int>(rows.size()), LINES - 1); }

// The line that row i (a setting, or Back after them) is on; -1 for a
// setting scrolled away.
int SettingsScreen::line_of(int i) const
{
    if (i == static_cast<int>(rows.size()))
        return setting_rows_shown();
    return i >= top && i < top + setting_rows_shown() ? i - top : -1;
}

void SettingsScreen::move_to(int i)
{
    // The choice stops at both ends and does not wrap. Back is on the screen at any scroll, so
    // choosing it leaves `top` alone.
    selected = std::clamp(i, 0, static_cast<int>(rows.size()));
    if (selected == static_cast<int>(rows.size()))
        return;
    if (selected < top)
        top = selected;
    // With 7 shown and `top` at 0, going to setting 7 makes `top` 1, and 1 to 7 show.
    if (selected >= top + setting_rows_shown())
        top = selected - setting_rows_shown() + 1;
}

void SettingsScreen::draw(canvas &c) const
{
    const artwork &art = world.art;
    c.text_centred(VIEW_X + VIEW_W / 2, VIEW_Y + 10, "Settings", WHITE, 2);
    int count = static_cast<int>(rows.size());
    for (int i = 0; i <= count; i++) {
        if (line_of(i) < 0)
            continue;
        int y = SETTINGS_TOP + line_of(i) * SETTING_H;
        bool on = i == selected;
        if (on)
            c.fill(LIST_X - 4, y - 3, LIST_W + 4, SETTING_H - 1, nearest_colour(art, 0x2C4C80));
        if (i == count) {
            c.text(LIST_X, y, "Back", on ? WHITE : GREY);
            continue;
        }
        c.text(LIST_X, y, rows[i]->label, on ? WHITE : GREY);
        std::string v = setting_shown(*rows[i], chosen);
        if (on)
            v = "< " + v + " >";
        c.text(LIST_X + LIST_W - 4 - text_width(v, 1), y, v, on ? nearest_colour(art, 0xFFD040) : GREY);
    }
    // Beside the list, where more settings lie above or below.
    constexpr int MARK_X = VIEW_X + VIEW_W - GLYPH_W;
    if (top > 0)
        c.text(MARK_X, SETTINGS_TOP, "^", GREY);
    if (top + setting_rows_shown() < count)
        c.text(MARK_X, SETTINGS_TOP + (setting_rows_shown() - 1) * SETTING_H, "v", GREY);
    // The 1 is for Back's line, so the help starts under it.
    int y = SETTINGS_TOP + (setting_rows_shown() + 1) * SETTING_H + 8;
    if (selected < count)
        for (const std::string &l : wrap_text(rows[selected]->help, 36)) {
            c.text(LIST_X - 2, y, l, GREY);
            y += 10;
        }
    if (!world.message.empty())
        c.text(LIST_X - 2, HINT_Y - 12, cut_text(world.message, 36), nearest_colour(art, 0xE8403C));
    c.text_centred(VIEW_X + VIEW_W / 2, HINT_Y, "Left, Right change - Esc goes back", DARK);
}

void SettingsScreen::change(const setting_row &r, int by)
{
    // The press works on a copy, so one that changes nothing writes nothing and leaves the message
    // as it was.
    settings s = chosen;
    press_setting(r, s, by);
    if (s == chosen)
        return;
    // The save is given the old values beside the new, so it has to come before `chosen` is
    // replaced. When it fails only the message differs: the new values still hold and the listener
    // still hears of them.
    world.message = save_settings(store, chosen, s) ? "" : "The settings cannot be kept (see the terminal).";
    chosen = s;
    changed(chosen);
}

int SettingsScreen::row_at(int x, int y) const
{
    int hx = hot_x(x), hy = hot_y(y);
    if (hx < LIST_X - 4 || hx >= LIST_X + LIST_W || hy < SETTINGS_TOP - 3)
        return -1;
    int line = (hy - SETTINGS_TOP + 3) / SETTING_H;
    for (int i = 0; i <= static_cast<int>(rows.size()); i++)
        if (line_of(i) == line)
            return i;
    return -1;
}

// The chosen row taken: Back goes to the title, a setting changes.
go SettingsScreen::take(int by)
{
    if (selected == static_cast<int>(rows.size()))
        return go::screen(screen_id::title);
    change(*rows[selected], by);
    return {};
}

go SettingsScreen::event(const ui_event &e)
{
    int count = static_cast<int>(rows.size());
    switch (e.kind) {
    case ui_event::pointer:
        if (int i = row_at(e.x, e.y); i >= 0)
            move_to(i);
        return {};
    case ui_event::button_down:
        if (int i = row_at(e.x, e.y); i >= 0) {
            move_to(i);
            // A click both chooses the row and presses it.
            return take(e.button == 2 ? -1 : 1);
        }
        return {};
    case ui_event::key:
        switch (e.what) {
        case ui_key::up: move_to(selected - 1); break;
        case ui_key::down: move_to(selected + 1); break;
        case ui_key::left:
        case ui_key::right:
            // Left and Right do nothing on Back; only Enter, Space or a click takes it.
            if (selected < count)
                change(*rows[selected], e.what == ui_key::left ? -1 : 1);
            break;
        case ui_key::enter:
        // A held Enter, Space or Esc counts once, while a held arrow goes on moving or changing.
        case ui_key::space: return e.repeat ? go{} : take(1);
        case ui_key::esc: return e.repeat ? go{} : go::screen(screen_id::title);
        default: break;
        }
        return {};
    default: return {};
    }
}

}
