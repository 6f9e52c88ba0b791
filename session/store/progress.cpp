#include "session/store/progress.h"

#include "session/base/lines.h"
#include "session/store/toml_text.h"

#include <algorithm>

#include <cstdio>

namespace session {

bool battle_best::operator==(const battle_best &o) const
{
    return played == o.played && wins == o.wins && fastest_win == o.fastest_win && most_left == o.most_left;
}

battle_best Progress::of(const std::string &battle) const
{
    auto it = battles.find(battle);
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

}

bool Progress::record(const std::string &battle, const battle_outcome &o)
{
    if (!o.winner)
        return false;
    battle_best &b = battles[battle];
    count_one(b.played);
    if (o.winner < 0)
        return false;
    const long passes = static_cast<long>(std::min<long long>(std::max(o.passes, 1L), MOST));
    bool better = b.wins == 0 || passes < b.fastest_win || o.left.player > b.most_left;
    if (b.wins == 0 || passes < b.fastest_win)
        b.fastest_win = passes;
    if (o.left.player > b.most_left)
        b.most_left = o.left.player;
    count_one(b.wins);
    return better;
}

namespace {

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

}

bool Progress::from_text(const std::string &text, std::string &why)
{
    battles.clear();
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
    std::map<std::string, battle_best> read;
    for (const auto &[name, node] : *all->as_table()) {
        const toml::table *b = node.as_table();
        std::string where = "battle \"" + printable(std::string(name.str()), 80) + "\": ";
        if (!b) {
            why = where + "not a table";
            return false;
        }
        long long played, wins, fastest, left;
        if (!count(*b, "played", played, why) || !count(*b, "wins", wins, why) ||
            !count(*b, "fastest_win", fastest, why) || !count(*b, "most_left", left, why)) {
            why = where + why;
            return false;
        }
        if (wins > played || (wins > 0) != (fastest > 0)) {
            why = where + "its wins, games and fastest win do not agree";
            return false;
        }
        read[std::string(name.str())] = battle_best{static_cast<int>(played), static_cast<int>(wins),
                                                    static_cast<long>(fastest), static_cast<int>(left)};
    }
    battles = std::move(read);
    return true;
}

std::string Progress::text() const
{
    toml::table all;
    for (const auto &[name, b] : battles)
        all.insert(name, toml::table{
                             {"played", b.played},
                             {"wins", b.wins},
                             {"fastest_win", static_cast<int64_t>(b.fastest_win)},
                             {"most_left", b.most_left},
                         });
    toml::table t;
    if (!all.empty())
        t.insert("battle", std::move(all));
    return toml_text(t, "vorn's progress: the best result of each battle, written by the game.\n"
                        "played: battles fought to the end; wins; fastest_win: the passes of the\n"
                        "fastest win, 60 a second; most_left: the most of your units left after a win");
}

namespace {

// A damaged record goes aside, with one line that says so; false, with
// why, when it cannot (it is then left as it is).
bool set_damaged_aside(Store &store, const std::string &damage, std::string &why)
{
    const std::string what = store.where(PROGRESS_NAME) + ": " + damage;
    std::string aside;
    if (!store.set_aside(PROGRESS_NAME, aside)) {
        why = what + ", and it cannot be kept beside: " + aside;
        return false;
    }
    std::fprintf(stderr, "vorn: %s; the record starts afresh, the old one is kept as %s.bad\n", what.c_str(),
                 PROGRESS_NAME);
    return true;
}

// Whether `text` reads back as the record `p`.
bool reads_back(const std::string &text, const Progress &p, std::string &why)
{
    Progress back;
    std::string wrong;
    if (back.from_text(text, wrong) && back.all() == p.all())
        return true;
    why = "the record would not read back as written" + (wrong.empty() ? "" : " (" + wrong + ")");
    return false;
}

}

Progress load_progress(Store &store)
{
    Progress p;
    std::string text, why;
    switch (store.read(PROGRESS_NAME, text, why)) {
    case Store::got::none: return p;
    case Store::got::unreadable:
        std::fprintf(stderr, "vorn: the progress cannot be read: %s; it is left as it is\n", why.c_str());
        return p;
    case Store::got::text: break;
    }
    std::string failed;
    if (!p.from_text(text, why) && !set_damaged_aside(store, why, failed))
        std::fprintf(stderr, "vorn: %s; it is left as it is\n", failed.c_str());
    return p;
}

bool record_battle(Store &store, Progress &p, const std::string &battle, const battle_outcome &o)
{
    if (!o.winner)
        return false;
    Progress stored;
    bool better = false;
    std::string why;
    auto merge = [&](Store::got now, const std::string &text, std::string &out, std::string &wrong) {
        stored = Progress{};
        std::string damage;
        if (now == Store::got::text && !stored.from_text(text, damage) && !set_damaged_aside(store, damage, wrong))
            return false;
        better = stored.record(battle, o);
        out = stored.text();
        return reads_back(out, stored, wrong);
    };
    if (store.update(PROGRESS_NAME, merge, why)) {
        p = stored;
        return better;
    }
    std::fprintf(stderr, "vorn: the progress is not kept: %s\n", why.c_str());
    return p.record(battle, o);
}

}
