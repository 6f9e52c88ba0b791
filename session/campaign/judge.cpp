/*
 * Judges the objectives of a battle pass by pass and turns the verdict into words, medals and the
 * record for the progress. after_flip starts a fresh verdict at pass 0, then lets decide look at
 * the objectives until one settles the battle; from then on the winner stands, and ended fills it
 * in just for a battle that no objective decided. The functions after the class read the finished
 * verdict, so they belong after ended.
 */
#include "session/campaign/judge.h"

#include "session/run/outcome.h"
#include "session/run/trace.h"

#include "game/vorn.h"
#include "kit/console.h"

namespace session {

namespace {

bool standing(const vorn::guy_type *g) { return g->action != vorn::DIE; }

// One of the player's units in the area, and none of the computer's.
bool held_now(const objective_def &o)
{
    bool ours = false;
    for (const vorn::guy_type *g = vorn::guys; g; g = g->next) {
        if (!standing(g) || g->x < o.x0 || g->x > o.x1 || g->y < o.y0 || g->y > o.y1)
            continue;
        if (g->control != 1)
            return false;
        ours = true;
    }
    return ours;
}

bool alive(int id)
{
    for (const vorn::guy_type *g = vorn::guys; g; g = g->next)
        if (unit_id(g) == id)
            return standing(g);
    // A unit no longer in the list has fallen too.
    return false;
}

}

void Judge::judge(const battle_def *b, bool ends_battle)
{
    // Keeps the pointer, so b must outlive the judging. The counters in held are sized at pass 0,
    // so a new battle has to be set before that pass.
    def = b;
    ends = ends_battle;
}

int Judge::decide(long pass)
{
    if (!def)
        return 0;
    int met = -1;
    // A met objective does not end the loop, as a later one may be lost in this same pass, and a
    // loss outranks it.
    for (size_t k = 0; k < def->objectives.size(); k++) {
        const objective_def &o = def->objectives[k];
        bool lost = false, won = false;
        switch (o.kind) {
        case objective_type::survive: won = pass >= o.passes; break;
        case objective_type::within: lost = pass >= o.passes; break;
        case objective_type::keep: lost = !alive(o.y0 * 100 + o.x0); break;
        case objective_type::hold:
            // Passes in a row: one pass without the area starts the count again at 0. Reaching the
            // full count on the by pass itself still wins.
            held[k] = held_now(o) ? held[k] + 1 : 0;
            won = held[k] >= o.passes;
            lost = !won && o.by_passes && pass >= o.by_passes;
            break;
        }
        if (lost) {
            v.objective = static_cast<int>(k);
            return -1;
        }
        if (won && met < 0)
            met = static_cast<int>(k);
    }
    v.objective = met;
    return met >= 0 ? 1 : 0;
}

void Judge::after_flip(long pass, const std::string &)
{
    if (pass == 0) {
        v = verdict{};
        held.assign(def ? def->objectives.size() : 0, 0);
    }
    // Noted before the return below, so it also counts in a pass where the battle is already over,
    // and it stays until the next pass 0.
    if (vorn::AITOG == 0)
        v.practice = true;
    // The game's own end comes first: a side wiped out in this pass.
    if (v.decided >= 0 || vorn::checkwinner())
        return;
    if (int w = decide(pass)) {
        v.winner = w;
        v.decided = pass;
        if (ends)
            kit::console_request_quit();
    }
}

void Judge::ended(const battle_outcome &o, ending how)
{
    // Without a deciding objective, a battle left early has no winner, whatever the outcome says.
    if (v.decided < 0)
        v.winner = how == ending::wiped_out ? o.winner : 0;
}

std::string Judge::end_note() const
{
    std::string note;
    if (def && v.objective >= 0 && v.decided >= 0)
        note = "objective " + std::to_string(v.objective + 1) + (v.winner > 0 ? " met: " : " lost: ") +
               objective_words(def->objectives[static_cast<size_t>(v.objective)]);
    if (def && v.practice)
        note += std::string(note.empty() ? "" : "\n") + "practice: the computer was held with I";
    return note;
}

std::string verdict_words(const verdict &v, const battle_def *b)
{
    if (!b || v.objective < 0 || v.decided < 0)
        return "";
    return std::string(v.winner > 0 ? "Objective met: " : "Objective lost: ") +
           objective_words(b->objectives[static_cast<size_t>(v.objective)]);
}

std::string judged_summary(const battle_outcome &o, ending how, const verdict &v, const battle_def *b,
                           const std::string &program, bool at_pass)
{
    battle_outcome judged = o;
    ending told = how;
    if (b && v.decided >= 0) {
        judged.winner = v.winner;
        // An objective can end the battle by a quit request; passing wiped_out instead tells it as
        // a battle played to its end.
        told = ending::wiped_out;
    }
    std::string line = summary_line(judged, told, program, at_pass);
    std::string words = verdict_words(v, b);
    if (!words.empty())
        line += " \u2014 o" + words.substr(1);
    if (b && v.practice)
        line += " \u2014 a practice: the computer was held with I";
    return line;
}

int medals_offered(const battle_def &b)
{
    return MARK_WON | (b.medals.quick_passes ? MARK_QUICK : 0) | (b.medals.left ? MARK_LEFT : 0);
}

int medals_won(const battle_def &b, const verdict &v, const battle_outcome &o)
{
    if (v.practice || v.winner <= 0)
        return 0;
    int m = MARK_WON;
    // The limit itself still earns the medal: for 90 seconds, 5400 passes do and 5401 do not.
    if (b.medals.quick_passes && o.passes <= b.medals.quick_passes)
        m |= MARK_QUICK;
    if (b.medals.left && o.left.player >= b.medals.left)
        m |= MARK_LEFT;
    return m;
}

std::vector<medal_shown> medals_shown(const battle_def &b, int earned)
{
    std::vector<medal_shown> out{{"won", (earned & MARK_WON) != 0}};
    if (b.medals.quick_passes)
        out.push_back({"within " + battle_length(b.medals.quick_passes), (earned & MARK_QUICK) != 0});
    if (b.medals.left)
        out.push_back({"with " + std::to_string(b.medals.left) + " left", (earned & MARK_LEFT) != 0});
    return out;
}

battle_result result_of(const battle_def *b, const verdict &v, const battle_outcome &o)
{
    battle_result r;
    r.winner = v.winner;
    r.passes = o.passes;
    r.left = o.left.player;
    r.practice = v.practice;
    r.medals = b ? medals_won(*b, v, o) : 0;
    return r;
}

}
