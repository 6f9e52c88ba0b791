// vorn-pacing: runs the game, untouched, in the window host for a number of
// passes and prints how long the passes took, from page flip to page flip.
// The game should keep the old display's 60 Hz whatever the screen does, or
// the pace it is given (--pace, as a battle of the title screen may have).
//
// Run it in a folder of data files. Where there is no screen, set
// SDL_VIDEODRIVER=dummy (or use a virtual X display).
#include "game/vorn.h"
#include "hosts/window/sdl_host.h"
#include "session/base/option_table.h"
#include "session/base/say.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

// A stopwatch on the page flips: the flip of the battle's first frame starts
// the clock, then one flip a pass.
class Stopwatch : public session::Watcher {
public:
    std::vector<clock_type::time_point> flips;
    void after_flip(long, const std::string &) override { flips.push_back(clock_type::now()); }
};

const session::program_words PACING = {
    "vorn-pacing",
    "usage: vorn-pacing [--passes N] [--seed N] [--pace N]\n",
    "Runs the game in its window for N passes in a folder of data files and prints how\n"
    "long the passes took from page flip to page flip.\n"
    "Where there is no screen, set SDL_VIDEODRIVER=dummy or use a virtual X display.\n",
    "",
};

struct pacing_options {
    bool help = false;
    long passes = 600;
    unsigned int seed = 1;
    int pace = 60;
};

const std::vector<session::option<pacing_options>> &pacing_table()
{
    using O = pacing_options;
    static const std::vector<session::option<O>> table = {
        session::number<O>("--passes", "N", &O::passes, 1, 1000000, "the passes to time (default: 600)"),
        session::number<O>("--seed", "N", &O::seed, 0, 4294967295LL, "seed the game's random generator (default: 1)"),
        session::number<O>("--pace", "N", &O::pace, 30, 120, "passes a second to keep (default: 60)"),
        session::help_option<O>(&O::help),
    };
    return table;
}

}

int main(int argc, char **argv)
{
    pacing_options o;
    std::vector<std::string> none;
    std::string problem;
    if (!session::read_options(pacing_table(), argc, argv, o, none, problem, 0))
        session::usage_error(PACING, problem);
    if (o.help)
        return session::write_out(PACING.name, session::help_text(PACING, session::words_of(pacing_table())));
    const long passes = o.passes;
    win::SdlHost window;
    std::string why;
    if (!window.open(why)) {
        session::say("vorn-pacing: no display to open a window on (%s)\n", why.c_str());
        return 1;
    }
    window.pace = o.pace;
    session::Driver driver(&window);
    Stopwatch timed;
    driver.watch(&timed);
    // Timed: the periods between the flips of passes 1 to passes + 1.
    driver.stop_after(passes + 1);
    session::run_battle(driver, o.seed);
    std::printf("\n");
    window.close();

    // Periods between the flips after the first frame's.
    std::vector<double> ms;
    for (size_t i = 2; i < timed.flips.size(); i++)
        ms.push_back(std::chrono::duration<double, std::milli>(timed.flips[i] - timed.flips[i - 1]).count());
    if (ms.empty()) {
        std::printf("vorn-pacing: the battle ended before a pass was timed\n");
        return 1;
    }
    double mean = std::chrono::duration<double, std::milli>(timed.flips.back() - timed.flips[1]).count() / ms.size();
    const double want = 1000.0 / o.pace;
    long long late = std::count_if(ms.begin(), ms.end(), [&](double p) { return p > want * 1.5; });
    std::printf("passes timed %zu\nmean period %.4f ms (%+.3f %% against %.4f ms)\nshortest %.3f ms, longest %.3f ms, "
                "%lld longer than 1.5 ticks\n",
                ms.size(), mean, (mean - want) / want * 100.0, want, *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()), late);
    return 0;
}
