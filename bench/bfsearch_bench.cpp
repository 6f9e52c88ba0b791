// The route search on an open 100 x 100 world: a straight run of 40 squares,
// and the worst case, a destination walled in on its eight sides, so that
// every square the searcher can reach is queued before it gives up.
//
//   bfsearch_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "battle.h"
#include "vorn.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

vorn::guy_type *walker_at(int x, int y)
{
    fixture::fresh_battle();
    vorn::guy_type *me = fixture::place(x, y, 0);
    me->action = vorn::WALK;
    return me;
}

void BM_StraightRoute40(benchmark::State &state)
{
    vorn::guy_type *me = walker_at(30, 50);
    for (auto _ : state) {
        vorn::path_type *p = vorn::bfsearch(30, 50, 70, 50, me);
        benchmark::DoNotOptimize(p);
        vorn::freepath(p);
    }
    vorn::path_type *p = vorn::bfsearch(30, 50, 70, 50, me);
    if (!p || vorn::pathlength(p) != 80)
        state.SkipWithError("the straight route is not 40 squares");
    vorn::freepath(p);
}
BENCHMARK(BM_StraightRoute40);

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
BENCHMARK(BM_WalledInDestination)->Unit(benchmark::kMicrosecond);

}
