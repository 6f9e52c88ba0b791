// How long a random battle takes to make, land and armies, for each army
// size (the land kind cycling with the seed, so that every land is timed).
#include "session/skirmish/skirmish.h"

#include <benchmark/benchmark.h>

namespace {

void make(benchmark::State &state)
{
    session::skirmish_choices c;
    c.size = static_cast<session::army_size>(state.range(0));
    uint32_t seed = 0;
    for (auto _ : state) {
        c.land = static_cast<session::land_kind>(seed % 6);
        c.seed = seed++;
        benchmark::DoNotOptimize(session::make_skirmish(c).map.data());
    }
}

}

BENCHMARK(make)->ArgName("size")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
