// Whole passes of the real-time loop, headless, on the two kinds of map of
// big_maps.h, with 400 and with 1000 of the computer's units: walled in
// (no chaser has a route) and the long way round (every chaser's foe walks,
// and every route goes round a wall). Each run opens the battle, lets drive
// go for a fixed number of passes and closes it; only drive is timed, and
// ms_per_pass is the time of one pass.
//
//   big_battle_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// With --write-data DIR it writes the four battles instead, as data folders
// for vorn-sim (DIR/walled-400, walled-1000, longway-400, longway-1000),
// each with the input script "input.txt" that keeps the walker walking:
//
//   vorn-sim --data DIR/longway-400 --seed 1 --passes 600 --input DIR/longway-400/input.txt
#include "big_maps.h"
#include "console.h"
#include "fixtures.h"
#include "host.h"
#include "vorn.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr long PASSES = 200;

// Flips do not wait; at the limit the next pass reads an Esc. On the long
// way round, every ORDER_PASSES passes the unit that the computer side
// chases is sent on to its next square, as the player would with "m" and a
// click.
class CountingHost : public display::Host {
public:
    long limit = 0;
    long flips = 0;
    bool walking = false;
    void page_flipped() override
    {
        long pass = flips++;
        if (walking && pass >= 5 && (pass - 5) % big_maps::ORDER_PASSES == 0)
            order_walk((pass - 5) / big_maps::ORDER_PASSES);
        if (pass + 1 == limit)
            display::console_request_quit();
    }

private:
    static void order_walk(long k)
    {
        vorn::guy_type *g = vorn::guys;
        while (g && (g->control != vorn::PLAYER || g->action == vorn::DIE))
            g = g->next;
        if (!g)
            return;
        vorn::usercommand = vorn::MOVE_ORDER;
        vorn::docommand(g, big_maps::walk_target(k), big_maps::WALKER_Y);
        vorn::usercommand = vorn::NO_ORDER;
    }
};

void run_battle(benchmark::State &state, const fixture::map_file &map, bool walking)
{
    char home[4096];
    if (!getcwd(home, sizeof home)) {
        state.SkipWithError("no working directory");
        return;
    }
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, map);
    if (chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot enter the data directory");
        return;
    }
    CountingHost host;
    host.walking = walking;
    display::set_host(&host);
    vorn::opengame();

    long total = 0, chasing = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        display::console_reset();
        vorn::srand(1);
        MouseX = 160;
        MouseY = 120;
        host.flips = 0;
        host.limit = PASSES;            // the flip in openrt is pass 0
        vorn::openrt();
        state.ResumeTiming();

        auto began = std::chrono::steady_clock::now();
        vorn::drive();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

        state.PauseTiming();
        total += host.flips - 1;
        chasing = 0;
        for (vorn::guy_type *g = vorn::guys; g; g = g->next)
            chasing += g->action == vorn::CHASE;
        vorn::closert();
        state.ResumeTiming();
    }
    vorn::closegame();
    display::set_host(nullptr);
    if (chdir(home) != 0)
        state.SkipWithError("cannot go back");
    if (total > 0)
        state.counters["ms_per_pass"] = seconds * 1000.0 / static_cast<double>(total);
    state.counters["chasing"] = static_cast<double>(chasing);
}

void BM_WalledIn(benchmark::State &state)
{
    run_battle(state, big_maps::walled_in(static_cast<int>(state.range(0))), false);
}
BENCHMARK(BM_WalledIn)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongWayRound(benchmark::State &state)
{
    run_battle(state, big_maps::long_way_round(static_cast<int>(state.range(0))), true);
}
BENCHMARK(BM_LongWayRound)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

int write_data(const std::string &root)
{
    const int sizes[2] = {400, 1000};
    for (int units : sizes) {
        std::string n = std::to_string(units);
        std::string walled = root + "/walled-" + n, longway = root + "/longway-" + n;
        std::error_code failed;
        for (const std::string &d : {walled, longway})
            if (!std::filesystem::create_directories(d, failed) && failed)
                return 1;
        fixture::write_data_dir(walled, big_maps::walled_in(units));
        fixture::write_file(walled + "/input.txt", {});
        fixture::write_data_dir(longway, big_maps::long_way_round(units));
        std::string script = big_maps::long_way_script(100000);
        fixture::write_file(longway + "/input.txt", fixture::bytes(script.begin(), script.end()));
    }
    std::printf("wrote %s/{walled,longway}-{400,1000}\n", root.c_str());
    return 0;
}

}

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--write-data")
        return write_data(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
