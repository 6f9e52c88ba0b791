// Facing towards a square, the scan for nearby units and the computer
// side's choice of target.
#include "game/vorn.h"
#include "tests/support/battle.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using vorn::guy_type;
using Offsets = std::vector<std::pair<int, int>>;

TEST(Direction, FacingAndSignsByTarget)
{
    struct Case {
        int dx, dy;   // target relative to the unit
        int dir, xdir, ydir;
    };
    const Case cases[] = {
        {0, -1, 0, 0, 1},
        {-1, -1, 1, 1, 1},
        {-1, 0, 2, 1, 0},
        {-1, 1, 3, 1, -1},
        {0, 1, 4, 0, -1},
        {1, 1, 5, -1, -1},
        {1, 0, 6, -1, 0},
        {1, -1, 7, -1, 1},
        // Only the signs count.
        {2, -5, 7, -1, 1},
        {-30, 1, 3, 1, -1},
        {0, 40, 4, 0, -1},
        {-9, 0, 2, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        guy_type g{};
        g.x = 50;
        g.y = 50;
        g.dir = 3;
        EXPECT_EQ(vorn::direction(&g, 50 + c.dx, 50 + c.dy), c.dir);
        EXPECT_EQ(g.x_direction, c.xdir);
        EXPECT_EQ(g.y_direction, c.ydir);
        EXPECT_EQ(g.dir, 3);   // the caller stores the facing
    }
}

TEST(Direction, OwnSquareKeepsTheCurrentFacing)
{
    for (int dir = 0; dir < 8; dir++) {
        guy_type g{};
        g.x = 20;
        g.y = 30;
        g.dir = dir;
        g.x_direction = 1;
        g.y_direction = -1;
        EXPECT_EQ(vorn::direction(&g, 20, 30), dir);
        EXPECT_EQ(g.x_direction, 0);
        EXPECT_EQ(g.y_direction, 0);
    }
}

// The squares checkcircle looks at, in the order it looks: rings 1 to 3
// whole and the twelve squares of ring 4 within a squared distance of 17,
// nearest ring first, each ring walked clockwise on the screen from the
// square straight to the left (left, up, right, down).
Offsets scan_pattern()
{
    Offsets out;
    auto keep = [&out](int ring, int dx, int dy) {
        if (ring < 4 || dx * dx + dy * dy <= 17)
            out.emplace_back(dx, dy);
    };
    for (int ring = 1; ring <= 4; ring++) {
        // Round the ring's edge: up the left side, along the top, down the
        // right side, back along the bottom and up to just below the start.
        const struct {
            int dx, dy, steps;
        } legs[] = {{0, -1, ring}, {1, 0, 2 * ring}, {0, 1, 2 * ring}, {-1, 0, 2 * ring}, {0, -1, ring - 1}};
        int dx = -ring, dy = 0;
        keep(ring, dx, dy);
        for (const auto &leg : legs) {
            for (int k = 0; k < leg.steps; k++) {
                dx += leg.dx;
                dy += leg.dy;
                keep(ring, dx, dy);
            }
        }
    }
    return out;
}

// Enemies on every other square of the world; checkcircle is asked again and
// again, each found unit taken off the unit layer, until nothing is found.
Offsets scan_order(int x, int y)
{
    fixture::fresh_battle();
    for (int sy = 0; sy < 100; sy++)
        for (int sx = 0; sx < 100; sx++)
            if (sx != x || sy != y)
                fixture::place(sx, sy, 1);
    guy_type *me = fixture::place(x, y, 0);
    Offsets found;
    while (guy_type *g = vorn::checkcircle(me, 0)) {
        found.emplace_back(g->x - x, g->y - y);
        vorn::guymap[g->y * 100 + g->x] = nullptr;
        if (found.size() > 60)
            break;
    }
    return found;
}

TEST(CheckCircle, ScansThePatternInOrderAndStaysInTheWorld)
{
    struct Case {
        int x, y;
        std::function<bool(int, int)> inside;
    };
    const Case cases[] = {
        {50, 50, [](int, int) { return true; }},
        {0, 0, [](int dx, int dy) { return dx >= 0 && dy >= 0; }},
        {99, 99, [](int dx, int dy) { return dx <= 0 && dy <= 0; }},
        {0, 50, [](int dx, int) { return dx >= 0; }},
        {99, 50, [](int dx, int) { return dx <= 0; }},
        {50, 1, [](int, int dy) { return dy >= -1; }},
    };
    ASSERT_EQ(scan_pattern().size(), 60u);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        Offsets expected;
        for (auto [dx, dy] : scan_pattern())
            if (c.inside(dx, dy))
                expected.emplace_back(dx, dy);
        EXPECT_EQ(scan_order(c.x, c.y), expected);
    }
}

TEST(CheckCircle, FirstHitBySideAndPattern)
{
    struct Unit {
        int dx, dy, type;
    };
    struct Case {
        const char *name;
        std::vector<Unit> units;
        unsigned friends;
        bool found;
        int dx, dy;
    };
    // The scanning unit is a player swordsman (type 0) on (50, 50).
    const Case cases[] = {
        {"left before right", {{1, 0, 1}, {-1, 0, 1}}, 0, true, -1, 0},
        {"corner of ring 3 before ring 4", {{4, 0, 1}, {3, 3, 1}}, 0, true, 3, 3},
        {"(4, 2) is not scanned", {{4, 2, 1}}, 0, false, 0, 0},
        {"(0, 5) is not scanned", {{0, 5, 1}}, 0, false, 0, 0},
        {"(4, 1) is", {{4, 1, 1}}, 0, true, 4, 1},
        {"nothing around", {}, 0, false, 0, 0},
        {"friends passed over", {{-1, 0, 2}, {0, -1, 4}, {2, 2, 3}}, 0, true, 2, 2},
        {"enemies passed over when looking for friends", {{-1, 0, 1}, {0, -1, 5}, {2, 2, 4}}, 1, true, 2, 2},
        {"any nonzero asks for friends", {{1, 0, 1}, {2, 0, 0}}, 7, true, 2, 0},
        {"no friend around", {{1, 0, 1}}, 1, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::fresh_battle();
        for (const Unit &u : c.units)
            fixture::place(50 + u.dx, 50 + u.dy, u.type);
        guy_type *me = fixture::place(50, 50, 0);
        guy_type *hit = vorn::checkcircle(me, c.friends);
        if (!c.found) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->x - 50, c.dx);
        EXPECT_EQ(hit->y - 50, c.dy);
    }
}

TEST(ComputerSide, IdleComputerUnitsAllGoForTheFirstLivingPlayerUnit)
{
    fixture::fresh_battle();
    guy_type *far_player = fixture::place(5, 5, 2);
    guy_type *idle1 = fixture::place(60, 60, 1);
    guy_type *walking = fixture::place(70, 60, 3);
    guy_type *chasing = fixture::place(80, 60, 5);
    guy_type *busy = fixture::place(90, 60, 1);
    guy_type *dying_player = fixture::place(6, 5, 0);
    guy_type *idle2 = fixture::place(60, 70, 5);
    guy_type *standing_player = fixture::place(7, 5, 4);
    // List from the head: standing_player, idle2, dying_player, busy, ...
    standing_player->action = vorn::DIE;   // dying too: passed over
    dying_player->action = vorn::DIE;
    walking->action = walking->set = vorn::WALK;
    chasing->action = chasing->set = vorn::CHASE;
    busy->foe = far_player;
    busy->set = vorn::PAUSE;

    vorn::ai();
    for (guy_type *g : {idle1, idle2}) {
        EXPECT_EQ(g->foe, far_player);
        EXPECT_EQ(g->set, vorn::FIGHT);
        EXPECT_EQ(g->action, vorn::STAND);   // it starts at its next turn
    }
    EXPECT_EQ(walking->foe, nullptr);
    EXPECT_EQ(walking->set, vorn::WALK);
    EXPECT_EQ(chasing->foe, nullptr);
    EXPECT_EQ(chasing->set, vorn::CHASE);
    EXPECT_EQ(busy->foe, far_player);
    EXPECT_EQ(busy->set, vorn::PAUSE);
    // Player units get no orders from it.
    EXPECT_EQ(far_player->foe, nullptr);
    EXPECT_EQ(far_player->set, vorn::STAND);

    // Without a living player unit nothing changes.
    far_player->action = vorn::DIE;
    idle1->foe = idle2->foe = nullptr;
    idle1->set = idle2->set = vorn::STAND;
    vorn::ai();
    EXPECT_EQ(idle1->foe, nullptr);
    EXPECT_EQ(idle2->foe, nullptr);
    EXPECT_EQ(idle1->set, vorn::STAND);
    EXPECT_EQ(idle2->set, vorn::STAND);
}

TEST(ComputerSide, NewestPlayerUnitIsTheTarget)
{
    fixture::fresh_battle();
    fixture::place(5, 5, 0);
    guy_type *newer = fixture::place(9, 9, 2);
    guy_type *idle = fixture::place(50, 50, 3);
    vorn::ai();
    EXPECT_EQ(idle->foe, newer);
}

}
