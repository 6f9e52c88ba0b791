// The game in a window. Without arguments it reads its data files from the
// working directory, seeds itself from the clock and plays one battle,
// which it records into the player's replay folder; see --help.
#include "datadir.h"
#include "options.h"
#include "play_host.h"
#include "replay.h"
#include "replay_host.h"
#include "sdl_host.h"
#include "vorn.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

int usage_error(const std::string &why)
{
    std::fprintf(stderr, "vorn: %s\n%s", why.c_str(), sim::VORN_USAGE);
    return 2;
}

// A file that cannot be used: its own message, no usage.
int refuse(const std::string &why)
{
    std::fprintf(stderr, "vorn: %s\n", why.c_str());
    return 2;
}

// The count line has no line end of its own; on a terminal the prompt would
// stick to it.
void end_output()
{
    if (isatty(STDOUT_FILENO))
        std::fputc('\n', stdout);
    std::fflush(stdout);
}

int play(display::SdlHost &window, const sim::vorn_options &o, std::FILE *trace)
{
    using display::PlayHost;
    PlayHost host(window);
    host.trace = trace;
    unsigned int seed = o.seed_given ? o.seed : static_cast<unsigned int>(std::time(nullptr));
    host.record(o.no_record             ? PlayHost::record_to::nothing
                : o.record_file.empty() ? PlayHost::record_to::replay_folder
                                        : PlayHost::record_to::file,
                o.record_file, seed);
    display::set_host(&host);
    int status = vorn::vorn_main(seed);
    display::set_host(nullptr);
    window.close();
    end_output();
    if (host.how_it_ended() != sim::ending::none)
        std::fprintf(stderr, "%s\n", sim::summary_line(host.outcome(), host.how_it_ended()).c_str());
    if (!host.replay_file().empty())
        std::fprintf(stderr, "vorn: replay saved in %s\n", host.replay_file().c_str());
    return status;
}

int watch(display::SdlHost &window, const sim::vorn_options &o, const sim::replay &r, std::FILE *trace)
{
    window.feed_game(false);
    display::ReplayHost host(window, r, o.replay_file);
    host.trace = trace;
    host.timedemo = o.timedemo;
    display::set_host(&host);
    int status;
    for (;;) {
        host.begin_run();
        status = vorn::vorn_main(r.header.seed);
        if (!host.restart_requested())
            break;
        // Each run of the battle prints its count on a line of its own.
        std::fputc('\n', stdout);
    }
    display::set_host(nullptr);
    window.close();
    end_output();
    if (o.timedemo) {
        double s = host.seconds();
        std::fprintf(stderr, "timedemo: %ld passes in %.2f s, %.0f passes/s\n", host.passes_played(), s,
                     s > 0 ? host.passes_played() / s : 0.0);
    }
    if (host.out_of_step()) {
        std::fprintf(stderr, "vorn: the replay went out of step: its battle did not end after pass %ld\n", r.last_pass);
        return 3;
    }
    return status;
}

}

int main(int argc, char **argv)
{
    sim::vorn_options o;
    std::string problem;
    if (!sim::parse_vorn_options(argc, argv, o, problem))
        return usage_error(problem);
    if (o.help) {
        std::fputs(sim::VORN_USAGE, stdout);
        std::fputs(sim::VORN_HELP, stdout);
        return 0;
    }
    if (o.version) {
        std::printf("%s\n", sim::program_version());
        std::string dir = sim::data_dir_in_use(o.data_dir);
        std::printf("data: %s\n", dir.empty() ? "no folder holds glorm.pal" : dir.c_str());
        return 0;
    }

    // Files are named from where the game was started, before --data.
    char here[4096];
    if (getcwd(here, sizeof here))
        for (std::string *f : {&o.map_file, &o.record_file, &o.trace_file, &o.replay_file})
            if (!f->empty() && (*f)[0] != '/' && *f != "-")
                *f = std::string(here) + "/" + *f;
    std::FILE *trace = nullptr;
    if (!o.trace_file.empty()) {
        trace = o.trace_file == "-" ? stdout : std::fopen(o.trace_file.c_str(), "w");
        if (!trace)
            return refuse("cannot write trace " + o.trace_file + ": " + std::strerror(errno));
    }
    sim::replay r;
    if (!o.replay_file.empty() && !sim::read_replay(o.replay_file, r, problem))
        return refuse(problem);
    // No folder named: the working directory if it holds the data, else
    // where an installed game keeps it.
    if (o.data_dir.empty()) {
        std::string found = sim::find_data_dir();
        if (!found.empty() && found != ".")
            o.data_dir = found;
    }
    if (!o.data_dir.empty() && chdir(o.data_dir.c_str()) != 0)
        return refuse("cannot change into " + o.data_dir + ": " + std::strerror(errno));
    if (!o.map_file.empty())
        vorn::mapfilename = o.map_file.c_str();
    if (!o.replay_file.empty()) {
        std::string differ = sim::differing_data_message(r.header, o.replay_file);
        if (!differ.empty())
            return refuse(differ);
    }

    display::SdlHost window;
    std::string why;
    if (!window.open(why)) {
        std::fprintf(stderr, "vorn: no display to open a window on (%s)\n", why.c_str());
        return 1;
    }
    int status = o.replay_file.empty() ? play(window, o, trace) : watch(window, o, r, trace);
    if (trace && trace != stdout)
        std::fclose(trace);
    return status;
}
