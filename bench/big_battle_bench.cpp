// Whole passes of the real-time loop, headless, on the two kinds of map of
// big_maps.h, with 400 and with 1000 of the computer's units: walled in
// (no chaser has a route) and the long way round (every chaser's foe walks,
// and every route goes round a wall). Each run opens the battle, lets drive
// go for a fixed number of passes and closes it; only drive is timed.
// Counters: ms_per_pass, a pass's time once the crowd is under way (after
// the first OPENING passes); opening_ms_per_pass, over the first OPENING
// passes, in which every chaser plans its first routes; worst_pass_ms, the
// slowest single pass.
//
//   big_battle_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// With --write-data DIR it writes the four battles instead, as data folders
// for vorn-sim (DIR/walled-400, walled-1000, longway-400, longway-1000),
// each with the input script "input.txt" that keeps the walker walking:
//
//   vorn-sim --data DIR/longway-400 --seed 1 --passes 600 --input DIR/longway-400/input.txt
#include "big_maps.h"
#include "driver.h"
#include "fixtures.h"
#include "vorn.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr long PASSES = 600, OPENING = 100;

// The time of each pass's flip. On the long way round, every ORDER_PASSES
// passes the unit that the computer side chases is sent on to its next
// square, as the player would with "m" and a click.
class Stopwatch : public session::Watcher {
public:
    bool walking = false;
    std::vector<std::chrono::steady_clock::time_point> flipped;   // at each pass's flip
    void after_flip(long pass, const std::string &) override
    {
        flipped.push_back(std::chrono::steady_clock::now());
        if (walking && pass >= 5 && (pass - 5) % big_maps::ORDER_PASSES == 0)
            order_walk((pass - 5) / big_maps::ORDER_PASSES);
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
    // Flips do not wait; after the last pass, the game reads Esc.
    session::Driver driver;
    Stopwatch host;
    host.walking = walking;
    driver.watch(&host);
    driver.stop_after(PASSES);
    kit::set_host(&driver);
    vorn::opengame();

    long chasing = 0;
    double under_way = 0, opening = 0, worst = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        driver.begin_run();
        vorn::srand(1);
        MouseX = 160;
        MouseY = 120;
        host.flipped.clear();
        host.flipped.reserve(PASSES + 1);
        vorn::openrt();   // its flip is pass 0
        state.ResumeTiming();

        vorn::drive();

        state.PauseTiming();
        auto ms = [&](long from, long to) {
            return std::chrono::duration<double, std::milli>(host.flipped[to] - host.flipped[from]).count();
        };
        long last = static_cast<long>(host.flipped.size()) - 1;
        if (last >= PASSES - 1) {
            runs++;
            opening += ms(0, OPENING) / OPENING;
            under_way += ms(OPENING, last) / static_cast<double>(last - OPENING);
            for (long p = 0; p < last; p++)
                worst = std::max(worst, ms(p, p + 1));
        }
        chasing = 0;
        for (vorn::guy_type *g = vorn::guys; g; g = g->next)
            chasing += g->action == vorn::CHASE;
        vorn::closert();
        state.ResumeTiming();
    }
    vorn::closegame();
    kit::set_host(nullptr);
    if (chdir(home) != 0)
        state.SkipWithError("cannot go back");
    if (runs == 0) {
        state.SkipWithError("the battle ended early");
        return;
    }
    state.counters["ms_per_pass"] = under_way / runs;
    state.counters["opening_ms_per_pass"] = opening / runs;
    state.counters["worst_pass_ms"] = worst;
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
