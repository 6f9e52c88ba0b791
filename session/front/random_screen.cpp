/*
 * Lets the player pick a random battle by typing a code or by changing the choices the code is
 * written from. The two are kept in step: a changed choice rewrites the text, and a text that
 * reads as a code replaces the choices. The level stands apart from the code. An event is offered
 * to the text field first, and only what the field leaves moves the selection or takes a row.
 * Playing reads the text once more and leads to the briefing.
 */
#include "session/front/random_screen.h"

#include "session/draw/font.h"
#include "session/front/look.h"
#include "session/skirmish/code.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace session {

using namespace look;

namespace {

constexpr int ROWS_TOP = 44, ROW_STEP = 14;
// A code is 13 characters with its dashes; a little more leaves room for
// spaces and mistakes, and nothing longer is kept.
constexpr size_t FIELD_MAX = 20;

// Both tables are indexed by row number, so their order must stay that of the rows.
const char *const LABELS[RandomScreen::ROWS] = {"Code", "Land", "Armies", "Level", "A new code", "Play", "Back"};
const char *const HELP[RandomScreen::ROWS] = {
    "Type or paste a code (Ctrl+V) to play its battle again, as anyone with the code does.",
    "Open field, woods, a river with fords, hills and walls, a village or a fort.",
    "Small armies of 10 to 15 a side, medium of 30 to 60, large of 100 to 200.",
    "Easy, normal or hard: the computer's army a quarter smaller, as made, or a quarter larger.",
    "The same land and armies on ground never seen before, played by the lab's plans to find one fair at the level.",
    "The battle of the code, at the level chosen.",
    "Back to the title screen.",
};

// A pasted text without the spaces around it, up to the field's length.
std::string trimmed(const std::string &text)
{
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        first++;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        last--;
    // The cut comes after the trimming, so leading spaces don't use up the field's length.
    std::string t = text.substr(first, std::min(last - first, FIELD_MAX));
    for (char &c : t)
        if (!std::isprint(static_cast<unsigned char>(c)))
            c = '?';
    return t;
}

template <class E>
E stepped(E value, int by, size_t count)
{
    // Adding n before the last remainder keeps a step back from going negative: with 3 values, 0
    // stepped by -1 gives (0 - 1 + 3) % 3 = 2. The count must not be zero.
    int n = static_cast<int>(count);
    return static_cast<E>((static_cast<int>(value) + by % n + n) % n);
}

}

uint32_t seed_from_clock()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits of the nanoseconds, which come round about every 4.3 seconds.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

RandomScreen::RandomScreen(front_world &world, std::function<uint32_t()> seed) : world(world), new_seed(std::move(seed))
{
}

void RandomScreen::enter()
{
    selected = CODE;
    world.message.clear();
    // The level is set before make_new, which has the battle measured at it. It is taken from the
    // settings at each entry, while the code stays.
    if (world.chosen)
        level_ = world.chosen->level;
    // The first time a battle never seen; after that the last one's code.
    if (!entered)
        make_new();
    entered = true;
}

void RandomScreen::choices_changed()
{
    typed = skirmish_code(choices);
    world.message.clear();
    figures.clear();
}

// A new seed, and the battle made fair at the level where it can be.
void RandomScreen::make_new()
{
    // The message is cleared by choices_changed before the measuring, so an empty one afterwards
    // means that no failure was told and the figures may be shown. The code is written a second
    // time because `fair` is handed the choices and may alter them.
    choices.seed = new_seed();
    choices_changed();
    std::string said;
    if (fair && !fair(choices, level_, said))
        world.message = said;
    // A negative share takes the progress bar off the screen.
    measured_share = -1;
    typed = skirmish_code(choices);
    figures = world.message.empty() ? said : "";
    figures_level = level_;
}

void RandomScreen::set_level(int level)
{
    level_ = std::clamp(level, 0, LEVELS - 1);
    // Figures hold only for the level they were measured at; going back to that level does not
    // bring them back.
    if (level_ != figures_level)
        figures.clear();
}

void RandomScreen::type_code(const std::string &text)
{
    typed = text;
    world.message.clear();
    figures.clear();
    skirmish_choices c;
    std::string why;
    // A text that is not yet a code leaves the choices alone, so Land and Armies keep their last
    // good values during typing.
    if (read_skirmish_code(typed, c, why))
        choices = c;
}

void RandomScreen::draw(canvas &c) const
{
    const artwork &art = world.art;
    const std::uint32_t gold = nearest_colour(art, 0xFFD040), red = nearest_colour(art, 0xE8403C);
    c.text_centred(VIEW_X + VIEW_W / 2, VIEW_Y + 10, "Random battle", WHITE, 2);
    skirmish_choices shown;
    std::string why;
    // The text is read anew at each drawing, only to colour it: gold for a code, red for anything
    // else.
    const bool is_code = read_skirmish_code(typed, shown, why);
    for (int r = 0; r < ROWS; r++) {
        int y = ROWS_TOP + r * ROW_STEP;
        bool on = r == selected;
        if (r == NEW_CODE)
            c.fill(LIST_X - 4, y - 5, LIST_W + 4, 1, nearest_colour(art, 0x505050));
        if (on)
            c.fill(LIST_X - 4, y - 3, LIST_W + 4, ROW_STEP - 1, nearest_colour(art, 0x2C4C80));
        c.text(LIST_X, y, LABELS[r], on ? WHITE : GREY);
        std::string v;
        std::uint32_t colour = on ? gold : GREY;
        switch (r) {
        case CODE:
            v = typed + (on ? "_" : "");
            colour = is_code ? gold : red;
            break;
        case LAND: v = land_words().words[static_cast<size_t>(choices.land)]; break;
        case SIZE: v = size_words().words[static_cast<size_t>(choices.size)]; break;
        case LEVEL: v = level_key(level_); break;
        default: break;
        }
        if (v.empty())
            continue;
        if (on && r != CODE)
            v = "< " + v + " >";
        c.text(LIST_X + LIST_W - 4 - text_width(v, 1), y, v, colour);
    }
    int y = ROWS_TOP + ROWS * ROW_STEP + 4;
    if (measured_share >= 0) {
        c.text(LIST_X - 2, y, "Measuring the battle...", GREY);
        c.frame(LIST_X - 2, y + 12, LIST_W - 4, 8, GREY);
        // The bar is at most 200 pixels wide, so a share of 0.5 fills 100; a share above 1 is cut
        // to stay inside the frame.
        c.fill(LIST_X, y + 14, static_cast<int>((LIST_W - 8) * std::min(measured_share, 1.0)), 4, gold);
        return;
    }
    const bool told = !world.message.empty();
    const bool of_code = selected == CODE || selected == NEW_CODE || selected == PLAY;
    // A message goes before the figures, and the figures before the row's help. The figures appear
    // only on the rows that concern the code.
    const std::string &line = told ? world.message : of_code && !figures.empty() ? figures : HELP[selected];
    // Lines that would run into the hint at the bottom are dropped.
    for (const std::string &l : wrap_text(line, 36))
        if (y < HINT_Y - 10) {
            c.text(LIST_X - 2, y, l, told ? red : &line == &figures ? gold : GREY);
            y += 10;
        }
    c.text_centred(VIEW_X + VIEW_W / 2, HINT_Y, "Type a code - Esc goes back", DARK);
}

int RandomScreen::row_at(int x, int y) const
{
    int hx = hot_x(x), hy = hot_y(y);
    if (hx < LIST_X - 4 || hx >= LIST_X + LIST_W || hy < ROWS_TOP - 3)
        return -1;
    // A row reaches from 3 pixels above its text, as its highlight does: 41 to 54 is row 0, 55
    // starts row 1. The check above is needed because division rounds towards zero and would count
    // a point just above the list as row 0.
    int r = (hy - ROWS_TOP + 3) / ROW_STEP;
    return r < ROWS ? r : -1;
}

void RandomScreen::move_to(int r) { selected = std::clamp(r, 0, ROWS - 1); }

// Left and Right on a choice: the code follows it.
void RandomScreen::change(int by)
{
    // The level wraps round here, since set_level itself only clamps. It returns early because the
    // code does not depend on it, so the text and message stay.
    switch (selected) {
    case LAND: choices.land = stepped(choices.land, by, land_words().words.size()); break;
    case SIZE: choices.size = stepped(choices.size, by, size_words().words.size()); break;
    case LEVEL:
        // The figures were of the level before.
        set_level((level_ + by % LEVELS + LEVELS) % LEVELS);
        return;
    default: return;
    }
    choices_changed();
}

go RandomScreen::take(int by)
{
    // `by` matters only on the rows with a choice, where a click or Enter steps it like an arrow
    // key.
    switch (selected) {
    case NEW_CODE: make_new(); return {};
    case CODE:
    case PLAY: {
        skirmish_choices c;
        std::string why;
        // Only the check counts here: type_code has already put a readable code into the choices,
        // so `c` is dropped. A text that cannot be read keeps the player on this screen with the
        // reason shown.
        if (!read_skirmish_code(typed, c, why)) {
            if (!why.empty())
                why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
            world.message = why;
            return {};
        }
        return go::briefing_of(RANDOM_BATTLE);
    }
    case BACK: return go::screen(screen_id::title);
    default: change(by); return {};
    }
}

// A key that types into the field, wherever the choice stands.
bool RandomScreen::typed_into(const ui_event &e)
{
    if (e.kind == ui_event::paste) {
        type_code(trimmed(e.text));
        selected = CODE;
        return true;
    }
    if (e.kind != ui_event::key)
        return false;
    if (e.what == ui_key::backspace) {
        if (!typed.empty())
            type_code(typed.substr(0, typed.size() - 1));
        selected = CODE;
        return true;
    }
    int ch = e.typed();
    // Space is refused here, which leaves it to take the selected row.
    if (!(std::isalnum(ch) || ch == '-'))
        return false;
    // A full field still uses up the key, so the selection moves to the code though the text stays
    // the same.
    if (typed.size() < FIELD_MAX)
        type_code(typed + static_cast<char>(std::toupper(ch)));
    selected = CODE;
    return true;
}

go RandomScreen::event(const ui_event &e)
{
    // This comes first so that letters and digits reach the field from whichever row is selected.
    if (typed_into(e))
        return {};
    switch (e.kind) {
    case ui_event::pointer:
        if (int r = row_at(e.x, e.y); r >= 0)
            move_to(r);
        return {};
    case ui_event::button_down:
        if (int r = row_at(e.x, e.y); r >= 0) {
            move_to(r);
            return take(e.button == 2 ? -1 : 1);
        }
        return {};
    case ui_event::key:
        switch (e.what) {
        case ui_key::up: move_to(selected - 1); break;
        case ui_key::down:
        case ui_key::tab: move_to(selected + 1); break;
        case ui_key::left:
        case ui_key::right: change(e.what == ui_key::left ? -1 : 1); break;
        case ui_key::enter:
        // A held key's repeats are ignored, so one long press takes a row or leaves the screen
        // once.
        case ui_key::space: return e.repeat ? go{} : take(1);
        case ui_key::esc: return e.repeat ? go{} : go::screen(screen_id::title);
        default: break;
        }
        return {};
    default: return {};
    }
}

}
