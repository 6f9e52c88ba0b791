/*
 * Keeps the best result of each battle at each level, as TOML text in a store. A finished battle
 * is merged into what the store holds at that moment, and the new text is parsed again before it
 * is accepted. Counts from before there were levels are held apart, under the names the file gives
 * them, until adopt moves them to the normal level of the battle they belong to. Reading checks
 * that the numbers agree with one another, so recording has to keep those same rules.
 */
#include "session/store/progress.h"

#include "session/base/lines.h"
#include "session/base/say.h"
#include "session/store/settings.h"
#include "session/store/toml_text.h"

#include <algorithm>

#include <cstdio>

namespace session {

bool battle_best::operator==(const battle_best &o) const
{
    return played == o.played && wins == o.wins && fastest_win == o.fastest_win && most_left == o.most_left &&
           medals == o.medals && practice == o.practice;
}

// Looks up with find rather than [], so asking about a battle not yet played gives zeros without
// adding an entry to the record.
battle_best Progress::of(const std::string &battle, const std::string &level) const
{
    auto it = battles.find({battle, level});
    return it == battles.end() ? battle_best{} : it->second;
}

namespace {

// The most any count of the record holds: the record stops counting
// there, so that what it writes it reads back.
constexpr long long MOST = 2147483647LL;

void count_one(int &n)
{
    if (n < MOST)
        n++;
}

// Adds in long long, where two full counts cannot overflow, and only then cuts the sum to the
// limit.
int sum(long long a, long long b) { return static_cast<int>(std::min(a + b, MOST)); }

}

// Counts one finished battle and tells whether it beat the best so far. A winner of 0 means no
// outcome and changes nothing; a negative one is a loss, which counts as played and no more.
bool Progress::record(const std::string &battle, const std::string &level, const battle_result &r)
{
    if (!r.winner)
        return false;
    battle_best &b = battles[{battle, level}];
    count_one(b.played);
    // Practice battles count as played and as practice but touch neither wins nor bests, whoever
    // won.
    if (r.practice) {
        count_one(b.practice);
        return false;
    }
    if (r.winner < 0)
        return false;
    // At least 1, because a fastest win of 0 means "no win yet" and read_best refuses a record
    // with wins and no time.
    const long passes = static_cast<long>(std::min<long long>(std::max(r.passes, 1L), MOST));
    // Decided before the bests are changed, as the comparison needs the old values. A first win is
    // an improvement whatever its time; later ones must be faster or leave more units.
    bool better = b.wins == 0 || passes < b.fastest_win || r.left > b.most_left;
    if (b.wins == 0 || passes < b.fastest_win)
        b.fastest_win = passes;
    if (r.left > b.most_left)
        b.most_left = r.left;
    count_one(b.wins);
    b.medals |= r.medals;
    return better;
}

// Merges a record without levels into the battle's normal level. It does nothing when there is
// none under this map's name, so calling it again after a merge is harmless.
void Progress::adopt(const std::string &map, const std::string &battle, const std::string &normal)
{
    auto it = kept.find(map);
    if (it == kept.end())
        return;
    battle_best &b = battles[{battle, normal}];
    const battle_best &old = it->second;
    // Done before the wins are added, because a fastest time of 0 counts as missing only while
    // b.wins is 0. With no wins in b and an old time of 5400, b takes 5400; with 6000 in b it also
    // takes 5400.
    if (old.wins && (!b.wins || old.fastest_win < b.fastest_win))
        b.fastest_win = old.fastest_win;
    b.played = sum(b.played, old.played);
    b.wins = sum(b.wins, old.wins);
    b.most_left = std::max(b.most_left, old.most_left);
    // The old record has no marks, but a win in it, or in b, is enough for this one.
    if (b.wins)
        b.medals |= MARK_WON;
    // Comes last, since `old` refers into the entry that is erased.
    kept.erase(it);
}

namespace {

const char *const MARKS[] = {"won", "quick", "left"};
const char *const COUNTS[] = {"played", "wins", "fastest_win", "most_left"};

// Reads one whole number from 0 to MOST. A missing key counts as 0, while a value of another type,
// such as 3.0 or "3", is refused.
bool count(const toml::table &t, const char *key, long long &out, std::string &why)
{
    const toml::node *n = t.get(key);
    if (!n) {
        out = 0;
        return true;
    }
    auto v = n->value_exact<int64_t>();
    if (!v || *v < 0 || *v > MOST) {
        why = std::string(key) + " is not a count";
        return false;
    }
    out = *v;
    return true;
}

bool marks(const toml::table &t, int &out, std::string &why)
{
    out = 0;
    const toml::node *n = t.get("medals");
    if (!n)
        return true;
    const toml::array *a = n->as_array();
    for (size_t k = 0; a && k < a->size(); k++) {
        auto name = (*a)[k].value_exact<std::string>();
        int bit = 0;
        // A mark's place in MARKS gives its bit: "won" is 1, "quick" 2 and "left" 4. counts_of
        // writes by the same order, so changing the list would change what stored bits mean.
        for (int m = 0; m < 3; m++)
            if (name && *name == MARKS[m])
                bit = 1 << m;
        if (!bit)
            break;
        out |= bit;
    }
    if (!a || (out == 0) != a->empty()) {
        why = "medals is not a list of won, quick and left";
        return false;
    }
    return true;
}

// One record's counts; false, with why, when they are not counts or do not
// agree.
bool read_best(const toml::table &b, bool with_levels, battle_best &out, std::string &why)
{
    long long played, wins, fastest, left, practice = 0;
    int medals = 0;
    if (!count(b, "played", played, why) || !count(b, "wins", wins, why) || !count(b, "fastest_win", fastest, why) ||
        !count(b, "most_left", left, why) || (with_levels && !count(b, "practice", practice, why)) ||
        (with_levels && !marks(b, medals, why)))
        return false;
    // Losses make up the difference, so wins and practice may be fewer than the games but not
    // more: 3 wins and 2 practice games in 4 played are refused. There must be a fastest time
    // exactly when there is a win.
    if (wins + practice > played || (wins > 0) != (fastest > 0)) {
        why = "its wins, games and fastest win do not agree";
        return false;
    }
    out = battle_best{
        static_cast<int>(played),  static_cast<int>(wins), static_cast<long>(fastest), static_cast<int>(left), medals,
        static_cast<int>(practice)};
    return true;
}

// The reverse of read_best. Without levels the marks and practice are left out, which keeps an old
// record in its old form when it is written again.
toml::table counts_of(const battle_best &b, bool with_levels)
{
    toml::table t{
        {"played", b.played},
        {"wins", b.wins},
        {"fastest_win", static_cast<int64_t>(b.fastest_win)},
        {"most_left", b.most_left},
    };
    if (with_levels) {
        toml::array m;
        for (int k = 0; k < 3; k++)
            if (b.medals & (1 << k))
                m.push_back(MARKS[k]);
        t.insert("medals", std::move(m));
        t.insert("practice", b.practice);
    }
    return t;
}

}

// Replaces the whole record or leaves it empty: the maps are cleared first and filled at the end,
// so a fault in one battle does not leave half a record. A text without a battle table is a valid,
// empty one.
bool Progress::from_text(const std::string &text, std::string &why)
{
    battles.clear();
    kept.clear();
    toml::table t;
    if (!parse_toml(text, t, why))
        return false;
    const toml::node *all = t.get("battle");
    if (!all)
        return true;
    if (!all->is_table()) {
        why = "battle is not a table of battles";
        return false;
    }
    std::map<key, battle_best> read;
    std::map<std::string, battle_best> old;
    for (const auto &[name, node] : *all->as_table()) {
        const toml::table *b = node.as_table();
        std::string battle(name.str()), where = "battle \"" + printable(battle, 80) + "\": ";
        if (!b) {
            why = where + "not a table";
            return false;
        }
        // A record from before levels holds the counts itself.
        if (std::any_of(std::begin(COUNTS), std::end(COUNTS), [&](const char *k) { return b->contains(k); })) {
            if (!read_best(*b, false, old[battle], why)) {
                why = where + why;
                return false;
            }
            continue;
        }
        for (const auto &[level, counts] : *b) {
            const toml::table *c = counts.as_table();
            std::string at = where + "level \"" + printable(std::string(level.str()), 80) + "\": ";
            if (!c) {
                why = at + "not a table";
                return false;
            }
            // The key joins battle and level, so the nested tables of the file become one flat
            // map.
            if (!read_best(*c, true, read[{battle, std::string(level.str())}], why)) {
                why = at + why;
                return false;
            }
        }
    }
    battles = std::move(read);
    kept = std::move(old);
    return true;
}

// Rebuilds the nesting of the file from the two flat maps, making a battle's table when its first
// level is met.
std::string Progress::text() const
{
    toml::table all;
    for (const auto &[name, b] : kept)
        all.insert(name, counts_of(b, false));
    for (const auto &[k, b] : battles) {
        if (!all.contains(k.first))
            all.insert(k.first, toml::table{});
        if (toml::table *levels = all[k.first].as_table())
            levels->insert(k.second, counts_of(b, true));
    }
    toml::table t;
    if (!all.empty())
        t.insert("battle", std::move(all));
    return toml_text(t, "vorn's progress: the best result of each battle at each level, written by the game.\n"
                        "played: battles fought to the end; wins; fastest_win: the passes of the\n"
                        "fastest win, 60 a second; most_left: the most of your units left after a win;\n"
                        "medals: the marks won (won, quick, left); practice: battles in which the\n"
                        "computer was held with I, played but not won");
}

namespace {

// A damaged record goes aside, with one line that says so; false, with
// why, when it cannot (it is then left as it is).
bool set_damaged_aside(Store &store, const std::string &damage, std::string &problem)
{
    // Made before the move, so that both messages name the file and the damage.
    const std::string what = store.where(PROGRESS_NAME) + ": " + damage;
    std::string aside;
    if (!store.set_aside(PROGRESS_NAME, aside)) {
        problem = what + ", and it cannot be kept beside: " + aside;
        return false;
    }
    say("vorn: %s; the record starts afresh, the old one is kept as %s.bad\n", what.c_str(), PROGRESS_NAME);
    return true;
}

// Whether `text` reads back as the record `p`.
bool reads_back(const std::string &text, const Progress &p, std::string &why)
{
    Progress back;
    std::string wrong;
    // Compares both maps, not just whether the text parses, so a value lost or changed on the way
    // is noticed before the text is stored.
    if (back.from_text(text, wrong) && back.all() == p.all() && back.kept_by_map() == p.kept_by_map())
        return true;
    why = "the record would not read back as written" + (wrong.empty() ? "" : " (" + wrong + ")");
    return false;
}

}

// Returns an empty record whenever the stored one is missing, unreadable or damaged, so the game
// can go on. Only a damaged one is moved aside; an unreadable one is left where it is.
Progress load_progress(Store &store)
{
    Progress p;
    std::string text, why;
    switch (store.read(PROGRESS_NAME, text, why)) {
    case Store::got::none: return p;
    case Store::got::unreadable:
        say("vorn: the progress cannot be read: %s; it is left as it is\n", why.c_str());
        return p;
    case Store::got::text: break;
    }
    std::string failed;
    if (!p.from_text(text, why) && !set_damaged_aside(store, why, failed))
        say("vorn: %s; it is left as it is\n", failed.c_str());
    return p;
}

// Records a battle in the store and in p, and returns whether it was a new best. An empty `map`
// means there is no older record to look for.
bool record_battle(Store &store, Progress &p, const std::string &battle, const std::string &level,
                   const battle_result &r, const std::string &map)
{
    if (!r.winner)
        return false;
    Progress stored;
    bool better = false;
    std::string why;
    // Works on the text the store passes in, not on p, so results stored since p was loaded are
    // kept. It resets `stored` first, so nothing of an earlier call is counted twice.
    auto merge = [&](Store::got now, const std::string &text, std::string &out, std::string &wrong) {
        stored = Progress{};
        std::string damage;
        if (now == Store::got::text && !stored.from_text(text, damage) && !set_damaged_aside(store, damage, wrong))
            return false;
        // Before recording, so that the new result is compared with the older bests too.
        if (!map.empty())
            stored.adopt(map, battle, level_key(NORMAL_LEVEL));
        better = stored.record(battle, level, r);
        out = stored.text();
        return reads_back(out, stored, wrong);
    };
    if (store.update(PROGRESS_NAME, merge, why)) {
        p = stored;
        return better;
    }
    // The result still counts for this run: the same merge is made in p, and the answer comes from
    // p's own bests.
    say("vorn: the progress is not kept: %s\n", why.c_str());
    if (!map.empty())
        p.adopt(map, battle, level_key(NORMAL_LEVEL));
    return p.record(battle, level, r);
}

}
