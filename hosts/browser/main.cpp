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
// and learns from it how the battle ended, or what was wrong. The battle is
// recorded, for the page to offer as a download. Afterwards the game waits
// for replays the page hands it to watch (a file chosen or dropped onto the
// page), one after another; one handed over during the battle ends the
// battle first, as Esc does.
#include "driver.h"
#include "numbers.h"
#include "outcome.h"
#include "recording.h"
#include "replay.h"
#include "replay_dir.h"
#include "replay_map.h"
#include "replay_view.h"
#include "script.h"

#include "vorn.h"
#include "web_host.h"
#include "web_viewer.h"

#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

EM_JS(void, page_problem, (const char *text), { vornPage.problem(UTF8ToString(text)); });

EM_JS(void, page_ended,
      (int winner, int player_start, int player_left, int computer_start, int computer_left, int passes,
       const char *length, int last_pass, const char *replay_path, const char *replay_name),
      {
          vornPage.ended({
              winner : winner,
              player : {start : player_start, left : player_left},
              computer : {start : computer_start, left : computer_left},
              passes : passes,
              length : UTF8ToString(length),
              lastPass : last_pass,
              replay : replay_path ? {path : UTF8ToString(replay_path), name : UTF8ToString(replay_name)} : null
          });
      });

// A replay the page hands over to watch: where it put it, and the name it
// goes by; 0 when there is none.
EM_JS(int, page_replay_to_watch, (char *path, char *name, int size), {
    var r = vornPage.replayToWatch();
    if (!r)
        return 0;
    stringToUTF8(r.path, path, size);
    stringToUTF8(r.name, name, size);
    return 1;
});

EM_JS(void, page_watching, (const char *name), { vornPage.watching(UTF8ToString(name)); });
EM_JS(void, page_watched, (int refused, const char *text), { vornPage.watched(refused, UTF8ToString(text)); });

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
std::string map_file, watch_map;

// Where the battle's replay is written, for the page to take.
const char *const REPLAY_FILE = "/tmp/battle.vreplay";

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

// Watches the replay the page put at `path`, which the player knows as
// `name`: read, and checked against its map and data, as the native
// programs do, with the same messages.
void watch(const std::string &path, const std::string &name)
{
    auto named = [&](std::string text) {
        for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + name.size()))
            text.replace(at, path.size(), name);
        return text;
    };
    session::replay r;
    std::string problem, map;
    if (!session::read_replay(path, r, problem) || !session::map_for_replay(r.header, name, "", map, problem, false)) {
        page_watched(1, named(problem).c_str());
        return;
    }
    watch_map = map.empty() ? vorn::format::MAP_FILE : map;
    vorn::mapfilename = watch_map.c_str();
    std::string differ = session::differing_data_message(r.header, name);
    if (!differ.empty()) {
        page_watched(1, differ.c_str());
        return;
    }
    session::Driver viewing;
    web::WebViewer screen;
    session::ReplayViewer viewer(screen, viewing, r, name);
    viewing.set_device(&viewer);
    viewing.play(r);
    page_watching(name.c_str());
    kit::set_host(&viewing);
    for (;;) {
        viewing.begin_run();
        viewer.begin_run();
        vorn::vorn_main(r.header.seed);
        if (!viewer.restart_requested())
            break;
    }
    kit::set_host(nullptr);
    page_watched(0, "");
}

}

int main(int argc, char **argv)
{
    long long seed = -1;
    if (!arguments(argc, argv, seed))
        return 2;
    unsigned int s = seed >= 0 ? static_cast<unsigned int>(seed) : static_cast<unsigned int>(std::time(nullptr));
    std::time_t started = std::time(nullptr);
    session::Recording recording;
    recording.record(session::Recording::to::file, REPLAY_FILE, s);
    driver.watch(&recording);
    driver.begin_run();
    kit::set_host(&driver);
    int status = vorn::vorn_main(s);
    kit::set_host(nullptr);
    if (status != 0)
        return status;

    const session::battle_outcome &o = driver.outcome();
    long passes = driver.last_pass() > 0 ? driver.last_pass() : 0;
    bool saved = !recording.replay_file().empty();
    page_ended(o.winner, o.start.player, o.left.player, o.start.computer, o.left.computer, static_cast<int>(passes),
               session::battle_length(passes).c_str(), static_cast<int>(passes), saved ? REPLAY_FILE : nullptr,
               session::replay_name(started).c_str());

    // The replays the page hands over, one after another, for as long as
    // the page is open.
    char path[512], name[512];
    for (;;) {
        if (page_replay_to_watch(path, name, sizeof path))
            watch(path, name);
        else
            emscripten_sleep(50);
    }
}
