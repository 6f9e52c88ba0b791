// The player's hand on the battle: presses on the map view and the mini-map,
// the order letters, Left Shift and the scrolling of the view.
#include "tests/scenario/sim_support.h"

#include <gtest/gtest.h>

#include <sstream>

using scenario::click_square;
using scenario::guy_line;
using scenario::pass_state;
using scenario::pointer_x;
using scenario::pointer_y;
using scenario::run_sim;
using scenario::sim_run;

namespace {

constexpr int STAND = 0, WALK = 1, CHASE = 3;

// The computer's side is switched off in the first pass so that only the
// player's orders move anything; its one unit stands far away.
const std::string ai_off = "1 type I\n";

// Nothing ends these battles but the pass limit.
std::string passes(long n) { return "--seed 1 --passes " + std::to_string(n); }

std::string line(long pass, const std::string &event) { return std::to_string(pass) + " " + event + "\n"; }

std::string pointer_on(long pass, int col, int row)
{
    return line(pass, "mouse " + std::to_string(pointer_x(col)) + " " + std::to_string(pointer_y(row)));
}

const pass_state &state(const sim_run &r, long pass)
{
    const pass_state *p = r.at(pass);
    if (!p)
        throw std::runtime_error("the run ended before pass " + std::to_string(pass));
    return *p;
}

TEST(Clicks, MoveOrder)
{
    fixture::map_file map;
    map.unit(2, 2, 1).unit(90, 90, 2);
    auto r = run_sim(map, ai_off + click_square(2, 2, 2) + line(4, "type m") + click_square(6, 6, 4), passes(50));
    ASSERT_EQ(r.status, 0) << r.output;

    EXPECT_EQ(state(r, 1).selected, std::vector<int>{});
    EXPECT_EQ(state(r, 2).selected, std::vector<int>{202});
    EXPECT_EQ(state(r, 3).usercommand, 0);
    EXPECT_EQ(state(r, 4).usercommand, 1);
    EXPECT_EQ(state(r, 5).usercommand, 1);   // the pointer is not there yet
    EXPECT_EQ(state(r, 6).usercommand, 0);
    EXPECT_EQ(state(r, 6).selected, std::vector<int>{202});

    // The order takes at the unit's turn in the same pass: one step done.
    const guy_line *g = state(r, 6).guy(202);
    EXPECT_EQ(g->set, WALK);
    EXPECT_EQ(g->action, WALK);
    EXPECT_EQ(g->foe, -1);
    EXPECT_EQ(g->destx, 6);
    EXPECT_EQ(g->desty, 4);
    EXPECT_EQ(g->dist, 2);
    EXPECT_EQ(g->path, "3,3;4,4;5,4;6,4");
    EXPECT_EQ(g->x, 3);
    EXPECT_EQ(g->y, 3);

    // One square per ten passes along the path, then it stands there.
    EXPECT_EQ(state(r, 16).guy(202)->x, 4);
    EXPECT_EQ(state(r, 26).guy(202)->x, 5);
    const guy_line *there = state(r, 36).guy(202);
    EXPECT_EQ(there->x, 6);
    EXPECT_EQ(there->y, 4);
    const guy_line *rest = state(r, 46).guy(202);
    EXPECT_EQ(rest->action, STAND);
    EXPECT_EQ(rest->path, "-");
    EXPECT_EQ(rest->x, 6);
}

TEST(Clicks, AttackOrderOnAUnit)
{
    fixture::map_file map;
    map.unit(2, 5, 1).unit(9, 5, 2);
    auto r = run_sim(map, ai_off + click_square(2, 2, 5) + line(4, "type a") + click_square(5, 9, 5),
                     "--seed 1 --passes 20");
    ASSERT_EQ(r.status, 0) << r.output;

    EXPECT_EQ(state(r, 4).usercommand, 2);
    EXPECT_EQ(state(r, 5).usercommand, 0);
    EXPECT_EQ(state(r, 5).selected, std::vector<int>{502});

    // The attacker has its foe and finds it out of reach in the same pass;
    // its target square is still its own, and no path is searched yet.
    const guy_line *g = state(r, 5).guy(502);
    EXPECT_EQ(g->foe, 509);
    EXPECT_EQ(g->set, CHASE);
    EXPECT_EQ(g->path, "-");
    EXPECT_EQ(g->destx, 2);
    EXPECT_EQ(g->desty, 5);
    // At its next turn it plans a way onto the foe's square and sets off.
    const guy_line *next = state(r, 6).guy(502);
    EXPECT_EQ(next->destx, 9);
    EXPECT_EQ(next->desty, 5);
    EXPECT_EQ(next->path, "3,5;4,5;5,5;6,5;7,5;8,5;9,5");
    EXPECT_EQ(next->x, 3);
    // The unit under attack has not noticed anything yet.
    EXPECT_EQ(state(r, 6).guy(509)->foe, -1);
}

TEST(Clicks, LeftShiftAddsToTheSelection)
{
    fixture::map_file map;
    map.unit(2, 2, 1).unit(4, 2, 1).unit(6, 2, 1).unit(90, 90, 2);
    std::string script = ai_off + line(1, "press lshift") + click_square(2, 2, 2) + click_square(4, 4, 2) +
                         click_square(6, 1, 1) +   // an empty square leaves the selection
                         click_square(8, 2, 2) +   // a chosen unit is not chosen twice
                         line(10, "release lshift") + click_square(11, 6, 2) + click_square(13, 1, 1);
    auto r = run_sim(map, script, passes(15));
    ASSERT_EQ(r.status, 0) << r.output;
    struct {
        long pass;
        std::vector<int> selected;
    } expected[] = {
        {1, {}}, {2, {202}}, {4, {202, 204}}, {6, {202, 204}}, {8, {202, 204}}, {11, {206}}, {13, {}},
    };
    for (const auto &e : expected)
        EXPECT_EQ(state(r, e.pass).selected, e.selected) << "pass " << e.pass;
}

TEST(Clicks, HeldButtonSelectsOnce)
{
    fixture::map_file map;
    map.unit(2, 2, 1).unit(4, 2, 1).unit(90, 90, 2);
    std::string script = ai_off + pointer_on(2, 2, 2) + line(2, "buttons 1") +
                         pointer_on(4, 4, 2) +   // dragged onto the other unit, still held
                         line(7, "buttons 0") + line(8, "buttons 1") + line(9, "buttons 0");
    auto r = run_sim(map, script, passes(10));
    ASSERT_EQ(r.status, 0) << r.output;
    for (long p = 2; p <= 7; p++)
        EXPECT_EQ(state(r, p).selected, std::vector<int>{202}) << "pass " << p;
    EXPECT_EQ(state(r, 8).selected, std::vector<int>{204});
}

TEST(Clicks, APressStaysUsedUpWhileAnArrowIsHeld)
{
    // The button comes up and goes down again while the view scrolls: the
    // loop does not look at the button then, so the second press counts
    // only after a release seen with no arrow held.
    fixture::map_file map;
    map.unit(2, 2, 1).unit(3, 2, 1).unit(90, 90, 2);
    std::string script = ai_off + pointer_on(2, 2, 2) + line(2, "buttons 1") + line(3, "press right") +
                         line(4, "buttons 0") + pointer_on(5, 0, 2) + line(5, "buttons 1") + line(6, "release right") +
                         line(8, "buttons 0") + line(9, "buttons 1");
    auto r = run_sim(map, script, passes(10));
    ASSERT_EQ(r.status, 0) << r.output;
    for (long p = 2; p <= 8; p++)
        EXPECT_EQ(state(r, p).selected, std::vector<int>{202}) << "pass " << p;
    EXPECT_EQ(state(r, 9).selected, std::vector<int>{203});
}

// Where the view is, as the click-to-square mapping shows it: each case moves
// the view, then presses on a view square; the unit selected tells which
// world square lay there.
TEST(Clicks, ViewMoves)
{
    fixture::map_file map;
    for (auto xy : {std::make_pair(0, 5), {1, 5}, {3, 5}, {0, 3}, {0, 2}, {99, 5}, {95, 95}, {51, 52}})
        map.unit(xy.first, xy.second, 1);
    map.unit(60, 80, 2);

    struct {
        const char *what;
        std::string script;
        long pass;   // the first pass with the unit selected
        int selected;
    } cases[] = {
        {"right arrow for three passes", line(1, "press right") + line(4, "release right") + click_square(4, 0, 5), 4,
         503},
        {"a press while an arrow is held waits for its release",
         line(1, "press right") + pointer_on(2, 0, 5) + line(2, "buttons 1") + line(4, "release right") +
             line(6, "buttons 0"),
         4, 503},
        {"down arrow for two passes", line(1, "press down") + line(3, "release down") + click_square(3, 0, 0), 3, 200},
        {"left and right together go left",
         line(1, "press right") + line(4, "press left") + line(6, "release right") + line(6, "release left") +
             click_square(6, 0, 5),
         6, 501},
        {"pointer at the right edge", line(1, "mouse 320 120") + click_square(4, 0, 5), 4, 503},
        {"pointer just inside the right edge", line(1, "mouse 313 120") + click_square(4, 0, 5), 4, 503},
        {"pointer at 312 does not scroll", line(1, "mouse 312 120") + click_square(4, 0, 5), 4, 500},
        {"pointer at the bottom edge", line(1, "mouse 160 240") + click_square(4, 0, 0), 4, 300},
        {"pointer at the left edge stays at column 0", line(1, "mouse 0 120") + click_square(4, 0, 5), 4, 500},
        {"the right edge stops at column 89", line(1, "mouse 320 120") + click_square(120, 10, 5), 120, 599},
        {"mini-map bottom-right corner",
         line(1, "mouse 75 72") + line(1, "buttons 1") + line(2, "buttons 0") + click_square(3, 6, 6), 3, 9595},
        {"mini-map middle",
         line(1, "mouse 42 39") + line(1, "buttons 1") + line(2, "buttons 0") + click_square(3, 1, 2), 3, 5251},
        {"a press held from the mini-map onto the view selects",
         line(1, "mouse 42 39") + line(1, "buttons 1") + pointer_on(3, 1, 2) + line(5, "buttons 0"), 3, 5251},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto r = run_sim(map, ai_off + c.script, passes(c.pass + 1));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(state(r, c.pass - 1).selected, std::vector<int>{});
        EXPECT_EQ(state(r, c.pass).selected, std::vector<int>{c.selected});
    }
}

TEST(Keys, LettersAreReadOnePerPassInTheOrderTyped)
{
    fixture::map_file map;
    map.unit(2, 5, 1).unit(9, 5, 2);
    auto r = run_sim(map, "2 type a\n2 type m\n2 type x\n2 type A\n", passes(7));
    ASSERT_EQ(r.status, 0) << r.output;
    int expected[] = {0, 0, 2, 1, 1, 2, 2};
    for (long p = 0; p < 7; p++)
        EXPECT_EQ(state(r, p).usercommand, expected[p]) << "pass " << p;
}

TEST(Keys, IToggleSwitchesTheComputerSide)
{
    // Out of each other's sight, so only the computer side's choice starts
    // the fight.
    fixture::map_file map;
    map.unit(2, 5, 1).unit(9, 5, 2);
    auto r = run_sim(map, "1 type I\n4 type i\n", passes(5));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(state(r, 0).aitog, 1);
    for (long p = 1; p <= 3; p++) {
        EXPECT_EQ(state(r, p).aitog, 0) << "pass " << p;
        EXPECT_EQ(state(r, p).guy(509)->foe, -1) << "pass " << p;
    }
    EXPECT_EQ(state(r, 4).aitog, 1);
    EXPECT_EQ(state(r, 4).guy(509)->foe, 502);
}

}
