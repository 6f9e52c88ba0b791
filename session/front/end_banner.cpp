/*
 * Words the end of a battle and then runs the banner's own frames until something leads away from
 * it. end_banner writes the title and lines, and run adds the name, the best and the choices,
 * picks the one to start on and loops. The ids given in end_choices are what run compares to act
 * on a choice, so the two change together. The statistics are shown from inside the loop, and the
 * banner goes on after them unless the window closed.
 */
#include "session/front/end_banner.h"

#include "session/front/look.h"

#include <optional>

namespace session {

namespace {
// Presses in the banner's first half second were meant for the battle.
constexpr int BANNER_GRACE = 30;
}

// "again" comes first and is there in each case, so index 0 is a valid fallback and the list is
// never empty, which the wrapping of the arrows in run needs. An id that run does not know leads
// to the menu.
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

banner end_banner(const battle_outcome &o, ending how, const verdict &v, const battle_def *def)
{
    banner b;
    // A verdict counts only with a battle definition, and then goes before the outcome. A battle
    // left after an objective was decided for the player reads "Victory"; left with nothing
    // decided, it reads "Battle left".
    bool judged = def && v.decided >= 0;
    bool decided = how == ending::wiped_out || judged;
    // Only a winner above zero is the player's: a decided battle with 0 reads "Defeat".
    bool won = (judged ? v.winner : o.winner) > 0;
    b.title = decided ? (won ? "Victory" : "Defeat") : "Battle left";
    b.title_colour = decided ? (won ? 0xFFD040u : 0xE8403Cu) : 0xC0C0C0u;
    b.lines = {
        "Your units: " + std::to_string(o.left.player) + " of " + std::to_string(o.start.player) + " left",
        "The computer's: " + std::to_string(o.left.computer) + " of " + std::to_string(o.start.computer) + " left",
        "The battle lasted " + battle_length(o.passes),
    };
    if (std::string words = verdict_words(v, def); !words.empty())
        b.lines.insert(b.lines.begin(), words);
    // A practice names no medals, whatever the outcome.
    if (def && v.practice)
        b.lines.push_back("A practice: the computer was held with I");
    else if (int earned = def ? medals_won(*def, v, o) : 0) {
        std::string won;
        for (const medal_shown &m : medals_shown(*def, earned))
            if (m.earned)
                won += (won.empty() ? "" : ", ") + m.words;
        b.lines.push_back("Medals: " + won);
    }
    return b;
}

after_banner EndBanner::run(int index, const battle_outcome &o, ending how, const Judge &judged,
                            const std::string &best, const picture &last, const std::string &named)
{
    screen_shown(device, world, "banner");
    // A negative index has no next battle. In a list of five, index 3 has one and 4 has none.
    bool has_next = index >= 0 && index + 1 < static_cast<int>(world.ladder.size());
    const verdict &v = judged.result();
    banner b = end_banner(o, how, v, judged.battle());
    if (!best.empty())
        b.lines.push_back(best);
    // Put in after end_banner has set the verdict's words, so the name stands above them.
    if (!named.empty())
        b.lines.insert(b.lines.begin(), named);
    b.choices = end_choices(has_next, static_cast<bool>(statistics));
    auto index_of = [&](const char *id) {
        for (size_t i = 0; i < b.choices.size(); i++)
            if (b.choices[i].id == id)
                return static_cast<int>(i);
        return 0;
    };
    int winner = v.decided >= 0 ? v.winner : o.winner;
    // Left undecided starts on the menu, a win on the next battle if there is one, and the rest, a
    // win in the last battle too, on playing again.
    b.chosen = how != ending::wiped_out && v.decided < 0 ? index_of("menu")
               : winner > 0 && has_next                  ? index_of("next")
                                                         : index_of("again");
    b.hint = "arrows, Enter or a click";
    // The pointer is where the battle left it, often in the view's middle:
    // the banner's words go where it is not.
    place_clear_of(b, pointer_area(world.pointer_x, world.pointer_y));
    // What a choice leads to; none while the banner stays (after the
    // statistics).
    bool back = false;
    // An empty result keeps the banner up, and `back` tells the loop why. Only the statistics do
    // that; when they return false the window has closed, and the answer is to quit.
    auto take = [&](int i) -> std::optional<after_banner> {
        menu_heard(world, menu_sound::choose);
        b.chosen = i;
        const std::string &id = b.choices[i].id;
        if (id == "again")
            return after_banner{after_banner::play, index};
        if (id == "next")
            return after_banner{after_banner::play, index + 1};
        if (id != "stats")
            return after_banner{after_banner::menu, -1};
        back = true;
        if (statistics())
            return std::nullopt;
        return after_banner{after_banner::quit, -1};
    };
    // A picture of another size is replaced by a blank one, since the banner is drawn over a full
    // picture.
    picture base = last.size() == static_cast<size_t>(PICTURE_PIXELS) ? last : blank_picture();
    // The count runs on through the statistics, so the half second of grace is not given again
    // after them.
    for (int frames = 0;; frames++) {
        // A replay handed over is watched from the menu.
        if (give_up())
            return {after_banner::menu, -1};
        // A fresh copy each frame, so that the banner drawn before does not show under the new
        // one.
        picture p = base;
        draw_banner(p.data(), b);
        std::vector<ui_event> events;
        if (!front_frame(device, world, p, events))
            return {after_banner::quit, -1};
        std::vector<box> boxes = choice_boxes(b);
        auto choice_at = [&](int x, int y) {
            for (size_t i = 0; i < boxes.size(); i++)
                if (boxes[i].contains(hot_x(x), hot_y(y)))
                    return static_cast<int>(i);
            return -1;
        };
        // Cleared for each frame, or the first event after the statistics would end every later
        // frame's events.
        back = false;
        for (const ui_event &e : events) {
            const int was = b.chosen;
            // Handled before the grace is checked: the pointer may move the choice from the first
            // frame, but not take it.
            if (e.kind == ui_event::pointer) {
                if (int i = choice_at(e.x, e.y); i >= 0 && i != was) {
                    b.chosen = i;
                    menu_heard(world, menu_sound::move);
                }
                continue;
            }
            // Repeats are dropped too, so a key held since the battle chooses nothing even after
            // the grace.
            if (frames < BANNER_GRACE || e.repeat)
                continue;
            std::optional<after_banner> to;
            if (e.kind == ui_event::button_down) {
                if (int i = choice_at(e.x, e.y); i >= 0)
                    to = take(i);
            } else if (e.kind == ui_event::key) {
                int count = static_cast<int>(b.choices.size());
                switch (e.what) {
                case ui_key::left:
                // Adds count - 1 rather than taking 1 away, so the remainder is never negative:
                // with four choices, up from 0 gives 3 % 4 = 3.
                case ui_key::up: b.chosen = (b.chosen + count - 1) % count; break;
                case ui_key::right:
                case ui_key::down:
                case ui_key::tab: b.chosen = (b.chosen + 1) % count; break;
                case ui_key::enter:
                case ui_key::space: to = take(b.chosen); break;
                case ui_key::esc:
                    menu_heard(world, menu_sound::back);
                    to = after_banner{after_banner::menu, -1};
                    break;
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
            if (to)
                return *to;
            // take has already sounded the choice and may have moved `chosen`, so after the
            // statistics no move is sounded as well.
            if (!back && b.chosen != was)
                menu_heard(world, menu_sound::move);
            if (back)
                break;   // the rest of the frame's events came before the statistics showed
        }
    }
}

}
