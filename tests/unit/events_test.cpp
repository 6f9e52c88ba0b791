// What happened in each pass, as the sounds and the statistics read it:
// every blow, shot and fall of a battle against what its trace shows.
#include "session/figures/events.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "session/run/trace.h"
#include "tests/support/fixtures.h"

#include "game/vorn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using session::battle_event;
using session::happening;

class Collect : public session::Watcher {
public:
    explicit Collect(const session::BattleEvents &e) : events(e) {}
    void after_flip(long pass, const std::string &) override
    {
        for (const battle_event &e : events.last_pass())
            all.push_back(e);
        // Each unit's health after the pass, to hold the blows against.
        for (const vorn::guy_type *g = vorn::guys; g; g = g->next)
            health[pass][session::unit_id(g)] = g->health;
    }
    const session::BattleEvents &events;
    std::vector<battle_event> all;
    std::map<long, std::map<int, int>> health;
};

// Plays the map to its end in this process, through the pass driver.
std::vector<battle_event> play(const fixture::map_file &map, std::map<long, std::map<int, int>> &health)
{
    char home[4096];
    EXPECT_TRUE(getcwd(home, sizeof home));
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, map);
    EXPECT_EQ(chdir(dir.c_str()), 0);
    session::Driver driver;
    session::BattleEvents events;
    Collect collect(events);
    driver.watch(&events);
    driver.watch(&collect);
    driver.stop_after(3000);
    testing::internal::CaptureStdout();   // the count line
    session::run_battle(driver, 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(chdir(home), 0);
    health = collect.health;
    return collect.all;
}

long count(const std::vector<battle_event> &all, happening k, int unit = -2)
{
    long n = 0;
    for (const auto &e : all)
        n += e.kind == k && (unit == -2 || e.unit == unit);
    return n;
}

TEST(BattleEvents, EveryBlowShotAndFallOfADuel)
{
    struct {
        const char *what;
        fixture::map_file map;
        bool ranged;   // the computer's unit shoots
    } cases[] = {
        {"swords", fixture::map_file().unit(5, 5, 1).unit(8, 5, 2), false},
        {"arrows", fixture::map_file().unit(5, 5, 1).unit(9, 5, 4), true},
        {"fireballs", fixture::map_file().unit(5, 5, 1).unit(9, 5, 6), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::map<long, std::map<int, int>> health;
        auto all = play(c.map, health);
        ASSERT_EQ(count(all, happening::fall), 1);
        int victim = -1, killer = -1;
        for (const auto &e : all)
            if (e.kind == happening::fall)
                victim = e.unit, killer = e.other;
        EXPECT_NE(killer, victim);
        EXPECT_TRUE(killer == 505 || killer == 508 || killer == 509);
        // Each blow took 5 of its foe's health in the pass it is told in;
        // the victim's 50 are ten blows.
        std::map<long, std::map<int, int>> dropped;
        for (const auto &e : all)
            if (e.kind == happening::blow)
                dropped[e.pass][e.other] += 5;
        for (const auto &[pass, units] : health) {
            for (const auto &[id, h] : units) {
                if (pass > 0 && health[pass - 1].count(id)) {
                    EXPECT_EQ(health[pass - 1][id] - h, dropped[pass][id]) << "unit " << id << " pass " << pass;
                }
            }
        }
        long on_victim = 0;
        for (const auto &e : all)
            on_victim += e.kind == happening::blow && e.other == victim;
        EXPECT_EQ(on_victim, 10);
        // A shooter's every blow comes with its shot; the shots arrive.
        EXPECT_EQ(count(all, happening::shot), c.ranged ? count(all, happening::blow, 509) : 0);
        EXPECT_EQ(count(all, happening::burst) > 0, c.ranged);
    }
}

}
