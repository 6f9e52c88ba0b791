// How long a new random battle takes to be made and measured as the game
// makes it fair (the plans of each family played on two workers), for each
// army size: one seed measured, and the search over the seeds as it goes
// for a code of the land kind cycling with the seed, at the normal level.
#include "session/lab/fair.h"
#include "session/store/settings.h"
#include "tests/support/fixtures.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

void in_data(benchmark::State &state)
{
    if (chdir(fixture::build_data_dir().c_str()) != 0)
        state.SkipWithError("the build's data folder cannot be entered");
}

void fair(benchmark::State &state, int tries)
{
    in_data(state);
    session::skirmish_choices c;
    c.size = static_cast<session::army_size>(state.range(0));
    lab::measure_settings s;
    s.plans = lab::FAIR_PLANS;
    s.jobs = 2;
    uint32_t seed = 1;
    int tried = 0, in_band = 0;
    for (auto _ : state) {
        c.land = static_cast<session::land_kind>(seed % 6);
        c.seed = seed;
        seed += 100;
        lab::fair_battle f;
        std::string why;
        if (!lab::make_fair(c, session::NORMAL_LEVEL, s, f, why, tries)) {
            state.SkipWithError(why.c_str());
            break;
        }
        tried += f.tried;
        in_band += f.in_band;
    }
    state.counters["seeds tried"] = benchmark::Counter(tried, benchmark::Counter::kAvgIterations);
    state.counters["in band"] = benchmark::Counter(in_band, benchmark::Counter::kAvgIterations);
}

void measured_once(benchmark::State &state) { fair(state, 1); }
void made_fair(benchmark::State &state) { fair(state, lab::FAIR_TRIES); }

}

BENCHMARK(measured_once)->ArgName("size")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(made_fair)->ArgName("size")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
