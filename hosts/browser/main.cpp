// The game in a browser. The page (browser/page.js) starts it with its own
// parameters as arguments, all optional:
//
//   --seed N       seeds the game's generator (default: the time)
//   --passes N     stops after pass N and keeps that pass on the canvas
//                  (0: the battle's first frame)
//   --input FILE   a runner script (or a replay) played into the game
//   --battle NAME  opens the packed battle battles/NAME.map instead of the
//                  default one
//   --random CODE  plays the random battle of the code, at the settings'
//                  level
//
// and learns from it how the battle ended, or what was wrong. Without
// --battle, --random, --passes and --input the front end opens (the title
// screen);
// a wrong parameter is told to the page and the front end opens too.
//
// Every battle is recorded, for the page to offer as a download when it is
// over. A replay the page is handed (a file chosen or dropped onto it) is
// watched in the canvas: from the front end, or after a battle named by
// the parameters, one after another; one handed over during a battle ends
// the battle first, as Esc does.
#include "session/base/numbers.h"
#include "session/campaign/ladder.h"
#include "session/campaign/random_battle.h"
#include "session/campaign/staged.h"
#include "session/figures/sound_files.h"
#include "session/front/battle_front.h"
#include "session/front/frontend.h"
#include "session/run/driver.h"
#include "session/run/outcome.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"
#include "session/skirmish/code.h"
#include "session/store/settings.h"

#include "game/vorn.h"
#include "hosts/browser/page_calls.h"
#include "hosts/browser/web_front.h"
#include "hosts/browser/web_host.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

web::WebHost device;
session::Driver driver(&device);
// The battle the parameters name, made ready for its run: one of the
// battles by name, or a random battle's code.
std::string battle_name, random_code;
session::StagedBattle staged;
// Whether the parameters name a battle to play at once, and whether it is
// one of the battles by name (which has the title screen's hand).
bool direct = false;
bool named_battle = false;
// The plans of each family and the seeds a new random battle is measured
// with in the page, which plays them one after another.
constexpr int WEB_FAIR_PLANS = 2, WEB_FAIR_TRIES = 4;

// Reads the arguments into the host; false, with the page told why, on one
// that is wrong.
bool arguments(int argc, char **argv, long long &seed)
{
    for (int i = 1; i < argc; i += 2) {
        std::string opt = argv[i];
        const char *v = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        std::string problem;
        if (!v) {
            problem = "missing value for " + opt;
        } else if (opt == "--seed") {
            if (!session::parse_number(v, 0, 4294967295LL, n))
                problem = std::string("bad seed ") + v;
            seed = n;
        } else if (opt == "--passes") {
            if (!session::parse_number(v, 0, 2147483647LL, n))
                problem = std::string("bad number of passes ") + v;
            driver.stop_after(static_cast<long>(n));
            direct = true;
        } else if (opt == "--input") {
            direct = true;
            std::vector<session::event> events;
            if (!session::read_script(v, events, problem))
                problem = "bad input: " + problem;
            else
                driver.play(std::move(events));
        } else if (opt == "--battle") {
            battle_name = v;
            if (!session::battle_name_ok(battle_name))
                problem = "no battle called " + battle_name;
            direct = true;
            named_battle = true;
        } else if (opt == "--random") {
            random_code = v;
            session::skirmish_choices c;
            session::read_skirmish_code(random_code, c, problem);
            direct = true;
            named_battle = true;
        } else {
            problem = "unknown argument " + opt;
        }
        if (!problem.empty()) {
            page_notice(problem.c_str());
            return false;
        }
    }
    if (!battle_name.empty() && !random_code.empty()) {
        page_notice("battle and random both name the battle to play: give one");
        return false;
    }
    return true;
}

}

int main(int argc, char **argv)
{
    long long seed = -1;
    if (!arguments(argc, argv, seed)) {
        // The title screen, with nothing of the parameters but the seed.
        direct = false;
        driver.stop_after(-1);
        driver.play(std::vector<session::event>{});
        vorn::mapfilename = vorn::format::MAP_FILE;
    }
    web::PageStore store;
    session::settings chosen = session::load_settings(store);
    // A battle the parameters name, at the settings' level.
    if (direct && !battle_name.empty()) {
        std::vector<std::string> warnings;
        std::string why;
        unsigned int s = session::seed_or_clock(seed >= 0, static_cast<unsigned int>(seed));
        seed = s;
        if (!session::stage_named(battle_name, chosen.level, -1, s, staged, why, warnings)) {
            page_notice(("no battle called " + battle_name).c_str());
            direct = false;
            driver.stop_after(-1);
            driver.play(std::vector<session::event>{});
        }
    }
    if (direct && !random_code.empty()) {
        unsigned int s = session::seed_or_clock(seed >= 0, static_cast<unsigned int>(seed));
        seed = s;
        session::battle_entry random;
        std::string why;
        if (!session::random_battle(random_code, ".", random, why) || !staged.stage(random, chosen.level, -1, s, why)) {
            page_notice(why.c_str());
            direct = false;
            driver.stop_after(-1);
            driver.play(std::vector<session::event>{});
        }
    }
    // The page's keys: H for the controls and Shift with a digit for a
    // group, since F1 and Ctrl with a digit belong to the browser.
    session::BattleFront front(device, chosen, session::key_words{"H", "Shift"}, !direct || named_battle);
    driver.watch(&front);
    // The battle's sounds and the music, played by the page.
    session::SoundBank bank;
    session::MusicBank music_bank;
    session::load_banks(bank, music_bank,
                        [](const std::string &line) { std::fprintf(stderr, "vorn: %s\n", line.c_str()); });
    web::WebSound sound;
    sound.load(bank);
    sound.set_volume(chosen.volume);
    web::WebMusic music;
    music.load(music_bank);
    music.set_volume(chosen.music_volume);
    // The recorder after the front end's keys, so that it records what the
    // game reads; then what reads every battle: its events, figures and
    // sounds.
    web::PageRecording recording(driver);
    web::PageWatchers watchers(bank, sound, music_bank, music);
    front.sound_with(&watchers.scape);
    front.alerts_from(&watchers.alerts);
    watchers.watch_with(driver);
    device.sound = &sound;
    if (!direct) {
        web::PageFront host(device, recording, watchers);
        session::FrontEnd menu(driver, device, host, front, chosen, store, store);
        menu.statistics_from(&watchers.stats);
        menu.replays_from(&host);
        menu.sound_with(&watchers.scape);
        // The page has no worker processes: a new random battle is
        // measured here, with fewer plans and seeds.
        menu.measure_in_process(WEB_FAIR_PLANS, WEB_FAIR_TRIES);
        if (seed >= 0)
            menu.first_seed(static_cast<unsigned int>(seed));
        int status = menu.run();
        web::tell_page_quit();
        return status;
    }
    unsigned int s = session::seed_or_clock(seed >= 0, static_cast<unsigned int>(seed));
    if (staged.staged())
        driver.watch(&staged.judge);
    if (int vx, vy; staged.view_on_army(vx, vy))
        front.open_view_on(vx, vy);
    recording.begin(s, staged.staged() ? &staged : nullptr);
    int status = session::run_battle(driver, s);
    if (status != 0)
        return status;
    web::tell_page_ended(driver, true, recording, staged.staged() ? &staged : nullptr);

    // The replays the page is handed, one after another, for as long as it
    // is open.
    std::vector<std::string> warnings;
    const std::vector<session::battle_entry> battles = session::battle_ladder(warnings);
    for (;;) {
        std::string path, name, why;
        if (web::replay_handed(path, name))
            web::watch_replay(device, path, name, battles, watchers, false, why);
        else
            web::page_sleep(50);
    }
}
