// Whole passes of the real-time loop, headless, on the kinds of map of
// big_maps.h: walled in (no chaser has a route) and the long way round
// (every chaser's foe walks, and every route goes round a wall), with 400
// and with 1000 of the computer's units; the maze, with 400 and 1000 units
// in all; the open charge of 1000. Each run opens the battle, lets drive go
// for a fixed number of passes and closes it; only drive is timed.
//
// A pass's time is the CPU time of the game's thread in it, and the time
// that thread waited for routes worked out on other threads: what another
// program on the machine takes is not counted, and what moved to a thread
// is not hidden. Counters, from the figures of one battle:
//   mean_ms       the mean pass
//   worst_ms      the slowest pass, worst_at its number (the first pass
//                 after the first frame is 1)
//   over_frame    the passes slower than a frame of 60 a second (16.7 ms)
//   ms_per_pass   the mean pass once the crowd is under way, after the
//                 first OPENING passes, in which every chaser plans its first
//                 routes; opening_ms_per_pass the mean of those
//
//   big_battle_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// With --write-data DIR it writes the battles instead, as data folders for
// vorn-sim (DIR/walled-400, walled-1000, longway-400, longway-1000,
// maze-400, maze-1000, charge-1000), each with the input script
// "input.txt" that keeps the walker walking where there is one:
//
//   vorn-sim --data DIR/longway-400 --seed 1 --passes 600 --input DIR/longway-400/input.txt
#include "bench/big_maps.h"
#include "game/vorn.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "tests/support/fixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr long PASSES = 600, OPENING = 100;
constexpr long long FRAME_NS = 16'700'000;

// The clock that a pass's time is read from, in ns: the game's thread's
// CPU time and its waits for other threads' routes, both since the start.
long long pass_clock()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec + vorn::route_wait_ns();
}

// The figures of one battle from the pass clock at each flip: pass p ran
// between flips p - 1 and p.
struct pass_figures {
    double mean_ms = 0, worst_ms = 0, under_way_ms = 0, opening_ms = 0;
    long worst_at = 0, over = 0;
};

pass_figures figures_of(const std::vector<long long> &at)
{
    pass_figures f;
    long last = static_cast<long>(at.size()) - 1;
    long long worst = -1;
    for (long p = 1; p <= last; p++) {
        long long t = at[p] - at[p - 1];
        if (t > worst) {
            worst = t;
            f.worst_at = p;
        }
        f.over += t > FRAME_NS;
    }
    auto ms = [&](long from, long to) { return static_cast<double>(at[to] - at[from]) / 1e6; };
    f.mean_ms = ms(0, last) / static_cast<double>(last);
    f.worst_ms = static_cast<double>(worst) / 1e6;
    f.opening_ms = ms(0, OPENING) / OPENING;
    f.under_way_ms = ms(OPENING, last) / static_cast<double>(last - OPENING);
    return f;
}

// The time of each pass's flip. On the long way round, every ORDER_PASSES
// passes the unit that the computer side chases is sent on to its next
// square, as the player would with "m" and a click.
class Stopwatch : public session::Watcher {
public:
    bool walking = false;
    std::vector<long long> flipped;   // the pass clock at each pass's flip
    void after_flip(long pass, const std::string &) override
    {
        flipped.push_back(pass_clock());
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
    session::HostGuard guard(driver);
    vorn::opengame();

    long chasing = 0;
    pass_figures sum, worst;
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
        if (static_cast<long>(host.flipped.size()) >= PASSES) {
            pass_figures f = figures_of(host.flipped);
            runs++;
            sum.mean_ms += f.mean_ms;
            sum.under_way_ms += f.under_way_ms;
            sum.opening_ms += f.opening_ms;
            sum.over += f.over;
            if (f.worst_ms > worst.worst_ms)
                worst = f;
        }
        chasing = 0;
        for (vorn::guy_type *g = vorn::guys; g; g = g->next)
            chasing += g->action == vorn::CHASE;
        vorn::closert();
        state.ResumeTiming();
    }
    vorn::closegame();
    if (chdir(home) != 0)
        state.SkipWithError("cannot go back");
    if (runs == 0) {
        state.SkipWithError("the battle ended early");
        return;
    }
    state.counters["mean_ms"] = sum.mean_ms / runs;
    state.counters["worst_ms"] = worst.worst_ms;
    state.counters["worst_at"] = static_cast<double>(worst.worst_at);
    state.counters["over_frame"] = static_cast<double>(sum.over) / runs;
    state.counters["ms_per_pass"] = sum.under_way_ms / runs;
    state.counters["opening_ms_per_pass"] = sum.opening_ms / runs;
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

void BM_Maze(benchmark::State &state) { run_battle(state, big_maps::maze(static_cast<int>(state.range(0))), true); }
BENCHMARK(BM_Maze)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCharge(benchmark::State &state) { run_battle(state, big_maps::open_charge(), false); }
BENCHMARK(BM_OpenCharge)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

int write_data(const std::string &root)
{
    std::string walker = big_maps::long_way_script(100000);
    const fixture::bytes walking(walker.begin(), walker.end()), standing;
    struct battle {
        std::string name;
        fixture::map_file map;
        const fixture::bytes &input;
    };
    const battle battles[] = {
        {"walled-400", big_maps::walled_in(400), standing},
        {"walled-1000", big_maps::walled_in(1000), standing},
        {"longway-400", big_maps::long_way_round(400), walking},
        {"longway-1000", big_maps::long_way_round(1000), walking},
        {"maze-400", big_maps::maze(400), walking},
        {"maze-1000", big_maps::maze(1000), walking},
        {"charge-1000", big_maps::open_charge(), standing},
    };
    for (const battle &b : battles) {
        std::string dir = root + "/" + b.name;
        std::error_code failed;
        if (!std::filesystem::create_directories(dir, failed) && failed)
            return 1;
        fixture::write_data_dir(dir, b.map);
        fixture::write_file(dir + "/input.txt", b.input);
    }
    std::printf("wrote %s/{walled,longway,maze}-{400,1000} and %s/charge-1000\n", root.c_str(), root.c_str());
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
