// The game in a browser. The page (browser/page.js) starts it with its own
// parameters as arguments, all optional:
//
//   --seed N       seeds the game's generator (default: the time)
//   --passes N     stops after pass N and keeps that pass on the canvas
//                  (0: the battle's first frame)
//   --input FILE   a runner script (or a replay) played into the game
//   --battle NAME  opens the packed battle battles/NAME.map instead of the
//                  default one
//
// and learns from it how the battle ended, or what was wrong.
#include "driver.h"
#include "events.h"
#include "numbers.h"
#include "outcome.h"
#include "script.h"
#include "sound_cues.h"
#include "sound_files.h"

#include "vorn.h"
#include "web_host.h"

#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

EM_JS(void, page_problem, (const char *text), { vornPage.problem(UTF8ToString(text)); });

EM_JS(void, page_ended,
      (int winner, int player_start, int player_left, int computer_start, int computer_left, int passes,
       const char *length, int last_pass),
      {
          vornPage.ended({
              winner : winner,
              player : {start : player_start, left : player_left},
              computer : {start : computer_start, left : computer_left},
              passes : passes,
              length : UTF8ToString(length),
              lastPass : last_pass
          });
      });

// A battle is named by letters, digits, '-' and '_' alone, so that the name
// can only ever pick one of the packed battles.
bool battle_name(const std::string &name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

web::WebHost device;
session::Driver driver(&device);
std::string map_file;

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
        } else if (opt == "--input") {
            std::vector<session::event> events;
            if (!session::read_script(v, events, problem))
                problem = "bad input: " + problem;
            else
                driver.play(std::move(events));
        } else if (opt == "--battle") {
            std::string name = v;
            map_file = "battles/" + name + ".map";
            std::FILE *f = battle_name(name) ? std::fopen(map_file.c_str(), "rb") : nullptr;
            if (f) {
                std::fclose(f);
                vorn::mapfilename = map_file.c_str();
            } else {
                problem = "no battle called " + name;
            }
        } else {
            problem = "unknown argument " + opt;
        }
        if (!problem.empty()) {
            page_problem(problem.c_str());
            return false;
        }
    }
    return true;
}

}

int main(int argc, char **argv)
{
    long long seed = -1;
    if (!arguments(argc, argv, seed))
        return 2;
    // The battle's sounds, played by the page.
    session::SoundBank bank;
    bank.load([](const std::string &line) { std::fprintf(stderr, "vorn: %s\n", line.c_str()); });
    web::WebSound sound;
    sound.load(bank);
    session::BattleEvents events;
    session::SoundCues cues(events, bank, &sound);
    driver.watch(&events);
    driver.watch(&cues);
    device.sound = &sound;
    driver.begin_run();
    kit::set_host(&driver);
    unsigned int s = seed >= 0 ? static_cast<unsigned int>(seed) : static_cast<unsigned int>(std::time(nullptr));
    int status = vorn::vorn_main(s);
    kit::set_host(nullptr);

    const session::battle_outcome &o = driver.outcome();
    long passes = driver.last_pass() > 0 ? driver.last_pass() : 0;
    page_ended(o.winner, o.start.player, o.left.player, o.start.computer, o.left.computer, static_cast<int>(passes),
               session::battle_length(passes).c_str(), static_cast<int>(passes));
    return status;
}
