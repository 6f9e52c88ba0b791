// vorn-lab: plays families of plans through a battle headless, as a
// player's hand would give them, and tells how each family fares. Its
// options are the table of options.cpp.
#include "tools/lab/lab.h"
#include "tools/lab/lab_report.h"
#include "tools/lab/options.h"
#include "tools/lab/pool.h"

#include "game/path/path.h"
#include "session/files/whole_file.h"
#include "session/program/datadir.h"
#include "tools/mod/battle_data.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void usage_error(const std::string &why) { session::usage_error(lab::lab_words(), why); }

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "vorn-lab: %s\n", why.c_str());
    std::exit(1);
}

std::string absolute(const std::string &path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here))
        return path;
    return std::string(here) + "/" + path;
}

bool make_folder(const std::string &dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(std::filesystem::symlink_status(dir, ec)) && !ec;
}

// Whether `name` is one of the plan scripts a run writes: FAMILY.txt or
// FAMILY-N.txt.
bool plan_script_name(const std::string &name)
{
    for (lab::family f : lab::FAMILIES) {
        const std::string family = lab::family_name(f);
        if (name.compare(0, family.size(), family) != 0 || name.size() < family.size() + 4 ||
            name.compare(name.size() - 4, 4, ".txt") != 0)
            continue;
        std::string rest = name.substr(family.size(), name.size() - family.size() - 4);
        if (rest.empty() ||
            (rest.size() > 1 && rest[0] == '-' && rest.find_first_not_of("0123456789", 1) == std::string::npos))
            return true;
    }
    return false;
}

// The folder a run writes into, before any plan is played: made where it
// is missing, one the lab may write in, and holding nothing of an earlier
// run's (its report, its picture, its plans), so that what is there at the
// end is this run's alone.
void prepare_out_folder(const std::string &dir)
{
    if (!make_folder(dir) || !make_folder(dir + "/plans"))
        fail("cannot make the folder " + dir);
    for (const std::string &d : {dir, dir + "/plans"})
        if (::access(d.c_str(), W_OK | X_OK) != 0)
            fail("cannot write into " + d + ": " + std::strerror(errno));
    std::vector<std::string> earlier = {dir + "/report.json", dir + "/heat.png"};
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir + "/plans", ec))
        if (plan_script_name(e.path().filename().string()) && !e.is_directory(ec))
            earlier.push_back(e.path().string());
    for (const std::string &path : earlier)
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            fail("cannot take away the earlier run's " + path + ": " + std::strerror(errno));
}

// Writes one of the run's files, or stops with why it could not.
void write_out(const std::string &path, const std::string &text)
{
    session::file_written w = session::write_whole_file(path, text);
    if (!w)
        fail("cannot write " + path + ": " + w.why);
}

}

int main(int argc, char **argv)
{
    lab::lab_options o;
    std::string problem;
    if (!lab::parse_lab_options(argc, argv, o, problem))
        usage_error(problem);
    if (o.help) {
        std::fputs(session::help_text(lab::lab_words(), session::words_of(lab::lab_table())).c_str(), stdout);
        return 0;
    }
    std::string &data_dir = o.data_dir, &out_dir = o.out_dir, &map_file = o.map_file;
    const std::vector<unsigned int> &seeds = o.seeds;
    const std::vector<lab::family> &families = o.families;
    const std::vector<lab::square> &held = o.held;
    const long plans = o.plans, limit = o.limit;
    const bool every_script = o.every_script;
    long jobs_n = o.jobs ? o.jobs : vorn::usable_processors();

    if (data_dir.empty())
        data_dir = session::find_data_dir();
    if (data_dir.empty())
        fail("no data folder: none holds glorm.pal (name one with --data)");
    data_dir = absolute(data_dir);
    map_file = absolute(map_file);

    // The battle must be one the game can play, before any worker starts.
    mod::sets sets;
    datafiles::map_layers layers;
    if (!mod::read_sets(data_dir, sets, problem) || !mod::read_map(map_file, sets, layers, problem))
        fail(problem);
    datafiles::bytes map_bytes;
    datafiles::read_file(map_file, map_bytes);
    lab::ground ground;
    if (!lab::read_ground(map_bytes, ground, problem))
        fail(map_file + ": " + problem);
    for (lab::square s : held)
        if (!ground.open(s.x, s.y) || !ground.reachable(s))
            usage_error("--hold " + std::to_string(s.x) + "," + std::to_string(s.y) + ": the army cannot stand there");

    // Ctrl+C from here on stops the lab with what it has played.
    lab::catch_interrupts();
    std::vector<lab::job> jobs;
    for (long i = 0; i < plans && !lab::interrupted(); i++)
        for (lab::family f : families) {
            lab::job j;
            j.drawn =
                lab::draw_plan(f, static_cast<int>(i), seeds[static_cast<size_t>(i) % seeds.size()], ground, held);
            jobs.push_back(j);
        }

    lab::pool_settings settings;
    settings.data_dir = data_dir;
    settings.map_path = map_file;
    settings.limit = limit;
    settings.jobs = static_cast<int>(jobs_n);
    if (!out_dir.empty())
        prepare_out_folder(out_dir);

    // A plan to play again, as vorn-sim's input script.
    auto write_script = [&](const lab::job &j, const std::string &name) {
        std::string path = out_dir + "/plans/" + name + ".txt";
        std::ostringstream text;
        text << "# vorn-lab: plan " << lab::family_name(j.drawn.fam) << " " << j.drawn.index << ", "
             << (j.result.winner > 0   ? "won"
                 : j.result.winner < 0 ? "lost"
                                       : "not over")
             << " after pass " << j.result.passes << "\n"
             << "# vorn-sim --data " << data_dir << " --map " << map_file << " --seed " << j.drawn.seed << " --input "
             << absolute(path) << "\n"
             << j.script;
        write_out(path, text.str());
    };
    // Of each family, the script of its first win is kept, and of its first
    // plan, whatever order the workers finish in; every script is written
    // as it comes with --every-script, and the rest are dropped.
    std::vector<long> first(6, -1), first_won(6, -1);
    auto keep = [&](size_t k) {
        lab::job &j = jobs[k];
        int f = static_cast<int>(j.drawn.fam);
        bool kept = false;
        for (auto *best : {&first, &first_won}) {
            if (best == &first_won && j.result.winner <= 0)
                continue;
            long &at = (*best)[f];
            if (at >= 0 && at < static_cast<long>(k))
                continue;
            if (at >= 0 && at != (best == &first ? first_won[f] : first[f]))
                jobs[at].script.clear();
            at = static_cast<long>(k);
            kept = true;
        }
        if (!out_dir.empty() && every_script)
            write_script(j, std::string(lab::family_name(j.drawn.fam)) + "-" + std::to_string(j.drawn.index));
        if (!kept)
            j.script.clear();
    };
    bool tty = isatty(STDERR_FILENO);
    int shown = 0;
    auto done = [&](size_t k, int played, int total) {
        keep(k);
        if (tty) {
            std::fprintf(stderr, "\rvorn-lab: %d of %d plans played", played, total);
        } else if (played * 10 / total > shown || played == total) {
            shown = played * 10 / total;
            std::fprintf(stderr, "vorn-lab: %d of %d plans played\n", played, total);
        }
    };
    lab::pool_end end = lab::play_all(jobs, ground, settings, done, problem);
    if (tty)
        std::fputc('\n', stderr);
    if (end == lab::pool_end::failed)
        fail(problem);
    if (end == lab::pool_end::interrupted)
        std::fprintf(stderr, "vorn-lab: stopped; the figures are those of the plans played\n");

    std::vector<lab::family_figures> figures = lab::figures(jobs, families);
    std::fputs(lab::table(figures).c_str(), stdout);
    std::fflush(stdout);

    if (!out_dir.empty()) {
        lab::run_info run;
        run.map = map_file;
        run.data = data_dir;
        run.seeds = seeds;
        run.plans_per_family = static_cast<int>(plans);
        run.limit = limit;
        run.complete = end == lab::pool_end::complete;
        lab::heat heat = lab::heat_of(jobs);
        write_out(out_dir + "/report.json", lab::report_json(run, figures, jobs, heat));
        mod::picture world = mod::world_picture(sets, layers);
        mod::palette8 colours = mod::eight_bit(sets.dac);
        if (!lab::write_heat_png(out_dir + "/heat.png", world.pixels, world.w, colours.rgb, heat, 4, problem))
            fail(problem);
        // A plan of each family to play again: its first win, else its
        // first plan.
        for (lab::family f : families) {
            int k = static_cast<int>(f);
            long pick = first_won[k] >= 0 ? first_won[k] : first[k];
            if (pick >= 0)
                write_script(jobs[pick], lab::family_name(f));
        }
    }
    return end == lab::pool_end::interrupted ? 130 : 0;
}
