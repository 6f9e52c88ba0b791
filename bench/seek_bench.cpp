// The replay viewer going about a ten-minute battle: the default battle with
// the computer's side switched off, 36 000 passes. Each run opens the
// viewer, which shows pass 0, is sent to the end with End (all 36 000
// passes, unseen) and leaves there. Everything is timed; the
// counter tells the passes played unseen a second, and seconds_to_the_end
// how long one way to the end takes.
//
//   seek_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "game/vorn.h"
#include "session/figures/battle_watchers.h"
#include "session/replay/replay_view.h"
#include "session/run/driver.h"
#include "tests/support/fixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

constexpr long LAST = 36000;

// Nothing shown, no clock: End at the first picture, then leave.
class Screen : public session::Device {
public:
    void flip(long) override {}
    void show_pass(const std::uint32_t *, long pass) override { shown = pass; }
    std::vector<session::ui_event> take_ui_events() override
    {
        if (shown < 0)
            return {};
        return {session::ui_event::key_of(shown == LAST ? session::ui_key::esc : session::ui_key::end)};
    }
    long shown = -1;
};

void to_the_end(benchmark::State &state, bool watched)
{
    char home[4096];
    std::string data = fixture::default_data_dir();
    if (data.empty() || !getcwd(home, sizeof home) || chdir(data.c_str()) != 0) {
        state.SkipWithError("no default data");
        return;
    }
    session::replay r;
    r.header.seed = 1;
    r.events = {{1, session::event_kind::type, 'i', 0, 0}};
    r.last_pass = LAST;
    long unseen = 0;
    for (auto _ : state) {
        Screen screen;
        session::Driver driver;
        session::ReplayViewer viewer(screen, driver, r, "bench.vreplay");
        session::SoundBank bank;
        session::MusicBank music;
        session::BattleWatchers watchers(bank, nullptr, music, nullptr);
        if (watched)
            watchers.watch_with(driver);
        viewer.watch();
        if (screen.shown != LAST)
            state.SkipWithError("the viewer did not get to the end");
        unseen += LAST;
    }
    (void)std::fflush(stdout);   // the game's count lines, before the benchmark's own
    if (chdir(home) != 0)
        state.SkipWithError("cannot go back");
    state.counters["unseen_passes_per_s"] =
        benchmark::Counter(static_cast<double>(unseen), benchmark::Counter::kIsRate);
    state.counters["seconds_to_the_end"] = benchmark::Counter(
        static_cast<double>(unseen) / LAST, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_ToTheEndOfATenMinuteBattle(benchmark::State &state) { to_the_end(state, false); }
BENCHMARK(BM_ToTheEndOfATenMinuteBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with what the window watches every battle with: its events, the
// figures and the sounds.
void BM_ToTheEndWatchedAsInTheWindow(benchmark::State &state) { to_the_end(state, true); }
BENCHMARK(BM_ToTheEndWatchedAsInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}
