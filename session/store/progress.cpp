#include "session/store/progress.h"

#include "session/store/toml_text.h"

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

bool Progress::record(const std::string &battle, const battle_outcome &o)
{
    if (!o.winner)
        return false;
    battle_best &b = battles[battle];
    b.played++;
    if (o.winner < 0)
        return false;
    bool better = b.wins == 0 || o.passes < b.fastest_win || o.left.player > b.most_left;
    if (b.wins == 0 || o.passes < b.fastest_win)
        b.fastest_win = o.passes;
    if (o.left.player > b.most_left)
        b.most_left = o.left.player;
    b.wins++;
    return better;
}

namespace {

constexpr long long MOST = 2147483647LL;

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
    if (!parse_toml(text, t, why)) {
        why = "not TOML (" + why + ")";
        return false;
    }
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
        std::string where = "battle \"" + std::string(name.str()) + "\": ";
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

Progress load_progress(Store &store)
{
    Progress p;
    std::string text, why;
    Store::got got = store.read(PROGRESS_NAME, text, why);
    if (got == Store::got::none)
        return p;
    if (got == Store::got::text && p.from_text(text, why))
        return p;
    store.set_aside(PROGRESS_NAME);
    std::fprintf(stderr, "vorn: %s: %s; the record starts afresh, the old one is kept as %s.bad\n",
                 store.where(PROGRESS_NAME).c_str(), why.c_str(), PROGRESS_NAME);
    return Progress{};
}

bool save_progress(Store &store, const Progress &p)
{
    std::string why;
    if (store.write(PROGRESS_NAME, p.text(), why))
        return true;
    std::fprintf(stderr, "vorn: the progress is not kept: %s\n", why.c_str());
    return false;
}

}
