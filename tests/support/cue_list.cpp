// The tests' lister of a battle's sounds: plays a battle in this process
// through the pass driver, as a host does, and prints every sound started,
// one cue a line ("PASS NAME voice V volume N pan P", session/figures/sound_cues.h),
// into OUT, for comparing with what another host started.
//
//   vorn-cues DATA SEED PASSES OUT [SCRIPT]
//
// DATA is the data folder (with its sounds), PASSES the last pass played,
// SCRIPT a runner's input script. Exit status the game's, 2 for a bad call.
#include "session/base/numbers.h"
#include "session/figures/events.h"
#include "session/figures/sound_cues.h"
#include "session/figures/sound_files.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"

#include "game/vorn.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    long long seed = 0, passes = 0;
    if (argc < 5 || argc > 6 || !session::parse_number(argv[2], 0, 4294967295LL, seed) ||
        !session::parse_number(argv[3], 0, 1000000, passes)) {
        std::fputs("usage: vorn-cues DATA SEED PASSES OUT [SCRIPT]\n", stderr);
        return 2;
    }
    std::FILE *out = std::fopen(argv[4], "w");
    if (!out) {
        std::fprintf(stderr, "vorn-cues: cannot write %s\n", argv[4]);
        return 2;
    }
    session::Driver driver;
    if (argc == 6) {
        std::vector<session::event> events;
        std::string problem;
        if (!session::read_script(argv[5], events, problem)) {
            std::fprintf(stderr, "vorn-cues: %s\n", problem.c_str());
            return 2;
        }
        driver.play(std::move(events));
    }
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "vorn-cues: cannot change into %s\n", argv[1]);
        return 2;
    }
    session::SoundBank bank;
    bank.load([](const std::string &line) { std::fprintf(stderr, "vorn-cues: %s\n", line.c_str()); });
    session::BattleEvents events;
    session::SoundCues cues(events, bank);
    cues.keep_list(true);
    driver.watch(&events);
    driver.watch(&cues);
    driver.stop_after(static_cast<long>(passes));
    int status = session::run_battle(driver, static_cast<unsigned int>(seed));
    for (const session::sound_cue &c : cues.started())
        std::fprintf(out, "%s\n", session::cue_line(c).c_str());
    return std::fclose(out) == 0 ? status : 2;
}
