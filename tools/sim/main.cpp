// vorn-sim: runs the game headless, with scripted input, and writes what
// happened: a state trace at every page flip and pictures of chosen passes.
//
//   vorn-sim [--data DIR] [--map FILE] [--seed N | --replay FILE [--timedemo]]
//            [--passes N] [--input FILE] [--trace FILE] [--shot PASS:FILE.png]...
#include "datadir.h"
#include "playback.h"
#include "replay.h"
#include "script.h"
#include "trace.h"

#include "console.h"
#include "host.h"
#include "screenshot.h"
#include "vorn.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *USAGE = "usage: vorn-sim [--data DIR] [--map FILE] [--seed N | --replay FILE [--timedemo]] "
                              "[--passes N] [--input FILE] [--trace FILE] [--shot PASS:FILE.png]...\n";

constexpr const char *HELP =
    "Runs the game headless with scripted input and writes what happened.\n"
    "\n"
    "  --data DIR          read the data files from DIR (default: the working folder when it\n"
    "                      holds them, else the folders an installed game keeps them in)\n"
    "  --map FILE          play the map in FILE instead of the data folder's vornmap.map\n"
    "  --seed N            seed the game's random generator (default: the clock)\n"
    "  --replay FILE       play a recorded battle: its seed and input, checked against the data\n"
    "  --timedemo          with --replay: say how many passes a second the battle ran at\n"
    "  --passes N          end the battle after pass N as if Esc had been typed\n"
    "  --input FILE        the input script: one event a line, PASS EVENT ARGS\n"
    "  --trace FILE        write the state at every page flip (- for standard output)\n"
    "  --shot PASS:FILE    save the screen after that pass as a PNG picture\n"
    "  --version           show the version and the data folder in use, and exit\n"
    "  -h, --help          show this and exit\n"
    "\n"
    "Files are named from where vorn-sim was started, also with --data.\n"
    "Exit status: the game's (0, or 255 after a fatal error), 2 for a bad argument, script or\n"
    "replay, 3 when a replay's battle did not end where it was recorded to.\n";

[[noreturn]] void usage_error(const std::string &why)
{
    std::fprintf(stderr, "vorn-sim: %s\n", why.c_str());
    std::fputs(USAGE, stderr);
    std::exit(2);
}

// A replay that cannot be played: its own message, no usage.
[[noreturn]] void refuse(const std::string &why)
{
    std::fprintf(stderr, "vorn-sim: %s\n", why.c_str());
    std::exit(2);
}

bool to_number(const char *s, long lo, long hi, long &out)
{
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno || end == s || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

struct shot_request {
    long pass;
    std::string file;
    bool written;
};

// The headless host: flips do not wait; after each flip the trace and the
// pictures of that pass are written and the next pass's input is put in
// place.
class ScriptedHost : public display::Host {
public:
    std::FILE *trace = nullptr;
    sim::Playback input;
    std::vector<shot_request> shots;
    long pass_limit = 0;   // 0: none
    // A replay stops after its last pass; one that was recorded to its end
    // should have ended there by itself.
    long replay_last = -1;   // -1: not a replay
    bool replay_complete = false;
    bool out_of_step = false;
    std::chrono::steady_clock::time_point first, last;
    long played = 0;

    void page_flipped() override
    {
        long pass = flips++;
        if (stopping) {
            // The pass in which the game reads the Esc that stops it after
            // the replay's last pass: not part of the replay.
            out_of_step = replay_complete && !(pass_limit && pass >= pass_limit);
            return;
        }
        played = pass;
        last = std::chrono::steady_clock::now();
        if (pass == 0) {
            first = last;
            sim::name_units();
        }
        if (trace)
            sim::write_trace(trace, pass);
        for (auto &s : shots) {
            if (s.pass != pass)
                continue;
            if (!display::save_visible_png(s.file.c_str())) {
                std::fprintf(stderr, "vorn-sim: cannot write %s\n", s.file.c_str());
                std::exit(2);
            }
            s.written = true;
        }
        if (replay_last >= 0 && pass >= replay_last) {
            display::console_request_quit();
            stopping = true;
            return;
        }
        input.after_flip(pass);
        if (pass_limit && pass + 1 == pass_limit)
            display::console_request_quit();
    }

private:
    long flips = 0;
    bool stopping = false;
};

}

int main(int argc, char **argv)
{
    ScriptedHost host;
    std::string data_dir, input_file, trace_file, replay_file, map_file;
    bool timedemo = false, version = false;
    long seed = -1;
    for (int i = 1; i < argc; i++) {
        std::string opt = argv[i];
        auto value = [&]() -> const char * {
            if (i + 1 >= argc)
                usage_error("missing value for " + opt);
            return argv[++i];
        };
        long n;
        if (opt == "--help" || opt == "-h") {
            std::fputs(USAGE, stdout);
            std::fputs(HELP, stdout);
            return 0;
        } else if (opt == "--version") {
            version = true;
        } else if (opt == "--data") {
            data_dir = value();
        } else if (opt == "--seed") {
            const char *v = value();
            if (!to_number(v, 0, 4294967295L, n))
                usage_error(std::string("bad --seed ") + v);
            seed = n;
        } else if (opt == "--passes") {
            const char *v = value();
            if (!to_number(v, 1, 2147483647L, n))
                usage_error(std::string("bad --passes ") + v);
            host.pass_limit = n;
        } else if (opt == "--input") {
            input_file = value();
        } else if (opt == "--replay") {
            replay_file = value();
        } else if (opt == "--map") {
            map_file = value();
        } else if (opt == "--timedemo") {
            timedemo = true;
        } else if (opt == "--trace") {
            trace_file = value();
        } else if (opt == "--shot") {
            std::string v = value();
            size_t colon = v.find(':');
            if (colon == std::string::npos || colon + 1 >= v.size() ||
                !to_number(v.substr(0, colon).c_str(), 0, 2147483647L, n))
                usage_error("bad --shot " + v + " (want PASS:FILE.png)");
            host.shots.push_back({n, v.substr(colon + 1), false});
        } else {
            usage_error("unknown argument " + opt);
        }
    }

    if (version) {
        std::printf("vorn-sim %s\n", VORN_VERSION);
        std::string dir = sim::data_dir_in_use(data_dir);
        std::printf("data: %s\n", dir.empty() ? "no folder holds glorm.pal" : dir.c_str());
        return 0;
    }
    if (!replay_file.empty() && seed >= 0)
        usage_error("a replay brings its own seed: --seed does not go with --replay");
    if (!replay_file.empty() && !input_file.empty())
        usage_error("a replay brings its own input: --input does not go with --replay");
    if (timedemo && replay_file.empty())
        usage_error("--timedemo needs --replay FILE");
    sim::replay rp;
    if (!replay_file.empty()) {
        std::string problem;
        if (!sim::read_replay(replay_file, rp, problem))
            refuse(problem);
        seed = rp.header.seed;
        host.input = sim::Playback(rp.events);
        host.replay_last = rp.last_pass;
        host.replay_complete = rp.complete;
    }
    if (!input_file.empty()) {
        std::string problem;
        std::vector<sim::event> events;
        if (!sim::read_script(input_file, events, problem))
            usage_error(problem);
        host.input = sim::Playback(std::move(events));
    }
    if (!trace_file.empty()) {
        host.trace = trace_file == "-" ? stdout : std::fopen(trace_file.c_str(), "w");
        if (!host.trace)
            usage_error("cannot write trace " + trace_file);
    }
    // No folder named: the working directory if it holds the data, else
    // where an installed game keeps it.
    if (data_dir.empty()) {
        std::string found = sim::find_data_dir();
        if (!found.empty() && found != ".")
            data_dir = found;
    }
    // The pictures are written after the change of directory: name them
    // from where the runner was started.
    char here[4096];
    if (!data_dir.empty() && getcwd(here, sizeof here)) {
        for (auto &shot : host.shots)
            if (!shot.file.empty() && shot.file[0] != '/')
                shot.file = std::string(here) + "/" + shot.file;
        if (!map_file.empty() && map_file[0] != '/')
            map_file = std::string(here) + "/" + map_file;
    }
    if (!data_dir.empty() && chdir(data_dir.c_str()) != 0)
        usage_error("cannot change into " + data_dir + ": " + std::strerror(errno));
    if (!map_file.empty())
        vorn::mapfilename = map_file.c_str();
    // Nothing is run for a replay of other data.
    if (!replay_file.empty()) {
        std::string differ = sim::differing_data_message(rp.header, replay_file);
        if (!differ.empty())
            refuse(differ);
    }

    display::set_host(&host);
    unsigned int s = seed >= 0 ? static_cast<unsigned int>(seed) : static_cast<unsigned int>(std::time(nullptr));
    int status = vorn::vorn_main(s);
    if (host.trace && host.trace != stdout)
        std::fclose(host.trace);
    if (timedemo) {
        double secs = std::chrono::duration<double>(host.last - host.first).count();
        std::fprintf(stderr, "\ntimedemo: %ld passes in %.2f s, %.0f passes/s\n", host.played, secs,
                     secs > 0 ? host.played / secs : 0.0);
    }
    if (host.out_of_step) {
        std::fprintf(stderr, "\nvorn-sim: the replay went out of step: its battle did not end after pass %ld\n",
                     rp.last_pass);
        return 3;
    }
    // A picture of a pass the battle never reached is not made; say so.
    for (const auto &shot : host.shots)
        if (!shot.written)
            std::fprintf(stderr, "\nvorn-sim: the battle ended before pass %ld, %s not written\n", shot.pass,
                         shot.file.c_str());
    return status;
}
