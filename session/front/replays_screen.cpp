/*
 * Shows the replays fetched on entry, keeps one of them chosen and has the host play it. The list
 * is a snapshot that enter() replaces, and `selected` is an index into it. There is no scroll
 * position to keep: drawing and the pointer's hit test both work out the first visible row from
 * `selected`, so they agree on which replay lies where.
 */
#include "session/front/replays_screen.h"

#include "session/draw/font.h"
#include "session/front/look.h"

#include <algorithm>

namespace session {

using namespace look;

namespace {
constexpr int REPLAYS_TOP = 40, REPLAY_ROWS = 13;
}

void ReplaysScreen::enter()
{
    list = replays.replays(world.ladder);
    selected = 0;
}

// The list starts to scroll once the choice passes the last row: with 13 rows, choice 12 gives 0
// and choice 20 gives 8, so that 8 to 20 show with the chosen one at the bottom.
int ReplaysScreen::first_row() const { return std::max(0, selected - REPLAY_ROWS + 1); }

void ReplaysScreen::draw(canvas &c) const
{
    const artwork &art = world.art;
    c.text_centred(VIEW_X + VIEW_W / 2, VIEW_Y + 6, "Watch a replay", WHITE, 2);
    if (list.empty()) {
        int y = REPLAYS_TOP + 10;
        for (const std::string &l : wrap_text("No replays yet: every battle you play is kept here.", 34)) {
            c.text(LIST_X, y, l, GREY);
            y += 10;
        }
    }
    int first = first_row();
    for (int r = 0; r < REPLAY_ROWS && first + r < static_cast<int>(list.size()); r++) {
        const replay_item &it = list[first + r];
        int y = REPLAYS_TOP + r * ROW_H;
        bool on = first + r == selected;
        if (on)
            c.fill(LIST_X - 6, y - 2, LIST_W + 8, ROW_H, nearest_colour(art, 0x2C4C80));
        std::uint32_t colour = on ? WHITE : GREY;
        // Leaves out the year and its dash: "2026-12-18 20:15" shows as "12-18 20:15".
        c.text(LIST_X - 4, y, it.when.size() > 5 ? it.when.substr(5) : it.when, colour);
        c.text(LIST_X + 70, y, cut_text(it.battle.empty() ? "?" : it.battle, 11), colour);
        c.text(LIST_X + 142, y, cut_text(it.outcome, 7), it.outcome == "won" ? nearest_colour(art, 0xFFD040) : colour);
        c.text(LIST_X + LIST_W - text_width(it.length, 1), y, it.length, colour);
    }
    if (!world.message.empty()) {
        int y = HINT_Y - 32;
        for (const std::string &l : wrap_text(world.message, 36))
            if (y < HINT_Y - 2) {
                c.text(LIST_X - 4, y, l, nearest_colour(art, 0xE8403C));
                y += 10;
            }
    }
    c.text_centred(VIEW_X + VIEW_W / 2, HINT_Y, "Enter watches - Esc goes back", DARK);
}

int ReplaysScreen::row_at(int x, int y) const
{
    int hx = hot_x(x), hy = hot_y(y);
    if (hx < LIST_X - 6 || hx >= LIST_X + LIST_W + 2 || hy < REPLAYS_TOP - 2)
        return -1;
    int first = first_row();
    // The 2 matches the highlight, which starts two pixels above a row's text.
    int i = first + (hy - REPLAYS_TOP + 2) / ROW_H;
    return i < static_cast<int>(list.size()) && i < first + REPLAY_ROWS ? i : -1;
}

// The chosen replay in the host's viewer; the list again after it, with
// why it could not be watched.
void ReplaysScreen::watch()
{
    // Only an empty list gets here with nothing to watch, since `selected` is then 0.
    if (selected >= static_cast<int>(list.size()))
        return;
    std::string why;
    screen_shown(device, world, "replay");
    // A replay that was watched also clears the message of an earlier refusal.
    world.message = replays.watch(list[selected], world.ladder, why) ? "" : why;
    screen_shown(device, world, "replays");
}

go ReplaysScreen::event(const ui_event &e)
{
    int count = static_cast<int>(list.size());
    switch (e.kind) {
    case ui_event::pointer:
        if (int i = row_at(e.x, e.y); i >= 0)
            selected = i;
        break;
    case ui_event::button_down:
        if (int i = row_at(e.x, e.y); i >= 0) {
            selected = i;
            watch();
        }
        break;
    case ui_event::key:
        switch (e.what) {
        case ui_key::up: selected = std::max(0, selected - 1); break;
        // On an empty list the inner min gives -1, and the outer max brings it back to 0.
        case ui_key::down: selected = std::max(0, std::min(count - 1, selected + 1)); break;
        case ui_key::enter:
        case ui_key::space:
            // A key held down does not start the replay again.
            if (!e.repeat)
                watch();
            break;
        case ui_key::esc:
            if (!e.repeat)
                return go::screen(screen_id::title);
            break;
        default: break;
        }
        break;
    default: break;
    }
    return {};
}

}
