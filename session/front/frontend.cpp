#include "session/front/frontend.h"

#include "session/draw/font.h"
#include "session/figures/stats_screen.h"
#include "session/run/outcome.h"
#include "session/run/run_battle.h"

#include "game/vorn.h"
#include "kit/host.h"

#include <algorithm>
#include <cstdio>

namespace session {

namespace {

// The game's screen, which the front end is drawn in: the map view's place
// holds its lists, the mini-map's the chosen battle's map, the status
// panel's its army.
constexpr int VIEW_X = 88, VIEW_Y = 10, VIEW_W = 220, VIEW_H = 220;
constexpr int LIST_X = 94, LIST_W = 208, LIST_TOP = 75, ROW_H = 11, MAX_ROWS = 8;
constexpr int DETAIL_TOP = 166, HINT_Y = VIEW_Y + VIEW_H - 11;
constexpr int SETTINGS_TOP = 48, SETTING_H = 14;
constexpr int REPLAYS_TOP = 40, REPLAY_ROWS = 13;
// Presses in the banner's first half second were meant for the battle.
constexpr int BANNER_GRACE = 30;

constexpr std::uint32_t WHITE = 0xFFF0F0F0u, GREY = 0xFFA0A0A0u, DARK = 0xFF606060u;

const char *row_name(setting_row r)
{
    switch (r) {
    case setting_row::scale: return "The window";
    case setting_row::full_screen: return "Full screen";
    case setting_row::keep_pointer: return "Pointer kept in the window";
    case setting_row::volume: return "Sound volume";
    case setting_row::assist: return "The assist";
    case setting_row::record: return "Record every battle";
    }
    return "";
}

const char *row_help(setting_row r)
{
    switch (r) {
    case setting_row::scale: return "How large the window opens: as large as fits, or 1 to 8 times 320 x 240.";
    case setting_row::full_screen: return "The game fills the screen (Alt+Enter switches it too).";
    case setting_row::keep_pointer: return "During a battle the pointer cannot leave the window, so the edges scroll.";
    case setting_row::volume: return "How loud the battle's sounds are, 0 to 100.";
    case setting_row::assist:
        return "A box dragged selects, a group is kept and picked with the digits, a double-click selects a "
               "unit's kind.";
    case setting_row::record: return "Every battle is kept in the replay folder, to watch again.";
    }
    return "";
}

// The palette colour nearest to an RGB, for the front end's own colours.
std::uint32_t near(const artwork &art, std::uint32_t rgb)
{
    return art.have_palette ? art.colours.nearest(rgb) : 0xFF000000u | rgb;
}

}

std::vector<setting_row> FrontHost::setting_rows() const
{
    return {setting_row::scale,  setting_row::full_screen, setting_row::keep_pointer,
            setting_row::volume, setting_row::assist,      setting_row::record};
}

std::vector<banner_choice> end_choices(bool has_next, bool has_stats)
{
    std::vector<banner_choice> c;
    c.push_back({"Again (R)", 'r', "again"});
    if (has_next)
        c.push_back({"Next (N)", 'n', "next"});
    c.push_back({"Menu (Esc)", 'm', "menu"});
    if (has_stats)
        c.push_back({"Statistics (S)", 's', "stats"});
    return c;
}

banner end_banner(const battle_outcome &o, ending how)
{
    banner b;
    bool won = o.winner > 0;
    b.title = how == ending::wiped_out ? (won ? "Victory" : "Defeat") : "Battle left";
    b.title_colour = how == ending::wiped_out ? (won ? 0xFFD040u : 0xE8403Cu) : 0xC0C0C0u;
    b.lines = {
        "Your units: " + std::to_string(o.left.player) + " of " + std::to_string(o.start.player) + " left",
        "The computer's: " + std::to_string(o.left.computer) + " of " + std::to_string(o.start.computer) + " left",
        "The battle lasted " + battle_length(o.passes),
    };
    return b;
}

FrontEnd::FrontEnd(Driver &d, Device &dev, FrontHost &h, BattleFront &bf, settings &s, Store &ss, Store &ps)
    : driver(d), device(dev), host(h), battle(bf), chosen(s), settings_store(ss), progress_store(ps)
{
    driver.watch(this);
    art.load();
    std::vector<std::string> warnings;
    ladder = battle_ladder(warnings);
    for (const std::string &w : warnings)
        std::fprintf(stderr, "vorn: %s\n", w.c_str());
    for (const battle_entry &b : ladder)
        maps.push_back(summarise_map(b.file, art));
    rows = host.setting_rows();
    progress = load_progress(progress_store);
}

void FrontEnd::first_seed(unsigned int s)
{
    seed_given = true;
    seed = s;
}

void FrontEnd::ended(const battle_outcome &, ending)
{
    last_picture.resize(PICTURE_PIXELS);
    kit::visible_picture(last_picture.data(), kit::pixel_order::argb);
}

void FrontEnd::frame(const picture &p)
{
    device.show(p.data());
    device.wait_frame();
}

bool FrontEnd::take_events(std::vector<ui_event> &out)
{
    out = device.take_ui_events();
    bool open = true;
    for (const ui_event &e : out) {
        if (e.kind == ui_event::close)
            open = false;
        if (e.kind == ui_event::pointer || e.kind == ui_event::button_down || e.kind == ui_event::button_up) {
            pointer_x = e.x;
            pointer_y = e.y;
        }
    }
    return open;
}

// ---- Drawing ----------------------------------------------------------------

void FrontEnd::draw_base(canvas &c) const
{
    if (art.have_palette && art.background.size() == static_cast<size_t>(PICTURE_PIXELS)) {
        for (int i = 0; i < PICTURE_PIXELS; i++)
            c.data()[i] = art.colours[art.background[i]];
    } else {
        c.fill(0, 0, PICTURE_W, PICTURE_H, near(art, 0x202028));
        c.fill(VIEW_X, VIEW_Y, VIEW_W, VIEW_H, 0xFF000000u);
    }
}

void FrontEnd::draw_pointer(canvas &c) const
{
    if (art.misc.empty())
        return;
    // The game's own pointer: the top-left 8 x 8 of its picture, kept on
    // the screen.
    c.bitmap(std::min(pointer_x, vorn::SCROLL_RIGHT), std::min(pointer_y, vorn::SCROLL_BOTTOM), art.misc[0],
             art.colours, true, vorn::POINTER_SIZE, vorn::POINTER_SIZE);
}

int FrontEnd::title_items() const
{
    return static_cast<int>(ladder.size()) + (host.has_replays() ? 1 : 0) + 1 + (host.can_quit() ? 1 : 0);
}

int FrontEnd::item_at(int x, int y) const
{
    int hx = x + vorn::HOT_SPOT, hy = y + vorn::HOT_SPOT;
    if (hx < LIST_X - 4 || hx >= LIST_X + LIST_W || hy < LIST_TOP)
        return -1;
    int row = (hy - LIST_TOP) / ROW_H;
    int shown = std::min(title_items() - top, MAX_ROWS);
    return row < shown ? top + row : -1;
}

void FrontEnd::draw_title(canvas &c) const
{
    const int n = static_cast<int>(ladder.size());
    // A picture of a battle: a strip of the first battle's ground with the
    // two sides facing each other.
    const map_summary &first = maps.front();
    if (first.common_tile < static_cast<int>(art.tiles.size()))
        for (int row = 0; row < 3; row++)
            for (int col = 0; col < 11; col++)
                c.bitmap(VIEW_X + col * 20, VIEW_Y + row * 20, art.tiles[first.common_tile], art.colours, false);
    if (first.common_object > 0 && first.common_object - 1 < static_cast<int>(art.objects.size()))
        for (auto [col, row] : {std::pair{0, 0}, {10, 2}, {0, 2}, {6, 0}})
            c.bitmap(VIEW_X + col * 20, VIEW_Y + row * 20, art.objects[first.common_object - 1], art.colours, true);
    struct figure {
        int col, row, type, dir;
    };
    for (const figure &f : {figure{1, 1, 4, 6},
                            {2, 0, 2, 6},
                            {3, 1, 0, 6},
                            {2, 2, 0, 6},
                            {7, 1, 1, 2},
                            {8, 0, 3, 2},
                            {8, 2, 1, 2},
                            {9, 1, 5, 2}})
        if (const bitmap20 *b = art.unit_frame(f.type, vorn::walk_frame(f.dir, 0)))
            c.bitmap(VIEW_X + f.col * 20, VIEW_Y + f.row * 20, *b, art.colours, true);
    c.fill(VIEW_X, VIEW_Y + 60, VIEW_W, 1, near(art, 0x707070));

    // The list.
    int shown = std::min(title_items() - top, MAX_ROWS);
    for (int r = 0; r < shown; r++) {
        int i = top + r, y = LIST_TOP + r * ROW_H;
        bool on = i == selected;
        if (on)
            c.fill(LIST_X - 4, y - 2, LIST_W + 4, ROW_H, near(art, 0x2C4C80));
        std::string label;
        std::uint32_t colour = on ? WHITE : GREY;
        int label_x = LIST_X;
        if (i < n) {
            // A small picture of its map, the armies' sizes and the best.
            const map_summary &m = maps[i];
            constexpr int ICON = 9;
            if (!m.thumbnail.empty()) {
                for (int py = 0; py < ICON; py++)
                    for (int px = 0; px < ICON; px++)
                        c.pixel(
                            LIST_X + px, y - 1 + py,
                            m.thumbnail[(py * THUMBNAIL_SIDE / ICON) * THUMBNAIL_SIDE + px * THUMBNAIL_SIDE / ICON]);
                c.frame(LIST_X - 1, y - 2, ICON + 2, ICON + 2, near(art, 0x404040));
            }
            label_x = LIST_X + ICON + 5;
            label = cut_text(ladder[i].name, 14);
            if (m.readable) {
                std::string sizes = std::to_string(m.player) + " v " + std::to_string(m.computer);
                c.text(LIST_X + 146 - text_width(sizes, 1), y, sizes, on ? GREY : DARK);
            }
            battle_best best = progress.of(ladder[i].file);
            if (best.wins) {
                std::string w = "won " + battle_length(best.fastest_win);
                c.text(LIST_X + LIST_W - 4 - text_width(w, 1), y, w, near(art, 0xFFD040));
            } else if (best.played) {
                c.text(LIST_X + LIST_W - 4 - text_width("lost", 1), y, "lost", DARK);
            }
        } else {
            int k = i - n;
            if (!host.has_replays())
                k++;
            label = k == 0 ? "Watch a replay" : k == 1 ? "Settings" : "Quit";
            if (i == n)
                c.fill(LIST_X - 4, y - 3, LIST_W + 4, 1, near(art, 0x505050));
        }
        c.text(label_x, y, label, colour);
    }
    if (top > 0)
        c.text(LIST_X + LIST_W - 10, LIST_TOP - 10, "^", GREY);
    if (top + MAX_ROWS < title_items())
        c.text(LIST_X + LIST_W - 10, LIST_TOP + MAX_ROWS * ROW_H - 2, "v", GREY);

    // The chosen battle: its map where the mini-map is, its army where the
    // panel is, its brief and the player's best under the list.
    int b = selected < n ? selected : last_battle;
    const map_summary &m = maps[b];
    if (!m.thumbnail.empty())
        c.pixels(vorn::MINIMAP_LEFT, vorn::MINIMAP_TOP, m.thumbnail.data(), THUMBNAIL_SIDE, THUMBNAIL_SIDE);
    for (size_t k = 0; k < m.player_types.size() && k < static_cast<size_t>(vorn::PANEL_CELLS); k++)
        if (const bitmap20 *s = art.unit_frame(m.player_types[k], vorn::walk_frame(4, 0)))
            c.bitmap(vorn::cell_x(static_cast<int>(k)), vorn::cell_y(static_cast<int>(k)), *s, art.colours, true);

    int y = DETAIL_TOP;
    if (!message.empty()) {
        for (const std::string &l : wrap_text(message, 36))
            if (y < HINT_Y - 10) {
                c.text(LIST_X - 2, y, l, near(art, 0xE8403C));
                y += 10;
            }
    } else if (selected < n) {
        std::vector<std::string> brief = wrap_text(ladder[selected].brief, 36);
        for (size_t k = 0; k < brief.size() && k < 3; k++, y += 10)
            c.text(LIST_X - 2, y, k == 2 && brief.size() > 3 ? cut_text(brief[k] + "...", 36) : brief[k], GREY);
        y = std::max(y + 2, DETAIL_TOP + 32);
        y = std::min(y, HINT_Y - 24);
        if (m.readable)
            c.text(LIST_X - 2, y,
                   "Yours " + std::to_string(m.player) + ", the computer's " + std::to_string(m.computer), WHITE);
        battle_best best = progress.of(ladder[selected].file);
        std::string line = best.wins ? "Won " + std::to_string(best.wins) + " of " + std::to_string(best.played) +
                                           ", fastest " + battle_length(best.fastest_win) + ", " +
                                           std::to_string(best.most_left) + " left"
                           : best.played ? "Not won yet: " + std::to_string(best.played) + " lost"
                                         : "Not played yet";
        c.text(LIST_X - 2, y + 11, cut_text(line, 36), best.wins ? near(art, 0xFFD040) : GREY);
    } else {
        int k = selected - n + (host.has_replays() ? 0 : 1);
        const char *what = k == 0   ? "The battles you played, as they went, the newest first."
                           : k == 1 ? "The window, the pointer, the sound, the assist and the replays."
                                    : "Leaves the game.";
        for (const std::string &l : wrap_text(what, 36)) {
            c.text(LIST_X - 2, y, l, GREY);
            y += 10;
        }
    }
    c.text_centred(VIEW_X + VIEW_W / 2, HINT_Y,
                   host.can_quit() ? "Arrows, Enter or a click - Esc quits" : "Arrows, Enter or a click", DARK);
}

std::string FrontEnd::setting_value(setting_row r) const
{
    auto on = [](bool v) { return std::string(v ? "on" : "off"); };
    switch (r) {
    case setting_row::scale: return chosen.scale == 0 ? "as large as fits" : std::to_string(chosen.scale) + " times";
    case setting_row::full_screen: return on(chosen.full_screen);
    case setting_row::keep_pointer: return on(chosen.keep_pointer);
    case setting_row::volume: return std::to_string(chosen.volume);
    case setting_row::assist: return on(chosen.assist);
    case setting_row::record: return on(chosen.record_replays);
    }
    return "";
}

void FrontEnd::draw_settings(canvas &c) const
{
    c.text_centred(VIEW_X + VIEW_W / 2, VIEW_Y + 10, "Settings", WHITE, 2);
    int count = static_cast<int>(rows.size());
    for (int i = 0; i <= count; i++) {
        int y = SETTINGS_TOP + i * SETTING_H;
        bool on = i == setting_selected;
        if (on)
            c.fill(LIST_X - 4, y - 3, LIST_W + 4, SETTING_H - 1, near(art, 0x2C4C80));
        if (i == count) {
            c.text(LIST_X, y, "Back", on ? WHITE : GREY);
            continue;
        }
        c.text(LIST_X, y, row_name(rows[i]), on ? WHITE : GREY);
        std::string v = setting_value(rows[i]);
        if (on)
            v = "< " + v + " >";
        c.text(LIST_X + LIST_W - 4 - text_width(v, 1), y, v, on ? near(art, 0xFFD040) : GREY);
    }
    int y = SETTINGS_TOP + (count + 1) * SETTING_H + 8;
    if (setting_selected < count)
        for (const std::string &l : wrap_text(row_help(rows[setting_selected]), 36)) {
            c.text(LIST_X - 2, y, l, GREY);
            y += 10;
        }
    if (!message.empty())
        c.text(LIST_X - 2, HINT_Y - 12, cut_text(message, 36), near(art, 0xE8403C));
    c.text_centred(VIEW_X + VIEW_W / 2, HINT_Y, "Left, Right change - Esc goes back", DARK);
}

void FrontEnd::draw_replays(canvas &c) const
{
    c.text_centred(VIEW_X + VIEW_W / 2, VIEW_Y + 6, "Watch a replay", WHITE, 2);
    if (replay_list.empty()) {
        int y = REPLAYS_TOP + 10;
        for (const std::string &l : wrap_text("No replays yet: every battle you play is kept here.", 34)) {
            c.text(LIST_X, y, l, GREY);
            y += 10;
        }
    }
    int first = std::max(0, replay_selected - REPLAY_ROWS + 1);
    for (int r = 0; r < REPLAY_ROWS && first + r < static_cast<int>(replay_list.size()); r++) {
        const replay_item &it = replay_list[first + r];
        int y = REPLAYS_TOP + r * ROW_H;
        bool on = first + r == replay_selected;
        if (on)
            c.fill(LIST_X - 6, y - 2, LIST_W + 8, ROW_H, near(art, 0x2C4C80));
        std::uint32_t colour = on ? WHITE : GREY;
        c.text(LIST_X - 4, y, it.when.size() > 5 ? it.when.substr(5) : it.when, colour);
        c.text(LIST_X + 70, y, cut_text(it.battle.empty() ? "?" : it.battle, 11), colour);
        c.text(LIST_X + 142, y, cut_text(it.outcome, 7), it.outcome == "won" ? near(art, 0xFFD040) : colour);
        c.text(LIST_X + LIST_W - text_width(it.length, 1), y, it.length, colour);
    }
    if (!message.empty()) {
        int y = HINT_Y - 32;
        for (const std::string &l : wrap_text(message, 36))
            if (y < HINT_Y - 2) {
                c.text(LIST_X - 4, y, l, near(art, 0xE8403C));
                y += 10;
            }
    }
    c.text_centred(VIEW_X + VIEW_W / 2, HINT_Y, "Enter watches - Esc goes back", DARK);
}

// ---- What the player does ---------------------------------------------------

FrontEnd::step FrontEnd::title_event(const ui_event &e)
{
    int count = title_items();
    auto move_to = [&](int i) {
        selected = std::clamp(i, 0, count - 1);
        if (selected < top)
            top = selected;
        if (selected >= top + MAX_ROWS)
            top = selected - MAX_ROWS + 1;
        if (selected < static_cast<int>(ladder.size()))
            last_battle = selected;
    };
    switch (e.kind) {
    case ui_event::pointer: {
        int i = item_at(e.x, e.y);
        if (i >= 0)
            move_to(i);
        return step::stay;
    }
    case ui_event::button_down: {
        int i = item_at(e.x, e.y);
        if (i < 0)
            return step::stay;
        move_to(i);
        return step::play;
    }
    case ui_event::key:
        switch (e.what) {
        case ui_key::up: move_to(selected - 1); break;
        case ui_key::down: move_to(selected + 1); break;
        case ui_key::home:
        case ui_key::page_up: move_to(0); break;
        case ui_key::end:
        case ui_key::page_down: move_to(count - 1); break;
        case ui_key::enter:
        case ui_key::space: return e.repeat ? step::stay : step::play;
        case ui_key::esc: return host.can_quit() && !e.repeat ? step::quit : step::stay;
        default: break;
        }
        return step::stay;
    default: return step::stay;
    }
}

void FrontEnd::change_setting(setting_row r, int by)
{
    settings s = chosen;
    switch (r) {
    case setting_row::scale: s.scale = (s.scale + by + settings::MAX_SCALE + 1) % (settings::MAX_SCALE + 1); break;
    case setting_row::full_screen: s.full_screen = !s.full_screen; break;
    case setting_row::keep_pointer: s.keep_pointer = !s.keep_pointer; break;
    case setting_row::volume: s.volume = std::clamp(s.volume + 10 * by, 0, 100); break;
    case setting_row::assist: s.assist = !s.assist; break;
    case setting_row::record: s.record_replays = !s.record_replays; break;
    }
    if (s == chosen)
        return;
    chosen = s;
    message = save_settings(settings_store, chosen) ? "" : "The settings cannot be kept (see the terminal).";
    battle.settings_changed(chosen);
    host.settings_changed(chosen);
}

void FrontEnd::settings_event(const ui_event &e)
{
    int count = static_cast<int>(rows.size());
    auto row_at = [&](int x, int y) {
        int hx = x + vorn::HOT_SPOT, hy = y + vorn::HOT_SPOT;
        if (hx < LIST_X - 4 || hx >= LIST_X + LIST_W || hy < SETTINGS_TOP - 3)
            return -1;
        int i = (hy - SETTINGS_TOP + 3) / SETTING_H;
        return i <= count ? i : -1;
    };
    switch (e.kind) {
    case ui_event::pointer:
        if (int i = row_at(e.x, e.y); i >= 0)
            setting_selected = i;
        break;
    case ui_event::button_down:
        if (int i = row_at(e.x, e.y); i >= 0) {
            setting_selected = i;
            if (i == count)
                on = screen::title;
            else
                change_setting(rows[i], e.button == 2 ? -1 : 1);
        }
        break;
    case ui_event::key:
        switch (e.what) {
        case ui_key::up: setting_selected = std::max(0, setting_selected - 1); break;
        case ui_key::down: setting_selected = std::min(count, setting_selected + 1); break;
        case ui_key::left:
        case ui_key::right:
            if (setting_selected < count)
                change_setting(rows[setting_selected], e.what == ui_key::left ? -1 : 1);
            break;
        case ui_key::enter:
        case ui_key::space:
            if (e.repeat)
                break;
            if (setting_selected == count)
                on = screen::title;
            else
                change_setting(rows[setting_selected], 1);
            break;
        case ui_key::esc:
            if (!e.repeat)
                on = screen::title;
            break;
        default: break;
        }
        break;
    default: break;
    }
}

void FrontEnd::replays_event(const ui_event &e)
{
    int count = static_cast<int>(replay_list.size());
    int first = std::max(0, replay_selected - REPLAY_ROWS + 1);
    auto row_at = [&](int x, int y) {
        int hx = x + vorn::HOT_SPOT, hy = y + vorn::HOT_SPOT;
        if (hx < LIST_X - 6 || hx >= LIST_X + LIST_W + 2 || hy < REPLAYS_TOP - 2)
            return -1;
        int i = first + (hy - REPLAYS_TOP + 2) / ROW_H;
        return i < count && i < first + REPLAY_ROWS ? i : -1;
    };
    bool watch = false;
    switch (e.kind) {
    case ui_event::pointer:
        if (int i = row_at(e.x, e.y); i >= 0)
            replay_selected = i;
        break;
    case ui_event::button_down:
        if (int i = row_at(e.x, e.y); i >= 0) {
            replay_selected = i;
            watch = true;
        }
        break;
    case ui_event::key:
        switch (e.what) {
        case ui_key::up: replay_selected = std::max(0, replay_selected - 1); break;
        case ui_key::down: replay_selected = std::max(0, std::min(count - 1, replay_selected + 1)); break;
        case ui_key::enter:
        case ui_key::space: watch = !e.repeat; break;
        case ui_key::esc:
            if (!e.repeat)
                on = screen::title;
            break;
        default: break;
        }
        break;
    default: break;
    }
    if (watch && replay_selected < count) {
        std::string why;
        device.screen_shown("replay");
        if (!host.watch(replay_list[replay_selected], ladder, why))
            message = why;
        else
            message.clear();
        device.screen_shown("replays");
    }
}

// ---- The flow ---------------------------------------------------------------

int FrontEnd::run()
{
    if (!art.have_palette || ladder.empty()) {
        // Nothing to draw with: the battle stops with the game's message.
        map_file = ladder.empty() ? vorn::format::MAP_FILE : ladder.front().file;
        vorn::mapfilename = map_file.c_str();
        return run_battle(driver, seed_or_clock(seed_given, seed));
    }
    const char *shown_now = "";
    for (;;) {
        const char *name = on == screen::title ? "title" : on == screen::settings ? "settings" : "replays";
        if (name != shown_now) {
            device.screen_shown(name);
            shown_now = name;
        }
        if (replay_waiting()) {
            watch_handed();
            shown_now = "";
            continue;
        }
        picture p = blank_picture();
        canvas c(p.data());
        draw_base(c);
        switch (on) {
        case screen::title: draw_title(c); break;
        case screen::settings: draw_settings(c); break;
        case screen::replays: draw_replays(c); break;
        }
        draw_pointer(c);
        frame(p);
        std::vector<ui_event> events;
        if (!take_events(events))
            return 0;
        for (const ui_event &e : events) {
            if (on == screen::settings) {
                settings_event(e);
                continue;
            }
            if (on == screen::replays) {
                replays_event(e);
                continue;
            }
            step s = title_event(e);
            if (s == step::stay)
                continue;
            if (s == step::quit)
                return 0;
            message.clear();
            int n = static_cast<int>(ladder.size());
            int k = selected - n + (host.has_replays() ? 0 : 1);
            if (selected < n) {
                if (play_from(selected) != 0)
                    return 0;
                shown_now = "";
                break;   // the events after the battle's start were the battle's
            } else if (k == 0) {
                replay_list = host.replays(ladder);
                replay_selected = 0;
                on = screen::replays;
            } else if (k == 1) {
                setting_selected = 0;
                on = screen::settings;
            } else {
                return 0;
            }
            if (on != screen::title)
                break;
        }
    }
}

int FrontEnd::play_from(int index)
{
    while (index >= 0) {
        if (!play_battle(index))
            return 1;
        const battle_outcome o = driver.outcome();
        ending how = driver.how_it_ended();
        if (how == ending::closed || device.closed())
            return 1;
        std::string best;
        if (how == ending::wiped_out) {
            bool better = progress.record(ladder[index].file, o);
            save_progress(progress_store, progress);
            battle_best b = progress.of(ladder[index].file);
            if (o.winner > 0)
                best = better && b.wins > 1 ? "Your best in this battle so far"
                                            : "Fastest win " + battle_length(b.fastest_win);
            else if (b.wins)
                best = "Your fastest win: " + battle_length(b.fastest_win);
        }
        int to = banner_after(index, o, how, best);
        if (to == -2)
            return 1;
        if (to == -1) {
            selected = last_battle = index;
            if (selected < top)
                top = selected;
            if (selected >= top + MAX_ROWS)
                top = selected - MAX_ROWS + 1;
            on = screen::title;
            return 0;
        }
        index = to;
    }
    return 0;
}

bool FrontEnd::play_battle(int index)
{
    const battle_entry &b = ladder[index];
    unsigned int s = seed_or_clock(seed_given && battles_played == 0, seed);
    // Each battle its own seed, also two begun within a second.
    if (battles_played > 0 && s == last_seed)
        s = last_seed + 1;
    last_seed = s;
    battles_played++;
    host.before_battle(b, s);
    device.screen_shown("battle");
    map_file = b.file;
    vorn::mapfilename = map_file.c_str();
    last_picture.clear();
    run_battle(driver, s);
    // The pointer is where the battle left it.
    pointer_x = MouseX;
    pointer_y = MouseY;
    // Each battle's count line is a line of its own.
    std::fputc('\n', stdout);
    std::fflush(stdout);
    host.after_battle(b, driver);
    return true;
}

int FrontEnd::banner_after(int index, const battle_outcome &o, ending how, const std::string &best)
{
    device.screen_shown("banner");
    bool has_next = index + 1 < static_cast<int>(ladder.size());
    banner b = end_banner(o, how);
    if (!best.empty())
        b.lines.push_back(best);
    b.choices = end_choices(has_next, stats != nullptr);
    auto index_of = [&](const char *id) {
        for (size_t i = 0; i < b.choices.size(); i++)
            if (b.choices[i].id == id)
                return static_cast<int>(i);
        return 0;
    };
    b.chosen = how != ending::wiped_out   ? index_of("menu")
               : o.winner > 0 && has_next ? index_of("next")
                                          : index_of("again");
    b.hint = "arrows, Enter or a click";
    // What a choice leads to: the battle to play, -1 the menu, -2 quit, or
    // (the statistics shown) the banner again.
    constexpr int AGAIN_BANNER = -3;
    bool back = false;
    auto take = [&](int i) {
        b.chosen = i;
        const std::string &id = b.choices[i].id;
        if (id != "stats")
            return id == "again" ? index : id == "next" ? index + 1 : -1;
        back = true;
        return show_statistics() ? AGAIN_BANNER : -2;
    };
    picture base = last_picture.size() == static_cast<size_t>(PICTURE_PIXELS) ? last_picture : blank_picture();
    for (int frames = 0;; frames++) {
        // A replay handed over is watched from the menu.
        if (replay_waiting())
            return -1;
        picture p = base;
        draw_banner(p.data(), b);
        canvas c(p.data());
        draw_pointer(c);
        frame(p);
        std::vector<ui_event> events;
        if (!take_events(events))
            return -2;
        std::vector<box> boxes = choice_boxes(b);
        auto choice_at = [&](int x, int y) {
            for (size_t i = 0; i < boxes.size(); i++)
                if (boxes[i].contains(x + vorn::HOT_SPOT, y + vorn::HOT_SPOT))
                    return static_cast<int>(i);
            return -1;
        };
        int to = AGAIN_BANNER;
        back = false;
        for (const ui_event &e : events) {
            if (e.kind == ui_event::pointer) {
                if (int i = choice_at(e.x, e.y); i >= 0)
                    b.chosen = i;
                continue;
            }
            if (frames < BANNER_GRACE || e.repeat)
                continue;
            if (e.kind == ui_event::button_down) {
                if (int i = choice_at(e.x, e.y); i >= 0)
                    to = take(i);
            } else if (e.kind == ui_event::key) {
                int count = static_cast<int>(b.choices.size());
                switch (e.what) {
                case ui_key::left:
                case ui_key::up: b.chosen = (b.chosen + count - 1) % count; break;
                case ui_key::right:
                case ui_key::down:
                case ui_key::tab: b.chosen = (b.chosen + 1) % count; break;
                case ui_key::enter:
                case ui_key::space: to = take(b.chosen); break;
                case ui_key::esc: to = -1; break;
                case ui_key::character:
                    for (int i = 0; i < count; i++)
                        if (b.choices[i].key == e.ch) {
                            to = take(i);
                            break;
                        }
                    break;
                default: break;
                }
            }
            if (to != AGAIN_BANNER)
                return to;
            if (back)
                break;   // the rest of the frame's events came before the statistics showed
        }
    }
}

bool FrontEnd::show_statistics()
{
    report_writer report;
    if (host.can_report())
        report = [this](const BattleStats &figures, std::string &said) { return host.write_report(figures, said); };
    bool open = session::show_statistics(device, *stats, report, [this] { return replay_waiting(); });
    // The pointer is where the player left it.
    pointer_x = MouseX;
    pointer_y = MouseY;
    device.screen_shown("banner");
    return open;
}

bool FrontEnd::replay_waiting()
{
    if (!handed)
        handed = host.replay_handed(handed_item);
    return handed;
}

void FrontEnd::watch_handed()
{
    handed = false;
    on = screen::title;
    std::string why;
    device.screen_shown("replay");
    message = host.watch(handed_item, ladder, why) ? "" : why;
}

}
