// Two units fight it out: blows, shots, the death and the end of the battle.
#include "tests/scenario/sim_support.h"

#include "session/run/outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

using scenario::guy_line;
using scenario::pass_state;
using scenario::run_sim;
using scenario::sim_run;

namespace {

constexpr int DIE = 4, STAND = 0, FIGHT = 2, CHASE = 3, PAUSE = 5;

struct health_drop {
    long pass;
    int from, to;
};

// Every pass in which the unit's health fell, with the values before and after.
std::vector<health_drop> drops_of(const sim_run &r, int id)
{
    std::vector<health_drop> out;
    int last = -1;
    for (const auto &p : r.passes) {
        const guy_line *g = p.guy(id);
        if (!g)
            continue;
        if (last >= 0 && g->health < last)
            out.push_back({p.pass, last, g->health});
        last = g->health;
    }
    return out;
}

// The passes in which the unit is in the trace.
std::vector<long> present(const sim_run &r, int id)
{
    std::vector<long> out;
    for (const auto &p : r.passes)
        if (p.guy(id))
            out.push_back(p.pass);
    return out;
}

std::vector<std::pair<int, int>> path_nodes(const std::string &path)
{
    std::vector<std::pair<int, int>> out;
    if (path == "-")
        return out;
    std::istringstream in(path);
    std::string node;
    while (std::getline(in, node, ';')) {
        size_t comma = node.find(',');
        out.push_back({std::stoi(node.substr(0, comma)), std::stoi(node.substr(comma + 1))});
    }
    return out;
}

// Checks the fight between killer and victim: ten blows of 5 ten passes
// apart, the death animation, the removal and the end of the battle.
void expect_fight_to_the_death(const sim_run &r, int killer, int victim, long death_passes)
{
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')), "Number of guys = 2");
    // The runner tells who won, with its one unit left, at the battle's
    // last pass.
    const scenario::guy_line *winner = r.passes[0].guy(killer);
    ASSERT_TRUE(winner);
    long end = r.passes.back().pass;
    EXPECT_EQ(r.output.substr(r.output.find('\n') + 1),
              std::string("vorn-sim: ") + (winner->control == 1 ? "victory" : "defeat") + " after " +
                  session::battle_length(end) + ", at pass " + std::to_string(end) + " \u2014 " +
                  (winner->control == 1 ? "1 of your 1 units and 0 of the computer's 1"
                                        : "0 of your 1 units and 1 of the computer's 1") +
                  " are left\n");

    auto drops = drops_of(r, victim);
    ASSERT_EQ(drops.size(), 10u);
    for (size_t i = 0; i < drops.size(); i++) {
        EXPECT_EQ(drops[i].from - drops[i].to, 5) << "blow " << i + 1;
        if (i > 0) {
            EXPECT_EQ(drops[i].pass - drops[i - 1].pass, 10) << "blow " << i + 1;
        }
    }
    long kill = drops.back().pass;
    const guy_line *dead = r.at(kill)->guy(victim);
    EXPECT_EQ(dead->health, 0);
    EXPECT_EQ(dead->action, DIE);
    EXPECT_EQ(dead->set, DIE);

    // The victim lies dying for the whole animation and then is gone.
    auto seen = present(r, victim);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back() - kill + 1, death_passes);
    for (long p = kill; p <= seen.back(); p++)
        EXPECT_EQ(r.at(p)->guy(victim)->action, DIE) << "pass " << p;

    // The killer stands again five passes after the kill.
    const guy_line *after = r.at(kill)->guy(killer);
    EXPECT_EQ(after->foe, -1);
    EXPECT_EQ(after->set, STAND);
    EXPECT_NE(r.at(kill + 4)->guy(killer)->action, STAND);
    EXPECT_EQ(r.at(kill + 5)->guy(killer)->action, STAND);

    // The pass that removes the victim leaves one side alone, and the
    // battle ends with it.
    const pass_state &last = r.passes.back();
    EXPECT_EQ(last.pass, seen.back() + 1);
    ASSERT_EQ(last.guys.size(), 1u);
    EXPECT_EQ(last.guys[0].id, killer);
    EXPECT_LT(drops_of(r, killer).size(), 10u);
}

TEST(Duel, MeleeToTheDeath)
{
    struct {
        const char *what;
        fixture::map_file map;
        std::string script;
        int killer, victim;
        long death_passes;
    } cases[] = {
        // Both see each other at once; the computer's unit comes first in
        // the list, strikes first in every pass and wins. The victim has
        // not had its turn in the pass of the kill.
        {"both attack", fixture::map_file().unit(5, 5, 1).unit(8, 5, 2), "", 508, 505, 19},
        // The computer's side is switched off and the player's unit is sent
        // against a unit that stands: the attacker strikes first and wins,
        // though its victim comes first in the list and had its turn.
        {"ordered attack", fixture::map_file().unit(2, 5, 1).unit(9, 5, 2),
         "1 type I\n" + scenario::click_square(2, 2, 5) + "4 type a\n" + scenario::click_square(5, 9, 5), 502, 509, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expect_fight_to_the_death(run_sim(c.map, c.script), c.killer, c.victim, c.death_passes);
    }
}

TEST(Duel, RangedFiresOneShotPerBlow)
{
    struct {
        const char *what;
        int px, py, pbyte, cx, cy, cbyte;
        int pshot, cshot;   // projectile kinds of the two sides
        int pxinc, pyinc;   // the player's shot increments
        long flight;        // passes a shot is in the trace
    } cases[] = {
        {"archers 3 across, 4 down", 2, 2, 3, 5, 6, 4, 0, 1, 6, 7, 12},
        {"casters 5 across", 2, 5, 5, 7, 5, 6, 2, 3, 10, 0, 10},
        {"archer above a caster", 4, 2, 3, 4, 7, 6, 0, 3, 0, 9, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fixture::map_file map;
        map.unit(c.px, c.py, static_cast<unsigned char>(c.pbyte)).unit(c.cx, c.cy, static_cast<unsigned char>(c.cbyte));
        auto r = run_sim(map, "");
        ASSERT_EQ(r.status, 0) << r.output;
        int pid = c.py * 100 + c.px, cid = c.cy * 100 + c.cx;

        // Nobody moves: the foes are in range from the start.
        for (const auto &p : r.passes)
            for (const auto &g : p.guys) {
                EXPECT_EQ(g.x, g.id % 100);
                EXPECT_EQ(g.y, g.id / 100);
            }

        // Every blow, and nothing else, sends one shot from the striker's
        // square to its foe's; it shows after its first move.
        int blows = 0, shots = 0;
        const pass_state *before = nullptr;
        for (const auto &p : r.passes) {
            std::vector<int> struck;
            if (before)
                for (const auto &g : p.guys) {
                    const guy_line *was = before->guy(g.id);
                    if (was && g.health < was->health)
                        struck.push_back(g.id);
                }
            std::vector<int> targets;
            for (const auto &s : p.shots)
                if (s.x == s.xinc && s.y == s.yinc) {
                    bool players = s.startx == c.px && s.starty == c.py;
                    EXPECT_EQ(s.type, players ? c.pshot : c.cshot);
                    EXPECT_EQ(s.xinc, players ? c.pxinc : -c.pxinc);
                    EXPECT_EQ(s.yinc, players ? c.pyinc : -c.pyinc);
                    targets.push_back((s.starty + s.desty / 20) * 100 + s.startx + s.destx / 20);
                }
            std::sort(struck.begin(), struck.end());
            std::sort(targets.begin(), targets.end());
            EXPECT_EQ(targets, struck) << "pass " << p.pass;
            blows += static_cast<int>(struck.size());
            shots += static_cast<int>(targets.size());
            before = &p;
        }
        EXPECT_GE(blows, 19);
        EXPECT_EQ(shots, blows);

        // Each shot flies its whole way and is gone after it: follow the
        // first one of each side, move by move.
        for (int from : {pid, cid}) {
            const scenario::shot_line *shot = nullptr;
            long first = -1;
            for (const auto &p : r.passes) {
                for (const auto &s : p.shots)
                    if (s.starty * 100 + s.startx == from && !shot) {
                        shot = &s;
                        first = p.pass;
                    }
                if (shot)
                    break;
            }
            ASSERT_TRUE(shot);
            auto moves = [](int offset, int inc) {
                return inc ? (std::abs(offset) + std::abs(inc) - 1) / std::abs(inc) : 0;
            };
            int mx = moves(shot->destx, shot->xinc), my = moves(shot->desty, shot->yinc);
            EXPECT_EQ(std::max(mx, my), c.flight);
            auto in_flight = [&](long pass, int x, int y) {
                const pass_state *p = r.at(pass);
                if (!p)
                    return false;
                for (const auto &s : p->shots)
                    if (s.starty * 100 + s.startx == from && s.x == x && s.y == y)
                        return true;
                return false;
            };
            for (int k = 1; k <= c.flight; k++)
                EXPECT_TRUE(in_flight(first + k - 1, shot->xinc * std::min(k, mx), shot->yinc * std::min(k, my)))
                    << "move " << k;
            ASSERT_TRUE(r.at(first + c.flight));
            EXPECT_FALSE(in_flight(first + c.flight, shot->xinc * mx, shot->yinc * my));
        }
    }
}

TEST(Duel, ChaseAroundAWall)
{
    // A wall between the two, with gaps at both ends; the computer's unit is
    // sent after the player's and has to go round.
    fixture::map_file map;
    map.unit(2, 5, 1).unit(8, 5, 2);
    for (int y = 2; y <= 8; y++)
        map.object(5, y, 1);
    auto r = run_sim(map, "");
    ASSERT_EQ(r.status, 0) << r.output;
    auto wall = [](int x, int y) { return x == 5 && y >= 2 && y <= 8; };

    bool went_round = false, chased = false;
    const pass_state *before = nullptr;
    for (const auto &p : r.passes) {
        for (const auto &g : p.guys) {
            EXPECT_FALSE(wall(g.x, g.y)) << "pass " << p.pass << " unit " << g.id;
            const guy_line *was = before ? before->guy(g.id) : nullptr;
            if (was) {
                EXPECT_LE(std::abs(g.x - was->x), 1);
                EXPECT_LE(std::abs(g.y - was->y), 1);
            }
            auto nodes = path_nodes(g.path);
            for (const auto &n : nodes)
                EXPECT_FALSE(wall(n.first, n.second)) << "pass " << p.pass << " path " << g.path;
            if (g.id == 508 && g.action == CHASE && !nodes.empty()) {
                chased = true;
                for (const auto &n : nodes)
                    if (n.second < 2 || n.second > 8)
                        went_round = true;
            }
        }
        before = &p;
    }
    EXPECT_TRUE(chased);
    EXPECT_TRUE(went_round);

    // The first plan of the chase ends on the foe's square.
    for (const auto &p : r.passes) {
        const guy_line *g = p.guy(508);
        if (g && !path_nodes(g->path).empty()) {
            EXPECT_EQ(path_nodes(g->path).back(), std::make_pair(2, 5));
            break;
        }
    }

    // They end up fighting it out: both take blows, one falls.
    bool met = false;
    for (const auto &p : r.passes) {
        const guy_line *a = p.guy(508), *b = p.guy(502);
        if (a && b && (a->action == FIGHT || a->action == PAUSE) && a->foe == 502 && b->foe == 508)
            met = true;
    }
    EXPECT_TRUE(met);
    EXPECT_FALSE(drops_of(r, 508).empty());
    EXPECT_FALSE(drops_of(r, 502).empty());
    ASSERT_EQ(r.passes.back().guys.size(), 1u);
}

}
