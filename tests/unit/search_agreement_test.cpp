// The game's route search against the search as it was first written
// (tests/support/written_search): on random worlds with objects, walls,
// forts and mazes, crowds of both sides standing and on the move, walkers
// and chasers, near and far destinations, destinations that cannot be
// reached, the two must give the same route, byte for byte, or both none:
// found there and then, kept from an earlier question (in the compact
// form), or worked out ahead for chasers about to ask, with any number of
// worker threads.
#include "game/path/search.h"
#include "game/vorn.h"
#include "tests/support/battle.h"
#include "tests/support/written_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A small generator of our own, the same on every machine.
struct dice {
    std::uint64_t state;
    unsigned next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<unsigned>(state >> 32);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

void object(int x, int y)
{
    if (x >= 0 && x < 100 && y >= 0 && y < 100)
        vorn::objmap[y * 100 + x] = 1;
}

// Walls across the world every `spacing` rows, each with a gap of two at
// the other end from the last: every route through it is hundreds of
// squares long.
void maze(dice &d)
{
    int spacing = 6 + d.below(10);
    for (int row = spacing, w = 0; row < 100; row += spacing, w++)
        for (int x = 0; x < 100; x++)
            if (w % 2 == 0 ? x < 98 : x >= 2)
                object(x, row);
}

// Scattered objects, walls with gaps, closed forts and now and then a maze,
// written straight into the object layer; the regions are marked once at
// the end.
void build_objects(dice &d)
{
    bool winding = d.chance(25);
    if (winding)
        maze(d);
    int density = winding ? d.below(2) * 10 : d.below(5) * 10;   // 0 .. 40 in 100
    for (int s = 0; s < 10000; s++)
        if (d.chance(density))
            vorn::objmap[s] = 1;
    for (int walls = d.below(4); walls > 0; walls--) {
        bool across = d.chance(50);
        int at = d.below(100), gap = d.below(100);
        for (int k = 0; k < 100; k++)
            if (k < gap || k > gap + 1)
                across ? object(k, at) : object(at, k);
    }
    for (int forts = d.below(3); forts > 0; forts--) {
        int x0 = d.below(90), y0 = d.below(90), size = 2 + d.below(9);
        for (int k = 0; k <= size; k++) {
            object(x0 + k, y0);
            object(x0 + k, y0 + size);
            object(x0, y0 + k);
            object(x0 + size, y0 + k);
        }
    }
    vorn::mark_regions();
}

// Units of both sides on free squares, about half of them with a route.
void build_units(dice &d)
{
    for (int n = d.below(400); n > 0; n--) {
        int x = d.below(100), y = d.below(100);
        if (vorn::objmap[y * 100 + x] || vorn::guymap[y * 100 + x])
            continue;
        vorn::guy_type *g = fixture::place(x, y, d.below(6));
        if (d.chance(50))
            g->path = vorn::make_path(nullptr, x, d.below(100));
    }
}

int near(dice &d, int v) { return v - 3 + d.below(7); }

struct query {
    int sx, sy, ex, ey;
};

query pick_query(dice &d, const query &last)
{
    // As a chaser asks again after a step, or after its foe's step: the
    // last question with one square moved by one.
    if (d.chance(30)) {
        query q = last;
        int *moved[4] = {&q.sx, &q.sy, &q.ex, &q.ey};
        *moved[d.below(4)] += d.chance(50) ? 1 : -1;
        return q;
    }
    query q{d.below(100), d.below(100), 0, 0};
    switch (d.below(10)) {
    case 0:
    case 1:
    case 2:   // close by, sometimes the start itself
        q.ex = near(d, q.sx);
        q.ey = near(d, q.sy);
        break;
    case 3:   // a unit's square
        for (int tries = 0; tries < 50; tries++) {
            q.ex = d.below(100);
            q.ey = d.below(100);
            if (vorn::guymap[q.ey * 100 + q.ex])
                break;
        }
        break;
    case 4:   // now and then off the world
        q.ex = d.below(104) - 2;
        q.ey = d.below(104) - 2;
        break;
    default:   // anywhere
        q.ex = d.below(100);
        q.ey = d.below(100);
        break;
    }
    if (d.chance(1))   // a start off the world: only its low byte counts
        (d.chance(50) ? q.sx : q.sy) = d.chance(50) ? -1 : 100 + d.below(200);
    return q;
}

std::string describe(const vorn::path_type *p)
{
    if (!p)
        return "none";
    std::string out;
    for (const vorn::coords &c : fixture::nodes(p))
        out += std::to_string(c.x) + "," + std::to_string(c.y) + " ";
    return out;
}

bool same_route(const vorn::path_type *a, const vorn::path_type *b)
{
    if (!a || !b)
        return a == b;
    return vorn::pathlength(a) == vorn::pathlength(b) && std::memcmp(a, b, 2 + vorn::pathlength(a)) == 0;
}

// 10,000 questions in all, in five batches of 50 worlds that can run side
// by side.
class SearchAgreement : public ::testing::TestWithParam<int> {};

TEST_P(SearchAgreement, RoutesMatchTheWrittenSearchOnRandomWorlds)
{
    constexpr int WORLDS = 50, QUERIES = 40;
    dice d{0x9E3779B97F4A7C15ull + 0x1000193ull * static_cast<unsigned>(GetParam())};
    int found = 0, none = 0, long_routes = 0;
    for (int w = 0; w < WORLDS; w++) {
        fixture::fresh_battle();
        build_objects(d);
        build_units(d);
        query q{};
        for (int k = 0; k < QUERIES; k++) {
            q = pick_query(d, q);
            // Mostly the searcher stands on its start square without a
            // route, as every caller has it; now and then it stands
            // elsewhere, or still holds a route, or stands on an object.
            vorn::guy_type *me = nullptr;
            bool inside = q.sx >= 0 && q.sx < 100 && q.sy >= 0 && q.sy < 100;
            bool own_square = inside && !d.chance(5);
            vorn::guy_type *there = own_square ? vorn::guymap[q.sy * 100 + q.sx] : nullptr;
            if (there) {
                me = there;
            } else {
                me = fixture::place(d.below(100), d.below(100), d.below(6));
                if (own_square) {
                    vorn::guymap[me->y * 100 + me->x] = nullptr;
                    me->x = q.sx;
                    me->y = q.sy;
                    vorn::guymap[q.sy * 100 + q.sx] = me;
                }
            }
            int saved_action = me->action;
            vorn::path_type *saved_path = me->path;
            const int actions[4] = {vorn::CHASE, vorn::WALK, vorn::CHASE, vorn::FIGHT};
            me->action = actions[d.below(4)];
            vorn::path_type *held = d.chance(5) ? vorn::make_path(nullptr, 0, 0) : nullptr;
            me->path = held;

            vorn::path_type *expected = fixture::written_bfsearch(q.sx, q.sy, q.ex, q.ey, me);
            vorn::path_type *got = vorn::bfsearch(q.sx, q.sy, q.ex, q.ey, me);
            ASSERT_TRUE(same_route(expected, got))
                << "world " << w << " query " << k << ": (" << q.sx << "," << q.sy << ") to (" << q.ex << "," << q.ey
                << ") action " << me->action << "\n expected " << describe(expected) << "\n got      " << describe(got);
            // A chaser asking again between the same squares gets the same.
            if (me->action == vorn::CHASE) {
                vorn::path_type *again = vorn::bfsearch(q.sx, q.sy, q.ex, q.ey, me);
                ASSERT_TRUE(same_route(expected, again)) << "world " << w << " query " << k << " asked again";
                vorn::freepath(again);
            }
            (expected ? found : none)++;
            if (expected && vorn::pathnodes(expected) > 512)
                long_routes++;
            vorn::freepath(expected);
            vorn::freepath(got);
            vorn::freepath(held);
            me->path = saved_path;
            me->action = saved_action;
        }
    }
    // Both kinds of answer were asked for often, and routes too long for
    // a path of the first-written kind's 512 squares now and then.
    EXPECT_GT(found, 800);
    EXPECT_GT(none, 200);
    EXPECT_GT(long_routes, 2);
}

INSTANTIATE_TEST_SUITE_P(Batches, SearchAgreement, ::testing::Range(0, 5));

// Chasers after foes on the move, on random worlds: after route_ahead has
// set the workers (or none) on what they will ask, every question a chaser
// can ask of its foe, where it stands and where it steps next, gets the
// written search's route, whether it was done ahead, is being done, or
// waits still. Asked at once, some of them are in a worker's hands.
class RoutesAhead : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { vorn::set_route_workers(-1); }
};

TEST_P(RoutesAhead, AreTheWrittenSearchsRoutes)
{
    constexpr int WORLDS = 15;
    vorn::set_route_workers(GetParam());
    dice d{0x5DEECE66Dull + static_cast<unsigned>(GetParam())};
    long ready_before = vorn::ahead_counts.ready + vorn::ahead_counts.taken_here;
    int asked = 0;
    for (int w = 0; w < WORLDS; w++) {
        fixture::fresh_battle();
        build_objects(d);
        // Foes walking a step at a time, and a crowd chasing them.
        std::vector<vorn::guy_type *> foes, chasers;
        for (int n = 0; n < 6; n++) {
            int x = d.below(98) + 1, y = d.below(98) + 1;
            if (vorn::objmap[y * 100 + x] || vorn::guymap[y * 100 + x])
                continue;
            vorn::guy_type *f = fixture::place(x, y, 0);
            f->action = f->set = vorn::WALK;
            f->frame = d.below(10);
            f->path = vorn::make_path(nullptr, x + d.below(3) - 1, y + d.below(3) - 1);
            foes.push_back(f);
        }
        if (foes.empty())
            continue;
        for (int n = 60 + d.below(200); n > 0; n--) {
            int x = d.below(100), y = d.below(100);
            if (vorn::objmap[y * 100 + x] || vorn::guymap[y * 100 + x])
                continue;
            vorn::guy_type *g = fixture::place(x, y, 1);
            g->action = g->set = d.chance(80) ? vorn::CHASE : vorn::FIGHT;
            g->frame = d.chance(50) ? 0 : d.below(10);
            g->foe = foes[d.below(static_cast<int>(foes.size()))];
            if (d.chance(50))
                g->path = vorn::make_path(nullptr, x, y);
            chasers.push_back(g);
        }
        for (int pass = 0; pass < 3; pass++) {
            vorn::route_ahead();
            for (vorn::guy_type *g : chasers) {
                const vorn::guy_type *f = g->foe;
                vorn::coords next = vorn::nextnode(f->path, 0);
                const int ends[2][2] = {{f->x, f->y}, {next.x, next.y}};
                for (const auto &e : ends) {
                    int saved = g->action;
                    g->action = vorn::CHASE;
                    vorn::path_type *expected = fixture::written_bfsearch(g->x, g->y, e[0], e[1], g);
                    vorn::path_type *got = vorn::bfsearch(g->x, g->y, e[0], e[1], g);
                    g->action = saved;
                    ASSERT_TRUE(same_route(expected, got))
                        << "world " << w << ": (" << g->x << "," << g->y << ") to (" << e[0] << "," << e[1]
                        << ")\n expected " << describe(expected) << "\n got      " << describe(got);
                    vorn::freepath(expected);
                    vorn::freepath(got);
                    asked++;
                }
            }
            // The foes step on, and the chasers' turns come round.
            for (vorn::guy_type *g : chasers)
                g->frame = g->frame ? g->frame - 1 : d.below(10);
        }
        vorn::stop_route_workers();
    }
    EXPECT_GT(asked, 2500);
    // Many of the answers were the work ahead's.
    EXPECT_GT(vorn::ahead_counts.ready + vorn::ahead_counts.taken_here - ready_before, 500);
}

INSTANTIATE_TEST_SUITE_P(Workers, RoutesAhead, ::testing::Values(0, 1, 3));

// A route keeps every square through its compact form: straight runs
// longer than a byte holds, each of the eight steps, turns at every square,
// a route over every square of the world.
TEST(CompactRoutes, GiveBackTheRouteSquareForSquare)
{
    auto line = [](int x, int y, int dx, int dy, int n, std::vector<unsigned char> &nodes) {
        for (int k = 0; k < n; k++) {
            x += dx;
            y += dy;
            nodes.push_back(static_cast<unsigned char>(x));
            nodes.push_back(static_cast<unsigned char>(y));
        }
    };
    std::vector<std::vector<unsigned char>> routes;
    routes.push_back({7, 9});   // one square
    {
        std::vector<unsigned char> r{0, 50};
        line(0, 50, 1, 0, 99, r);   // a run of 99, three bytes and a bit
        routes.push_back(r);
    }
    {
        std::vector<unsigned char> r{50, 50};
        // Out and back each way: north and south, west and east, north-west
        // and south-east, north-east and south-west.
        const int steps[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
        int x = 50, y = 50;
        for (const auto &s : steps) {
            line(x, y, s[0], s[1], 33, r);
            x += 33 * s[0];
            y += 33 * s[1];
        }
        routes.push_back(r);
    }
    {
        std::vector<unsigned char> r{10, 10};
        for (int k = 1; k < 200; k++) {   // a zigzag: a run at every square
            r.push_back(static_cast<unsigned char>(10 + k));
            r.push_back(static_cast<unsigned char>(10 + k % 2));
        }
        routes.push_back(r);
    }
    {
        std::vector<unsigned char> r{0, 0};   // every square of the world, row by row
        line(0, 0, 1, 0, 99, r);
        for (int y = 1; y < 100; y++)
            line(y % 2 ? 100 : -1, y, y % 2 ? -1 : 1, 0, 100, r);
        routes.push_back(r);
    }
    for (const auto &r : routes) {
        unsigned int count = static_cast<unsigned int>(r.size() / 2);
        SCOPED_TRACE(std::to_string(count) + " squares");
        unsigned char *compact = vorn::compact_route(r.data(), count);
        ASSERT_NE(compact, nullptr);
        EXPECT_EQ(vorn::compact_nodes(compact), count);
        vorn::path_type *back = vorn::route_of(compact);
        ASSERT_EQ(vorn::pathlength(back), 2 * count);
        EXPECT_EQ(std::memcmp(back + 2, r.data(), 2 * count), 0);
        vorn::freepath(back);
        vorn::myfree(compact);
    }
    // Squares that do not lie side by side are no route of the search's.
    const unsigned char apart[4] = {10, 10, 12, 10};
    EXPECT_EQ(vorn::compact_route(apart, 2), nullptr);
}

TEST(SearchMarks, RoutesStayRightAfterManySearches)
{
    // Each search marks the squares it queues with a number of its own;
    // after some 65,000 searches the numbers start again.
    fixture::fresh_battle();
    for (int y = 20; y <= 80; y++)
        fixture::put_object(50, y);
    vorn::guy_type *me = fixture::place(40, 50, 0);
    me->action = vorn::WALK;
    vorn::path_type *expected = fixture::written_bfsearch(40, 50, 60, 50, me);
    ASSERT_NE(expected, nullptr);
    for (int k = 0; k < 70000; k++) {
        vorn::path_type *p = vorn::bfsearch(40, 50, k % 2 ? 41 : 39, 50, me);
        ASSERT_NE(p, nullptr);
        vorn::freepath(p);
        if (k % 5000 == 0 || (k > 65000 && k < 65600)) {
            vorn::path_type *round = vorn::bfsearch(40, 50, 60, 50, me);
            ASSERT_TRUE(same_route(expected, round)) << "after " << k << " searches";
            vorn::freepath(round);
        }
    }
    vorn::freepath(expected);
}

}
