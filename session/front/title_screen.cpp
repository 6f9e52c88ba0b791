/*
 * Draws the title's list with the details of the chosen battle, and turns input into where the
 * front end goes next. Two numberings meet here: items, which can be chosen (the battles, then the
 * fixed rows after them), and lines, the battles with a heading put in before the player's own.
 * `selected` is an item and `top` a line, and move_to keeps the two in step. row_of takes an item
 * to its row on the screen and item_at searches it for the way back, so drawing and clicks share
 * one layout. world.maps must hold a summary for each battle, in the same order.
 */
#include "session/front/title_screen.h"

#include "session/draw/font.h"
#include "session/campaign/judge.h"
#include "session/front/look.h"

#include "game/vorn.h"

#include <algorithm>

namespace session {

using namespace look;

std::vector<int> TitleScreen::battle_lines() const
{
    std::vector<int> lines;
    bool told = false;
    for (int i = 0; i < static_cast<int>(world.ladder.size()); i++) {
        if (world.ladder[static_cast<size_t>(i)].yours && !told) {
            lines.push_back(YOURS);
            told = true;
        }
        lines.push_back(i);
    }
    return lines;
}

// A battle that is not in the list gives the number of lines, one past the last.
int TitleScreen::line_of(int battle) const
{
    std::vector<int> lines = battle_lines();
    return static_cast<int>(std::find(lines.begin(), lines.end(), battle) - lines.begin());
}

// The 3 are Random battle, Settings and Quit; the replays' row counts only when it is listed.
int TitleScreen::items() const { return static_cast<int>(world.ladder.size()) + (replays_listed ? 1 : 0) + 3; }

// Which of the rows after the battles item i is: 0 Random battle, 1 Watch
// a replay, 2 Settings, 3 Quit.
int TitleScreen::after_battles(int i) const
{
    // Without the replays' row, whatever follows Random battle moves up one number to keep its
    // meaning: with 5 battles, item 6 has k = 1 and gives 2, Settings.
    int k = i - static_cast<int>(world.ladder.size());
    return !replays_listed && k >= 1 ? k + 1 : k;
}

// The rows the battles have: the list's, less those of the rows after them.
int TitleScreen::battle_rows() const
{
    int n = static_cast<int>(world.ladder.size());
    int lines = static_cast<int>(battle_lines().size());
    // items() - n is the 3 or 4 rows after the battles. They get their room first, and the battles
    // share what is left of MAX_ROWS, with one row at the least.
    return std::max(1, std::min(lines, MAX_ROWS - (items() - n)));
}

// The row of the list that item i is shown on; -1 when it is not shown.
int TitleScreen::row_of(int i) const
{
    int n = static_cast<int>(world.ladder.size());
    int lines = static_cast<int>(battle_lines().size());
    // The rows after the battles follow directly on the last line shown, so they have a row
    // however the list is scrolled. With 12 lines, `top` at 4 and 8 rows for battles, item n is on
    // row 8.
    if (i >= n)
        return std::min(lines - top, battle_rows()) + i - n;
    int line = line_of(i);
    return line >= top && line < top + battle_rows() ? line - top : -1;
}

int TitleScreen::item_at(int x, int y) const
{
    int hx = hot_x(x), hy = hot_y(y);
    if (hx < LIST_X - 4 || hx >= LIST_X + LIST_W || hy < LIST_TOP)
        return -1;
    // The heading is no item, so a click on its row finds nothing and gives -1, like one below the
    // last row.
    int row = (hy - LIST_TOP) / ROW_H;
    for (int i = 0; i < items(); i++)
        if (row_of(i) == row)
            return i;
    return -1;
}

void TitleScreen::draw(canvas &c) const
{
    draw_picture(c);
    draw_list(c);
    draw_chosen(c);
    // On a battle: the level it is played at, and how to change it.
    if (selected < static_cast<int>(world.ladder.size()) && world.message.empty())
        c.text_centred(
            VIEW_X + VIEW_W / 2, HINT_Y,
            std::string(level_title(world.chosen ? world.chosen->level : NORMAL_LEVEL)) + " level (Left, Right)", DARK);
    else
        c.text_centred(VIEW_X + VIEW_W / 2, HINT_Y, "Arrows, Enter or a click - Esc quits", DARK);
}

// A picture of a battle: a strip of the first battle's ground with the two
// sides facing each other.
void TitleScreen::draw_picture(canvas &c) const
{
    const artwork &art = world.art;
    // front() needs at least one map in the list.
    const map_summary &first = world.maps.front();
    // Three rows of 20-pixel tiles are 60 high, which is where the line under the picture goes.
    if (first.common_tile < static_cast<int>(art.tiles.size()))
        for (int row = 0; row < 3; row++)
            for (int col = 0; col < 11; col++)
                c.bitmap(VIEW_X + col * 20, VIEW_Y + row * 20, art.tiles[first.common_tile], art.colours, false);
    // common_object counts from 1, so it is one less as an index, and 0 draws no objects.
    if (first.common_object > 0 && first.common_object - 1 < static_cast<int>(art.objects.size()))
        for (auto [col, row] : {std::pair{0, 0}, {10, 2}, {0, 2}, {6, 0}})
            c.bitmap(VIEW_X + col * 20, VIEW_Y + row * 20, art.objects[first.common_object - 1], art.colours, true);
    struct figure {
        int col, row, type, dir;
    };
    // Column, row, unit type and direction: the side on the left, columns 1 to 3, is drawn with
    // direction 6 and the one on the right, columns 7 to 9, with 2. A unit without a picture is
    // left out.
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
    c.fill(VIEW_X, VIEW_Y + 60, VIEW_W, 1, nearest_colour(art, 0x707070));
}

void TitleScreen::draw_list(canvas &c) const
{
    const artwork &art = world.art;
    const int n = static_cast<int>(world.ladder.size());
    std::vector<int> lines = battle_lines();
    // The headings need a pass of their own, since the loop over the items below does not meet
    // them.
    for (int line = top; line < top + battle_rows() && line < static_cast<int>(lines.size()); line++)
        if (lines[static_cast<size_t>(line)] == YOURS) {
            int y = LIST_TOP + (line - top) * ROW_H;
            c.text(LIST_X, y, "Your battles", nearest_colour(art, 0xFFD040));
            c.fill(LIST_X + 78, y + 3, LIST_W - 84, 1, nearest_colour(art, 0x505050));
        }
    for (int i = 0; i < items(); i++) {
        int r = row_of(i), y = LIST_TOP + r * ROW_H;
        if (r < 0)
            continue;
        bool on = i == selected;
        if (on)
            c.fill(LIST_X - 4, y - 2, LIST_W + 4, ROW_H, nearest_colour(art, 0x2C4C80));
        std::string label;
        std::uint32_t colour = on ? WHITE : GREY;
        int label_x = LIST_X;
        if (i < n) {
            // A small picture of its map, the armies' sizes and the best.
            const map_summary &m = world.maps[i];
            constexpr int ICON = 9;
            if (!m.thumbnail.empty()) {
                // Each of the 9 by 9 pixels takes one pixel of the thumbnail: px 8 reads column 8
                // * THUMBNAIL_SIDE / 9. The brackets round to a whole row before it is multiplied
                // by the side; without them the reading would start in the middle of a row.
                for (int py = 0; py < ICON; py++)
                    for (int px = 0; px < ICON; px++)
                        c.pixel(
                            LIST_X + px, y - 1 + py,
                            m.thumbnail[(py * THUMBNAIL_SIDE / ICON) * THUMBNAIL_SIDE + px * THUMBNAIL_SIDE / ICON]);
                c.frame(LIST_X - 1, y - 2, ICON + 2, ICON + 2, nearest_colour(art, 0x404040));
            }
            label_x = LIST_X + ICON + 5;
            label = cut_text(world.ladder[i].name, 14);
            if (m.readable) {
                std::string sizes = std::to_string(m.player) + " v " + std::to_string(m.computer);
                c.text(LIST_X + 146 - text_width(sizes, 1), y, sizes, on ? GREY : DARK);
            }
            // The medals it offers at the level chosen, those won in gold.
            battle_best best = world.best(i);
            std::vector<medal_shown> medals = medals_shown(world.ladder[static_cast<size_t>(i)].def, best.medals);
            // The medals end four pixels inside the list's edge, so the more there are, the
            // further left they start.
            int mx = LIST_X + LIST_W - 4 - static_cast<int>(medals.size()) * GLYPH_ADVANCE;
            // In this loop `m` is a medal and hides the map summary of the same name.
            for (const medal_shown &m : medals) {
                c.text(mx, y, "*", m.earned ? nearest_colour(art, 0xFFD040) : on ? GREY : DARK);
                mx += GLYPH_ADVANCE;
            }
        } else {
            // In the order of after_battles' numbers; the texts in draw_chosen and the cases in
            // take() follow it too.
            static const char *const labels[] = {"Random battle", "Watch a replay", "Settings", "Quit"};
            label = labels[after_battles(i)];
            // A thin line parts the first row after the battles from them.
            if (i == n)
                c.fill(LIST_X - 4, y - 3, LIST_W + 4, 1, nearest_colour(art, 0x505050));
        }
        c.text(label_x, y, label, colour);
    }
    // Beside the list, where more battles lie above or below.
    constexpr int MARK_X = VIEW_X + VIEW_W - GLYPH_W;
    if (top > 0)
        c.text(MARK_X, LIST_TOP, "^", GREY);
    if (top + battle_rows() < n)
        c.text(MARK_X, LIST_TOP + (battle_rows() - 1) * ROW_H, "v", GREY);
}

// The chosen battle: its map where the mini-map is, its army where the
// panel is, its brief and the player's best under the list.
void TitleScreen::draw_chosen(canvas &c) const
{
    const artwork &art = world.art;
    const int n = static_cast<int>(world.ladder.size());
    // On a row after the battles, the map and the army stay those of the battle chosen last.
    int b = selected < n ? selected : last_battle;
    const map_summary &m = world.maps[b];
    if (!m.thumbnail.empty())
        c.pixels(vorn::MINIMAP_LEFT, vorn::MINIMAP_TOP, m.thumbnail.data(), THUMBNAIL_SIDE, THUMBNAIL_SIDE);
    // Units beyond the panel's cells are not shown, and one without a picture leaves its cell
    // empty, as the place comes from k.
    for (size_t k = 0; k < m.player_types.size() && k < static_cast<size_t>(vorn::PANEL_CELLS); k++)
        if (const bitmap20 *s = art.unit_frame(m.player_types[k], vorn::walk_frame(4, 0)))
            c.bitmap(vorn::cell_x(static_cast<int>(k)), vorn::cell_y(static_cast<int>(k)), *s, art.colours, true);

    int y = DETAIL_TOP;
    if (!world.message.empty()) {
        // A message takes the place of the brief and the record, and its lines stop short of the
        // hint.
        for (const std::string &l : wrap_text(world.message, 36))
            if (y < HINT_Y - 10) {
                c.text(LIST_X - 2, y, l, nearest_colour(art, 0xE8403C));
                y += 10;
            }
    } else if (selected < n) {
        std::vector<std::string> brief = wrap_text(world.ladder[selected].brief, 36);
        // Three lines of the brief at most. The third ends in "..." only when more follow, and is
        // cut again because the dots may make it too long.
        for (size_t k = 0; k < brief.size() && k < 3; k++, y += 10)
            c.text(LIST_X - 2, y, k == 2 && brief.size() > 3 ? cut_text(brief[k] + "...", 36) : brief[k], GREY);
        // Three lines of 10 and the gap of 2 make 32, so the figures stand at the same height
        // under a shorter brief. The second limit leaves room above the hint for both their lines,
        // the lower one 11 further down.
        y = std::max(y + 2, DETAIL_TOP + 32);
        y = std::min(y, HINT_Y - 24);
        if (m.readable)
            c.text(LIST_X - 2, y,
                   "Yours " + std::to_string(m.player) + ", the computer's " + std::to_string(m.computer), WHITE);
        battle_best best = world.best(selected);
        // Without a win, all the battles played are told as lost.
        std::string line = best.wins ? "Won " + std::to_string(best.wins) + " of " + std::to_string(best.played) +
                                           ", fastest " + battle_length(best.fastest_win) + ", " +
                                           std::to_string(best.most_left) + " left"
                           : best.played ? "Not won yet: " + std::to_string(best.played) + " lost"
                                         : "Not played yet";
        c.text(LIST_X - 2, y + 11, cut_text(line, 36), best.wins ? nearest_colour(art, 0xFFD040) : GREY);
    } else {
        static const char *const what_is[] = {
            "A battle made for you from a code: a new one, or the code of one that someone played.",
            "The battles you played, as they went, the newest first.",
            "The window, the pointer, the sound, the assist and the replays.", "Leaves the game."};
        const char *what = what_is[after_battles(selected)];
        for (const std::string &l : wrap_text(what, 36)) {
            c.text(LIST_X - 2, y, l, GREY);
            y += 10;
        }
    }
}

void TitleScreen::move_to(int i)
{
    // The choice stops at the first and the last item. The rows after the battles are on the
    // screen at any scroll, so choosing one changes neither `top` nor last_battle.
    selected = std::clamp(i, 0, items() - 1);
    if (selected >= static_cast<int>(world.ladder.size()))
        return;
    last_battle = selected;
    int line = line_of(selected);
    // The heading of the player's own shows with the first of them.
    if (line > 0 && battle_lines()[static_cast<size_t>(line - 1)] == YOURS)
        line--;
    if (line < top)
        top = line;
    if (line_of(selected) >= top + battle_rows())
        top = line_of(selected) - battle_rows() + 1;
}

void TitleScreen::choose_battle(int index) { move_to(index); }

// Starts on the first battle not yet won at the level chosen, or on the first of all when each has
// a win. The pointer is then held to be at rest until event() sees it move, so that one lying over
// the list does not take the choice away.
void TitleScreen::launch()
{
    int n = static_cast<int>(world.ladder.size()), first = 0;
    while (first < n && world.best(first).wins > 0)
        first++;
    move_to(first < n ? first : 0);
    pointer_still = true;
    pointer_seen = false;
}

// The item chosen is taken: a battle played, or another screen.
go TitleScreen::take() const
{
    // A battle is not played from here: its briefing comes first.
    if (selected < static_cast<int>(world.ladder.size()))
        return go::briefing_of(selected);
    switch (after_battles(selected)) {
    case 0: return go::screen(screen_id::random);
    case 1: return go::screen(screen_id::replays);
    case 2: return go::screen(screen_id::settings);
    default: return {go::quit};
    }
}

go TitleScreen::event(const ui_event &e)
{
    bool taken = false;
    switch (e.kind) {
    case ui_event::pointer:
        // After launch() the first pointer event only notes the place, and more at the same place
        // are ignored. If 100,80 comes twice and then 101,80, the third ends the rest, and from
        // then on the pointer chooses what it is over.
        if (pointer_still && (!pointer_seen || (e.x == seen_x && e.y == seen_y))) {
            pointer_seen = true;
            seen_x = e.x;
            seen_y = e.y;
            break;
        }
        pointer_still = false;
        if (int i = item_at(e.x, e.y); i >= 0)
            move_to(i);
        break;
    case ui_event::button_down:
        if (int i = item_at(e.x, e.y); i >= 0) {
            move_to(i);
            taken = true;
        }
        break;
    case ui_event::key:
        switch (e.what) {
        case ui_key::up: move_to(selected - 1); break;
        case ui_key::down: move_to(selected + 1); break;
        case ui_key::home:
        case ui_key::page_up: move_to(0); break;
        case ui_key::end:
        case ui_key::page_down: move_to(items() - 1); break;
        case ui_key::enter:
        // A key held down does not take the item, so one still pressed from before does not start
        // anything.
        case ui_key::space: taken = !e.repeat; break;
        case ui_key::left:
        case ui_key::right:
            // The new level is left to the caller, and this returns before the message is cleared
            // below. On the rows after the battles the keys do nothing.
            if (selected < static_cast<int>(world.ladder.size()))
                return go::level_by(e.what == ui_key::left ? -1 : 1);
            break;
        case ui_key::esc:
            if (!e.repeat)
                return {go::quit};
            break;
        default: break;
        }
        break;
    default: break;
    }
    if (!taken)
        return {};
    // Cleared only when an item is taken, so a message stays to be read while the choice moves.
    world.message.clear();
    return take();
}

}
