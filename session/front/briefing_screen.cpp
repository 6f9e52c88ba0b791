/*
 * Turns a staged battle into wrapped text, a map with marks and a panel of units, and the player's
 * events into what the front end does next. A call to brief or brief_random comes first, and both
 * keep a pointer to the staged battle. The text is built afresh by lines() for each draw and each
 * event, so the drawing and the scroll limits count the same list. Nothing here begins a battle or
 * changes the level: event only returns the request.
 */
#include "session/front/briefing_screen.h"

#include "session/campaign/judge.h"
#include "session/figures/stats.h"
#include "session/front/look.h"

#include "game/vorn.h"

#include <algorithm>

namespace session {

using namespace look;

namespace {

// The division drops a partial line, so the last line shown ends at least four pixels above the
// hint.
constexpr int TEXT_TOP = VIEW_Y + 34, LINE_H = 10, WIDTH = 35;
constexpr int SHOWN_LINES = (HINT_Y - 4 - TEXT_TOP) / LINE_H;
constexpr std::uint32_t YOURS = 0xFF3C78FFu, THEIRS = 0xFFFF8C14u;

// `text` wrapped to the briefing's width, after `lines`.
void append(std::vector<std::string> &lines, const std::string &text)
{
    for (std::string &l : wrap_text(text, WIDTH))
        lines.push_back(std::move(l));
}

}

// Counts by kind, so the words follow the order of the kinds, not that of the army. Codes start
// one above the numbers kind_of takes. A unit of no kind is left out, so an army of such units
// alone reads "none", as an empty one does.
std::string army_words(const std::vector<placed_unit> &army)
{
    int count[KINDS] = {};
    for (const placed_unit &u : army)
        if (int k = kind_of(u.code - 1); k >= 0)
            count[k]++;
    std::string out;
    for (int k = 0; k < KINDS; k++)
        if (count[k])
            out += (out.empty() ? "" : ", ") + std::to_string(count[k]) + " " +
                   (count[k] == 1 ? kind_name(k) : kind_plural(k));
    return out.empty() ? "none" : out;
}

// Keeps the address of `staged`, not a copy: it must outlive its showing here. The scroll goes
// back to the top, since the new text may be shorter.
void BriefingScreen::brief(int i, const StagedBattle &staged)
{
    index = i;
    battle = &staged;
    first_line = 0;
}

// RANDOM_BATTLE as the index is what makes lines, draw and back take the random battle's way; the
// map and figures are kept here because the list has none for it.
void BriefingScreen::brief_random(const StagedBattle &staged, map_summary map, std::string figures)
{
    brief(RANDOM_BATTLE, staged);
    random_map = std::move(map);
    measured = std::move(figures);
}

std::vector<std::string> BriefingScreen::lines() const
{
    std::vector<std::string> out;
    if (!battle)
        return out;
    const battle_def &b = battle->entry().def;
    // The medals first, so that they show without going down.
    battle_best best = world.progress.of(battle->entry().id, level_key(battle->level()));
    std::string still, got;
    // One pass fills both lists: `earned` picks the string, and that string's own emptiness
    // decides the comma.
    for (const medal_shown &m : medals_shown(b, best.medals))
        (m.earned ? got : still) += ((m.earned ? got : still).empty() ? "" : ", ") + m.words;
    // A random battle keeps no record: what the lab found of it instead.
    if (index == RANDOM_BATTLE) {
        append(out, measured.empty()
                        ? "Not measured: only a new code is, and a code typed, pasted or changed is played as it is."
                        : measured);
    } else {
        append(out, "Medals to earn: " + (still.empty() ? "none, all are yours" : still));
        if (!got.empty())
            append(out, "Earned: " + got);
    }
    out.push_back("");
    append(out, b.brief.empty() ? "No brief: the battle speaks for itself." : b.brief);
    out.push_back("");
    out.push_back("To win:");
    // An objective to survive or to hold makes the last line an alternative; with other
    // objectives, or none, wiping out is told as a plain aim.
    bool wins_else = false;
    for (const objective_def &o : b.objectives) {
        wins_else = wins_else || o.kind == objective_type::survive || o.kind == objective_type::hold;
        append(out, "- " + objective_words(o));
    }
    out.push_back(wins_else ? "- or wipe out the computer's army" : "- wipe out the computer's army");
    out.push_back("");
    std::string variant = battle->entry().def.variants.size() > 1 ? ", as placed this time" : "";
    append(out, "Yours: " + army_words(battle->units(true)));
    append(out, "The computer's: " + army_words(battle->units(false)) + variant);
    return out;
}

void BriefingScreen::draw(canvas &c) const
{
    if (!battle)
        return;
    const artwork &art = world.art;
    const std::uint32_t gold = nearest_colour(art, 0xFFD040);
    c.fill(VIEW_X, VIEW_Y, VIEW_W, VIEW_H, nearest_colour(art, 0x101418));
    c.text(VIEW_X + 6, VIEW_Y + 6, cut_text(battle->entry().name, WIDTH), gold);
    c.text(VIEW_X + 6, VIEW_Y + 18, std::string(level_title(battle->level())) + " level (Left, Right)", GREY);
    // The whole text is built, then a window of it shown: with first_line at 3, the top row is
    // all[3].
    std::vector<std::string> all = lines();
    for (int k = 0; k < SHOWN_LINES && first_line + k < static_cast<int>(all.size()); k++) {
        const std::string &l = all[static_cast<size_t>(first_line) + static_cast<size_t>(k)];
        // Headings are known by their words, 15 being the length of "Medals to earn:". Reword them
        // in lines() and they turn grey unless this follows. Where the medals wrap, only their
        // first line is white.
        bool heading = l == "To win:" || l.compare(0, 15, "Medals to earn:") == 0;
        c.text(VIEW_X + 6, TEXT_TOP + k * LINE_H, l, heading ? WHITE : GREY);
    }
    // Depends on the length alone, so the hint stays the same at the end of the text.
    bool more = static_cast<int>(all.size()) > SHOWN_LINES;
    c.text_centred(VIEW_X + VIEW_W / 2, HINT_Y,
                   more ? "Enter begins - Esc back - Up, Down" : "Enter begins - Esc goes back", DARK);

    // Its map, with where each army starts.
    const map_summary &m = index == RANDOM_BATTLE ? random_map : world.maps[static_cast<size_t>(index)];
    // Without a thumbnail the starts are still marked below.
    if (!m.thumbnail.empty())
        c.pixels(vorn::MINIMAP_LEFT, vorn::MINIMAP_TOP, m.thumbnail.data(), THUMBNAIL_SIDE, THUMBNAIL_SIDE);
    for (bool player : {true, false})
        for (const placed_unit &u : battle->units(player)) {
            // Multiplies before dividing: 50 lands halfway along the thumbnail, where 50 / 100
            // first would give 0. The player's marks are drawn first, so the computer's cover them
            // where they meet.
            int x = vorn::MINIMAP_LEFT + u.x * THUMBNAIL_SIDE / 100, y = vorn::MINIMAP_TOP + u.y * THUMBNAIL_SIDE / 100;
            c.fill(x, y, 2, 2, player ? YOURS : THEIRS);
        }
    std::vector<placed_unit> army = battle->units(true);
    // Units beyond the panel's cells are not drawn, and one without a frame leaves its cell empty.
    for (size_t k = 0; k < army.size() && k < static_cast<size_t>(vorn::PANEL_CELLS); k++)
        if (const bitmap20 *s = art.unit_frame(army[k].code - 1, vorn::walk_frame(4, 0)))
            c.bitmap(vorn::cell_x(static_cast<int>(k)), vorn::cell_y(static_cast<int>(k)), *s, art.colours, true);
}

go BriefingScreen::event(const ui_event &e)
{
    // The furthest first_line that still fills the window: 5 when the text is five lines too long,
    // 0 when it fits.
    const int most = std::max(0, static_cast<int>(lines().size()) - SHOWN_LINES);
    switch (e.kind) {
    case ui_event::button_down:
        // The secondary button goes back, as on the other screens.
        return e.button == 2 ? go::screen(back()) : go::battle_at(index);
    case ui_event::key:
        // A key still held from the screen before would otherwise begin the battle or go back at
        // once. The arrows may repeat, to scroll.
        if (e.repeat && (e.what == ui_key::enter || e.what == ui_key::space || e.what == ui_key::esc))
            return {};
        switch (e.what) {
        case ui_key::enter:
        case ui_key::space: return go::battle_at(index);
        case ui_key::esc: return go::screen(back());
        case ui_key::left:
        // The front end stages the battle again at the new level and calls brief, which also
        // brings the text back to its top.
        case ui_key::right: return go::level_by(e.what == ui_key::left ? -1 : 1);
        case ui_key::up: first_line = std::max(0, first_line - 1); break;
        case ui_key::down: first_line = std::min(most, first_line + 1); break;
        case ui_key::page_up: first_line = std::max(0, first_line - SHOWN_LINES); break;
        case ui_key::page_down: first_line = std::min(most, first_line + SHOWN_LINES); break;
        default: break;
        }
        return {};
    default: return {};
    }
}

}
