// How a battle ends: a side wiped out, or Esc.
#include "tests/scenario/sim_support.h"

#include <gtest/gtest.h>

#include <tuple>

using scenario::run_sim;

namespace {

TEST(Ending, MapWithoutComputerUnitsEndsAfterOnePass)
{
    fixture::map_file map;
    map.unit(5, 5, 1).unit(7, 5, 3);
    auto r = run_sim(map, "");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.passes.size(), 2u);   // the first frame and one pass
    EXPECT_EQ(r.passes[1].pass, 1);
    EXPECT_EQ(r.output,
              "Number of guys = 2\n"
              "vorn-sim: victory after 0:00, at pass 1 \u2014 2 of your 2 units and 0 of the computer's 0 are "
              "left\n");
}

TEST(Ending, MapWithoutPlayerUnitsEndsAfterOnePass)
{
    fixture::map_file map;
    map.unit(5, 5, 2).unit(7, 5, 4).unit(9, 9, 6);
    auto r = run_sim(map, "");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.passes.size(), 2u);
    EXPECT_EQ(r.passes[1].pass, 1);
    EXPECT_EQ(r.output, "Number of guys = 3\n"
                        "vorn-sim: defeat after 0:00, at pass 1 \u2014 0 of your 0 units and 3 of the computer's 3 are "
                        "left\n");
}

// Two swordsmen that close in on each other: something changes every pass.
fixture::map_file closing_in()
{
    fixture::map_file map;
    map.unit(5, 5, 1).unit(8, 5, 2);
    return map;
}

TEST(Ending, EscFinishesItsPassThenEnds)
{
    struct {
        const char *what;
        std::string script, options;
        long last;
    } cases[] = {
        {"Esc typed", "3 type esc\n", "--seed 1", 3},
        {"Esc behind a letter", "2 type a\n2 type esc\n", "--seed 1", 3},
        {"pass limit", "", "--seed 1 --passes 4", 4},
        {"pass limit in the first pass", "", "--seed 1 --passes 1", 1},
        // The game still plays a pass to read its Esc, but that pass is
        // not the run's.
        {"no pass: the first frame alone", "", "--seed 1 --passes 0", 0},
    };
    // The same battle without an ending, to compare the passes with.
    auto whole = run_sim(closing_in(), "");
    ASSERT_EQ(whole.status, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto r = run_sim(closing_in(), c.script, c.options);
        EXPECT_EQ(r.status, 0);
        // The runner says where it ended.
        EXPECT_EQ(r.output, "Number of guys = 2\nvorn-sim: battle ended after 0:00, at pass " + std::to_string(c.last) +
                                " \u2014 1 of your 1 units and 1 of the computer's 1 are left\n");
        ASSERT_EQ(r.passes.size(), static_cast<size_t>(c.last + 1));
        // The last pass was played out in full: its units moved on as in
        // the battle that went on.
        for (long p = 1; p <= c.last; p++) {
            ASSERT_EQ(r.passes[p].guys.size(), whole.passes[p].guys.size());
            for (size_t i = 0; i < r.passes[p].guys.size(); i++) {
                EXPECT_EQ(r.passes[p].guys[i].x, whole.passes[p].guys[i].x) << "pass " << p;
                EXPECT_EQ(r.passes[p].guys[i].frame, whole.passes[p].guys[i].frame) << "pass " << p;
                EXPECT_EQ(r.passes[p].guys[i].action, whole.passes[p].guys[i].action) << "pass " << p;
            }
        }
    }
}

TEST(Ending, PassLimitBeyondTheBattleChangesNothing)
{
    auto whole = run_sim(closing_in(), "");
    auto limited = run_sim(closing_in(), "", "--seed 1 --passes 100000");
    EXPECT_EQ(limited.status, 0);
    EXPECT_EQ(limited.output, whole.output);
    EXPECT_EQ(limited.trace, whole.trace);
    EXPECT_LT(whole.passes.size(), 1000u);
}

TEST(Ending, SameSeedSameRun)
{
    // Three against three, with two of the player's units left idle far
    // off so that the random turning of standing units shows.
    fixture::map_file map;
    map.unit(20, 20, 1).unit(21, 22, 3).unit(22, 20, 5);
    map.unit(26, 20, 2).unit(27, 22, 4).unit(26, 24, 6);
    map.unit(1, 1, 1).unit(3, 1, 3);
    const std::string limit = " --passes 400";
    auto a = run_sim(map, "", "--seed 7" + limit);
    auto b = run_sim(map, "", "--seed 7" + limit);
    auto c = run_sim(map, "", "--seed 8" + limit);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(a.passes.size(), 401u);
    EXPECT_EQ(a.trace, b.trace);

    // Another seed changes only which way idle units look.
    ASSERT_EQ(c.passes.size(), a.passes.size());
    bool turned_otherwise = false;
    for (size_t p = 0; p < a.passes.size(); p++) {
        const auto &pa = a.passes[p], &pc = c.passes[p];
        EXPECT_EQ(pa.selected, pc.selected);
        ASSERT_EQ(pa.guys.size(), pc.guys.size()) << "pass " << p;
        ASSERT_EQ(pa.shots.size(), pc.shots.size()) << "pass " << p;
        for (size_t i = 0; i < pa.guys.size(); i++) {
            auto ga = pa.guys[i], gc = pc.guys[i];
            if (ga.dir != gc.dir || ga.rotate != gc.rotate)
                turned_otherwise = true;
            ga.dir = gc.dir;
            ga.rotate = gc.rotate;
            EXPECT_EQ(std::tie(ga.id, ga.x, ga.y, ga.action, ga.set, ga.health, ga.foe, ga.destx, ga.desty, ga.dist,
                               ga.frame, ga.xdir, ga.ydir, ga.path),
                      std::tie(gc.id, gc.x, gc.y, gc.action, gc.set, gc.health, gc.foe, gc.destx, gc.desty, gc.dist,
                               gc.frame, gc.xdir, gc.ydir, gc.path))
                << "pass " << p << " unit " << ga.id;
        }
    }
    EXPECT_TRUE(turned_otherwise);
}

}
