// Whole passes of the real-time loop, headless, on a battle of 200 units:
// 100 of the player's against 100 of the computer's, the three types of each
// side mixed, in two blocks of 10 x 10 squares facing each other across open
// ground. Each run opens the battle, lets drive go for a fixed number of
// passes (or to the end of the battle), and closes it; only drive is timed.
//
//   battle_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "game/vorn.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "tests/support/fixtures.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

namespace {

fixture::map_file two_blocks()
{
    fixture::map_file map;
    const unsigned char player[3] = {1, 3, 5};
    const unsigned char computer[3] = {2, 4, 6};
    for (int row = 0; row < 10; row++) {
        for (int col = 0; col < 10; col++) {
            int k = row * 10 + col;
            map.unit(20 + col, 40 + row, player[k % 3]);
            map.unit(50 + col, 40 + row, computer[k % 3]);
        }
    }
    // A few objects between the blocks, so that some routes bend.
    for (int row = 42; row < 48; row++)
        map.object(40, row, 1);
    return map;
}

void BM_BattlePasses(benchmark::State &state)
{
    const long passes = state.range(0);
    char home[4096];
    if (!getcwd(home, sizeof home)) {
        state.SkipWithError("no working directory");
        return;
    }
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, two_blocks());
    if (chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot enter the data directory");
        return;
    }
    // Flips do not wait; after the last pass asked for, the game reads Esc.
    session::Driver driver;
    driver.stop_after(passes);
    session::HostGuard guard(driver);
    vorn::opengame();

    long total = 0, units_left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        driver.begin_run();
        vorn::srand(1);
        MouseX = 160;
        MouseY = 120;
        vorn::openrt();   // its flip is pass 0
        state.ResumeTiming();

        vorn::drive();

        state.PauseTiming();
        total += driver.last_pass();
        units_left = vorn::pguys + vorn::cguys;
        vorn::closert();
        state.ResumeTiming();
    }
    vorn::closegame();
    if (chdir(home) != 0)
        state.SkipWithError("cannot go back");
    state.counters["passes_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["units_left"] = static_cast<double>(units_left);
}
BENCHMARK(BM_BattlePasses)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

}
