// The greedy best-first search: which route it finds, ties included, and
// when it finds none.
#include "game/vorn.h"
#include "tests/support/battle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Route = std::vector<std::pair<int, int>>;

Route route_of(const vorn::path_type *p)
{
    Route r;
    for (const vorn::coords &c : fixture::nodes(p))
        r.emplace_back(c.x, c.y);
    return r;
}

struct Other {
    int x, y, type;
    bool moving;   // has a route of its own
};

struct Case {
    const char *name;
    int sx, sy, ex, ey;
    int action;   // the searcher's current action
    std::vector<std::pair<int, int>> objects;
    std::vector<Other> others;
    bool found;
    Route route;
};

// The searcher is a player swordsman on the start square without a path.
void run(const Case &c)
{
    SCOPED_TRACE(c.name);
    fixture::fresh_battle();
    for (auto [x, y] : c.objects)
        fixture::put_object(x, y);
    for (const Other &o : c.others) {
        vorn::guy_type *g = fixture::place(o.x, o.y, o.type);
        if (o.moving)
            g->path = vorn::make_path(nullptr, o.x + 1, o.y);
    }
    vorn::guy_type *me = fixture::place(c.sx, c.sy, 0);
    me->action = c.action;
    vorn::path_type *p = vorn::bfsearch(c.sx, c.sy, c.ex, c.ey, me);
    if (!c.found) {
        EXPECT_EQ(p, nullptr);
    } else {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(route_of(p), c.route);
    }
    vorn::freepath(p);
}

std::vector<std::pair<int, int>> column(int x, int from, int to)
{
    std::vector<std::pair<int, int>> out;
    for (int y = from; y <= to; y++)
        out.emplace_back(x, y);
    return out;
}

// Every square around (x, y) but the square itself.
std::vector<std::pair<int, int>> ring(int x, int y)
{
    std::vector<std::pair<int, int>> out;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (dx || dy)
                out.emplace_back(x + dx, y + dy);
    return out;
}

using vorn::CHASE;
using vorn::WALK;

TEST(BestFirstSearch, FirstExpansionTakesCandidatesByWeightNewestFirst)
{
    // From (10, 10) to (14, 10) the first expansion queues, from the head:
    // east 9, south-east 10, north-east 10, south 17, north 17, west 25...
    // Blocking the front runners shows who comes next.
    // clang-format off
    const Case cases[] = {
        {"east is lightest", 10, 10, 14, 10, WALK, {}, {}, true,
         {{11, 10}, {12, 10}, {13, 10}, {14, 10}}},
        {"south-east before north-east", 10, 10, 14, 10, WALK, {{11, 10}}, {}, true,
         {{11, 11}, {12, 10}, {13, 10}, {14, 10}}},
        {"south before north", 10, 10, 14, 10, WALK, {{11, 9}, {11, 10}, {11, 11}}, {}, true,
         {{10, 11}, {11, 12}, {12, 11}, {13, 10}, {14, 10}}},
    };
    // clang-format on
    for (const Case &c : cases)
        run(c);
}

TEST(BestFirstSearch, WorkedRoutes)
{
    // clang-format off
    const Case cases[] = {
        {"straight down", 10, 10, 10, 20, WALK, {}, {}, true,
         {{10, 11}, {10, 12}, {10, 13}, {10, 14}, {10, 15},
          {10, 16}, {10, 17}, {10, 18}, {10, 19}, {10, 20}}},
        {"diagonal", 10, 10, 13, 13, WALK, {}, {}, true, {{11, 11}, {12, 12}, {13, 13}}},
        {"next to the start", 10, 10, 11, 9, WALK, {}, {}, true, {{11, 9}}},
        {"diagonal step between two objects", 10, 10, 12, 12, WALK, {{11, 10}, {10, 11}}, {}, true,
         {{11, 11}, {12, 12}}},
        {"round a wall, north of it on the tie", 10, 10, 14, 10, WALK, column(12, 8, 12), {}, true,
         {{11, 9}, {11, 8}, {12, 7}, {13, 8}, {14, 9}, {14, 10}}},
        {"from the corner", 0, 0, 3, 0, WALK, {}, {}, true, {{1, 0}, {2, 0}, {3, 0}}},
        {"to the far corner", 96, 99, 99, 99, WALK, {}, {}, true, {{97, 99}, {98, 99}, {99, 99}}},
    };
    // clang-format on
    for (const Case &c : cases)
        run(c);
}

TEST(BestFirstSearch, OtherUnitsBlockByTheSearchersState)
{
    // clang-format off
    const Case cases[] = {
        {"standing friend is walked round", 10, 10, 13, 10, WALK, {}, {{11, 10, 2, false}}, true,
         {{11, 11}, {12, 10}, {13, 10}}},
        {"moving friend counts as free", 10, 10, 13, 10, WALK, {}, {{11, 10, 2, true}}, true,
         {{11, 10}, {12, 10}, {13, 10}}},
        {"moving enemy still blocks", 10, 10, 13, 10, WALK, {}, {{11, 10, 1, true}}, true,
         {{11, 11}, {12, 10}, {13, 10}}},
        {"chaser ignores a standing friend", 10, 10, 13, 10, CHASE, {}, {{11, 10, 2, false}}, true,
         {{11, 10}, {12, 10}, {13, 10}}},
        {"enemy on the destination stops a walker", 10, 10, 13, 10, WALK, {}, {{13, 10, 1, false}}, false, {}},
        {"a chaser's route ends on the enemy", 10, 10, 13, 10, CHASE, {}, {{13, 10, 1, false}}, true,
         {{11, 10}, {12, 10}, {13, 10}}},
        {"chaser plans through enemies", 10, 10, 13, 10, CHASE, {},
         {{11, 10, 1, false}, {12, 10, 3, false}, {13, 10, 1, false}}, true,
         {{11, 10}, {12, 10}, {13, 10}}},
    };
    // clang-format on
    for (const Case &c : cases)
        run(c);
}

TEST(BestFirstSearch, NoRoute)
{
    auto walled_in = ring(50, 50);
    // clang-format off
    const Case cases[] = {
        {"destination on an object", 10, 10, 12, 12, WALK, {{12, 12}}, {}, false, {}},
        {"destination left of the world", 0, 10, -1, 10, CHASE, {}, {}, false, {}},
        {"destination right of the world", 99, 10, 100, 10, CHASE, {}, {}, false, {}},
        {"destination above the world", 10, 0, 10, -1, CHASE, {}, {}, false, {}},
        {"destination below the world", 10, 99, 10, 100, CHASE, {}, {}, false, {}},
        {"destination walled in", 10, 10, 50, 50, WALK, walled_in, {}, false, {}},
        {"start walled in", 50, 50, 10, 10, WALK, walled_in, {}, false, {}},
        {"a walker's own square", 10, 10, 10, 10, WALK, {}, {}, false, {}},
    };
    // clang-format on
    for (const Case &c : cases)
        run(c);
}

TEST(BestFirstSearch, RoutesAlongTheEdgesStayInsideTheWorld)
{
    // A wall from the edge inwards, and a start and a destination on the
    // edge either side of it: the way round must not leave the world, nor
    // wrap from one side of a row to the other.
    struct Case {
        const char *name;
        int sx, sy, ex, ey;
        int wall_x0, wall_y0, wall_dx, wall_dy;   // eleven squares from (x0, y0)
    };
    // clang-format off
    const Case cases[] = {
        {"left edge", 0, 10, 0, 20, 0, 15, 1, 0},
        {"right edge", 99, 10, 99, 20, 99, 15, -1, 0},
        {"top edge", 10, 0, 20, 0, 15, 0, 0, 1},
        {"bottom edge", 10, 99, 20, 99, 15, 99, 0, -1},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::fresh_battle();
        for (int k = 0; k < 11; k++)
            fixture::put_object(c.wall_x0 + k * c.wall_dx, c.wall_y0 + k * c.wall_dy);
        vorn::guy_type *me = fixture::place(c.sx, c.sy, 0);
        me->action = WALK;
        vorn::path_type *p = vorn::bfsearch(c.sx, c.sy, c.ex, c.ey, me);
        Route r = route_of(p);
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back(), std::make_pair(c.ex, c.ey));
        int x = c.sx, y = c.sy;
        for (auto [nx, ny] : r) {
            ASSERT_LE(std::abs(nx - x), 1) << nx << "," << ny;
            ASSERT_LE(std::abs(ny - y), 1) << nx << "," << ny;
            ASSERT_EQ(vorn::objmap[ny * 100 + nx], 0) << nx << "," << ny;
            x = nx;
            y = ny;
        }
        // Round the end of the wall, eleven squares out.
        EXPECT_GT(r.size(), 20u);
        vorn::freepath(p);
    }
}

TEST(BestFirstSearch, AChaserAskedForItsOwnSquareGoesOutAndBack)
{
    run({"own square", 10, 10, 10, 10, CHASE, {}, {}, true, {{11, 10}, {10, 10}}});
}

TEST(BestFirstSearch, LooksAtTheCurrentActionNotTheOrderJustGiven)
{
    // A move order has written WALK into set while the unit still chases:
    // the route ignores the units in the way.
    fixture::fresh_battle();
    fixture::place(11, 10, 1);
    vorn::guy_type *me = fixture::place(10, 10, 0);
    me->action = CHASE;
    me->set = WALK;
    vorn::path_type *p = vorn::bfsearch(10, 10, 13, 10, me);
    EXPECT_EQ(route_of(p), (Route{{11, 10}, {12, 10}, {13, 10}}));
    vorn::freepath(p);

    me->action = WALK;
    me->set = CHASE;
    p = vorn::bfsearch(10, 10, 13, 10, me);
    EXPECT_EQ(route_of(p), (Route{{11, 11}, {12, 10}, {13, 10}}));
    vorn::freepath(p);
}

TEST(BestFirstSearch, NoUnitNoRoute)
{
    fixture::fresh_battle();
    EXPECT_EQ(vorn::bfsearch(10, 10, 12, 10, nullptr), nullptr);
}

TEST(BestFirstSearch, EachSearchStartsWithNothingVisited)
{
    // The second search must not see the squares the first one queued.
    fixture::fresh_battle();
    vorn::guy_type *me = fixture::place(10, 10, 0);
    me->action = WALK;
    vorn::path_type *first = vorn::bfsearch(10, 10, 20, 10, me);
    vorn::path_type *again = vorn::bfsearch(10, 10, 20, 10, me);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(route_of(first), route_of(again));
    EXPECT_EQ(route_of(first).size(), 10u);
    vorn::freepath(first);
    vorn::freepath(again);
}

TEST(BestFirstSearch, WeightPathIsTheSquaredDistanceFromTheLastNode)
{
    struct Case {
        const char *name;
        Route nodes;
        int ex, ey;
        int weight;
    };
    // 130 nodes: a count of 260 bytes, more than its low byte holds.
    Route long_route;
    for (int k = 0; k < 130; k++)
        long_route.emplace_back(k % 100, k / 100);
    // clang-format off
    const Case cases[] = {
        {"one node", {{4, 7}}, 1, 3, 9 + 16},
        {"on the end square", {{20, 20}, {21, 21}}, 21, 21, 0},
        {"the last node counts, not the first", {{90, 90}, {5, 5}, {6, 6}}, 9, 2, 9 + 16},
        {"end up and to the left", {{50, 50}}, 47, 46, 9 + 16},
        {"corner to corner", {{0, 0}}, 99, 99, 2 * 99 * 99},
        {"other corners", {{10, 10}, {99, 0}}, 0, 99, 2 * 99 * 99},
        {"a long route", long_route, 29, 5, 16},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vorn::path_type *p = nullptr;
        for (auto [x, y] : c.nodes) {
            vorn::path_type *longer = vorn::make_path(p, x, y);
            vorn::freepath(p);
            p = longer;
        }
        EXPECT_EQ(vorn::weight_path(p, c.ex, c.ey), c.weight);
        const auto [lx, ly] = c.nodes.back();
        EXPECT_EQ(vorn::weight_path(p, c.ex, c.ey), vorn::distance(lx, ly, c.ex, c.ey));
        vorn::freepath(p);
    }
}

}
