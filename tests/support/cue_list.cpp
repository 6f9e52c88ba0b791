// The tests' lister of a battle's sounds: plays a battle in this process
// through the pass driver, as a host does, and prints every sound started,
// one cue a line ("PASS NAME voice V volume N pan P", session/figures/sound_cues.h),
// into OUT, for comparing with what another host started (see --help).
#include "session/base/option_table.h"
#include "session/base/say.h"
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

namespace {

const session::program_words CUES = {
    "vorn-cues",
    "usage: vorn-cues DATA SEED PASSES OUT [SCRIPT]\n",
    "Plays the battle of the data folder DATA with SEED up to pass PASSES, with the\n"
    "runner's input SCRIPT when given, and writes every sound it starts into OUT.\n",
    "Exit status: the game's, 2 for a bad call.\n",
};

struct cue_options {
    bool help = false;
};

const std::vector<session::option<cue_options>> &cue_table()
{
    static const std::vector<session::option<cue_options>> table = {
        session::help_option<cue_options>(&cue_options::help)};
    return table;
}

}

int main(int argc, char **argv)
{
    cue_options o;
    std::vector<std::string> words;
    std::string problem;
    if (!session::read_options(cue_table(), argc, argv, o, words, problem, 5))
        session::usage_error(CUES, problem);
    // Help is answered before the words are counted, so a call with --help alone does not end in a
    // usage error.
    if (o.help)
        return session::write_out(CUES.name, session::help_text(CUES, session::words_of(cue_table())));
    long long seed = 0, passes = 0;
    if (words.size() < 4)
        session::usage_error(CUES, "DATA, SEED, PASSES and OUT are needed");
    // The upper limit is 2^32 - 1, so the cast to unsigned int at run_battle loses nothing on a
    // 32-bit int.
    if (!session::take_number(words[1], 0, 4294967295LL, seed, problem))
        session::usage_error(CUES, session::value_refused("SEED", problem, words[1]));
    if (!session::take_number(words[2], 0, 1000000, passes, problem))
        session::usage_error(CUES, session::value_refused("PASSES", problem, words[2]));
    // OUT is opened, and SCRIPT read, before the change into DATA: relative paths then mean the
    // caller's folder. After the chdir they would be looked for inside DATA.
    std::FILE *out = std::fopen(words[3].c_str(), "w");
    if (!out) {
        session::say("vorn-cues: cannot write %s\n", words[3].c_str());
        return 2;
    }
    session::Driver driver;
    // Without a fifth word the driver gets no events and the battle runs with no scripted input.
    if (words.size() == 5) {
        std::vector<session::event> events;
        std::string problem;
        if (!session::read_script(words[4], events, problem)) {
            session::say("vorn-cues: %s\n", problem.c_str());
            return 2;
        }
        driver.play(std::move(events));
    }
    // The battle is started from inside DATA, so this must come before run_battle, and after the
    // last use of a path given by the caller.
    if (chdir(words[0].c_str()) != 0) {
        session::say("vorn-cues: cannot change into %s\n", words[0].c_str());
        return 2;
    }
    session::SoundBank bank;
    bank.load([](const std::string &line) { session::say("vorn-cues: %s\n", line.c_str()); });
    session::BattleEvents events;
    session::SoundCues cues(events, bank);
    // Switched on before the battle runs, because the list is read back only once run_battle has
    // returned.
    cues.keep_list(true);
    driver.watch(&events);
    driver.watch(&cues);
    driver.stop_after(static_cast<long>(passes));
    int status = session::run_battle(driver, static_cast<unsigned int>(seed));
    for (const session::sound_cue &c : cues.started())
        (void)std::fprintf(out, "%s\n", session::cue_line(c).c_str());   // the close below tells a failed one
    // Closing writes out what stdio still buffers, so it can fail where the prints did not; 2 then
    // takes the place of the game's status.
    return std::fclose(out) == 0 ? status : 2;
}
