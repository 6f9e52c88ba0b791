// The route search on an open 100 x 100 world:
//
//  - a straight run of 40 squares;
//  - the worst case, a destination that a walker cannot reach because
//    enemy units stand on its eight sides, so that every square it can
//    reach is queued before it gives up; beside it the floor, a flat flood
//    fill of the same world from the same square, and the search as it was
//    first written; and the worst case and the flood fill taken by turns,
//    whose `ratio` is the figure to quote;
//  - a destination walled in by objects, which the regions of the object
//    layer answer at once;
//  - a chaser the long way round a wall across the world: the search fills
//    most of the world's near half before it finds the gap at the far end;
//  - a chaser through the maze of big_maps.h, from the crowd's block to the
//    walker: the search fills most of the world.
//    Chasers' routes are kept between searches and worked out ahead, so the
//    game's search is taken here as a chaser's search afresh, with the
//    working state of a thread of its own.
//
//   bfsearch_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "bench/big_maps.h"
#include "game/path/search.h"
#include "game/vorn.h"
#include "tests/support/battle.h"
#include "tests/support/written_search.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The fastest of the repetitions: the least disturbed by whatever else the
// machine runs, which is what the ratios between benchmarks are taken of.
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

vorn::guy_type *walker_at(int x, int y)
{
    fixture::fresh_battle();
    vorn::guy_type *me = fixture::place(x, y, 0);
    me->action = vorn::WALK;
    return me;
}

// Every square that can be reached from (x, y) by steps to the eight
// neighbours over squares without an object or a unit, visited once each
// in a plain first-in first-out sweep: no weights, no routes.
int flood_fill(int x, int y)
{
    static unsigned char seen[vorn::WORLD_SQUARES];
    static int waiting[vorn::WORLD_SQUARES];
    std::memset(seen, 0, sizeof seen);
    int taken = 0, queued = 0;
    int start = y * 100 + x;
    seen[start] = 1;
    waiting[queued++] = start;
    while (taken < queued) {
        int s = waiting[taken++];
        int sx = s % 100, sy = s / 100;
        const int around[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto &d : around) {
            int nx = sx + d[0], ny = sy + d[1];
            if (nx < 0 || nx > 99 || ny < 0 || ny > 99)
                continue;
            int n = ny * 100 + nx;
            if (seen[n] || vorn::objmap[n] || vorn::guymap[n])
                continue;
            seen[n] = 1;
            waiting[queued++] = n;
        }
    }
    return queued;
}

// Each search below is taken with the game's search and with the
// first-written one it must agree with, in the same program.
using search_fn = vorn::path_type *(*)(int, int, int, int, vorn::guy_type *);

void BM_StraightRoute40(benchmark::State &state, search_fn search)
{
    vorn::guy_type *me = walker_at(30, 50);
    for (auto _ : state) {
        vorn::path_type *p = search(30, 50, 70, 50, me);
        benchmark::DoNotOptimize(p);
        vorn::freepath(p);
    }
    vorn::path_type *p = search(30, 50, 70, 50, me);
    if (!p || vorn::pathlength(p) != 80)
        state.SkipWithError("the straight route is not 40 squares");
    vorn::freepath(p);
}
BENCHMARK_CAPTURE(BM_StraightRoute40, game, vorn::bfsearch)->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_StraightRoute40, written, fixture::written_bfsearch)->ComputeStatistics("min", fastest);

// A walker on (10, 10); the computer's units on the eight sides of (70, 70).
vorn::guy_type *units_round_destination()
{
    vorn::guy_type *me = walker_at(10, 10);
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (dx || dy)
                fixture::place(70 + dx, 70 + dy, 1);
    return me;
}

void BM_FloodFill(benchmark::State &state)
{
    units_round_destination();
    for (auto _ : state)
        benchmark::DoNotOptimize(flood_fill(10, 10));
    state.counters["squares"] = flood_fill(10, 10);
}
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

void BM_UnitsRoundDestination(benchmark::State &state, search_fn search)
{
    vorn::guy_type *me = units_round_destination();
    for (auto _ : state) {
        vorn::path_type *p = search(10, 10, 70, 70, me);
        benchmark::DoNotOptimize(p);
        if (p)
            state.SkipWithError("a destination in a ring of enemies has no route for a walker");
    }
}
BENCHMARK_CAPTURE(BM_UnitsRoundDestination, game, vorn::bfsearch)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_UnitsRoundDestination, written, fixture::written_bfsearch)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

// The worst case and its floor taken by turns, a few of each at a time, so
// that both meet the same machine: `ratio` is the middle one of the
// search's time over the flood fill's, batch by batch; `fill_us` and
// `search_us` are the fastest batches.
void BM_WorstCaseOverFloodFill(benchmark::State &state)
{
    vorn::guy_type *me = units_round_destination();
    using clock = std::chrono::steady_clock;
    double fill = 1e9, search = 1e9;
    std::vector<double> ratios;
    for (auto _ : state) {
        auto t0 = clock::now();
        for (int k = 0; k < 4; k++)
            benchmark::DoNotOptimize(flood_fill(10, 10));
        auto t1 = clock::now();
        for (int k = 0; k < 4; k++) {
            vorn::path_type *p = vorn::bfsearch(10, 10, 70, 70, me);
            benchmark::DoNotOptimize(p);
            if (p)
                state.SkipWithError("a destination in a ring of enemies has no route for a walker");
        }
        auto t2 = clock::now();
        double f = std::chrono::duration<double, std::micro>(t1 - t0).count() / 4;
        double b = std::chrono::duration<double, std::micro>(t2 - t1).count() / 4;
        fill = std::min(fill, f);
        search = std::min(search, b);
        ratios.push_back(b / f);
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    state.counters["fill_us"] = fill;
    state.counters["search_us"] = search;
    state.counters["ratio"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_WorstCaseOverFloodFill)->Unit(benchmark::kMillisecond);

void BM_WalledInDestination(benchmark::State &state)
{
    vorn::guy_type *me = walker_at(10, 10);
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (dx || dy)
                fixture::put_object(70 + dx, 70 + dy);
    for (auto _ : state) {
        vorn::path_type *p = vorn::bfsearch(10, 10, 70, 70, me);
        benchmark::DoNotOptimize(p);
        if (p)
            state.SkipWithError("a walled-in destination has no route");
    }
}
BENCHMARK(BM_WalledInDestination)->ComputeStatistics("min", fastest);

// A chaser's search afresh, as a worker thread makes it: what the game's
// thread would find the same way unless it had kept the route.
vorn::path_type *chaser_afresh(int startx, int starty, int endx, int endy, vorn::guy_type *)
{
    static std::unique_ptr<vorn::search_state> s(new vorn::search_state());
    vorn::lay_layout();
    unsigned int count = vorn::chase_route(*s, startx, starty, endx, endy, s->nodes);
    if (!count)
        return nullptr;
    vorn::path_type *p = static_cast<vorn::path_type *>(vorn::mymalloc(2 + 2 * count));
    vorn::setpathlength(p, 2 * count);
    std::memcpy(p + 2, s->nodes, 2 * count);
    return p;
}

void chase_through(benchmark::State &state, search_fn search, int sx, int sy, int ex, int ey)
{
    vorn::guy_type *me = fixture::place(sx, sy, 1);
    me->action = vorn::CHASE;
    for (auto _ : state) {
        vorn::path_type *p = search(sx, sy, ex, ey, me);
        benchmark::DoNotOptimize(p);
        if (!p)
            state.SkipWithError("the way is open");
        vorn::freepath(p);
    }
}

void BM_ChaserRoundAWall(benchmark::State &state, search_fn search)
{
    fixture::fresh_battle();
    for (int x = 0; x <= 96; x++)
        vorn::objmap[50 * 100 + x] = 1;
    vorn::mark_regions();
    chase_through(state, search, 20, 70, 20, 30);
}
BENCHMARK_CAPTURE(BM_ChaserRoundAWall, game, chaser_afresh)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_ChaserRoundAWall, written, fixture::written_bfsearch)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

void BM_ChaserThroughTheMaze(benchmark::State &state, search_fn search)
{
    fixture::fresh_battle();
    fixture::map_file maze = big_maps::maze(400);
    std::memcpy(vorn::objmap, maze.objects.data(), vorn::WORLD_SQUARES);
    vorn::mark_regions();
    chase_through(state, search, 20, 85, big_maps::WALKER_X + 4, big_maps::WALKER_Y);
}
BENCHMARK_CAPTURE(BM_ChaserThroughTheMaze, game, chaser_afresh)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_ChaserThroughTheMaze, written, fixture::written_bfsearch)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

}
