// vorn-lab: plays families of plans through a battle headless, as a
// player's hand would give them, and tells how each family fares.
//
//   vorn-lab [--data DIR] [--seeds LIST] [--plans N] [--jobs N] [--out DIR]
//            [--families LIST] [--hold X,Y]... [--limit PASSES] MAP
#include "tools/lab/lab.h"
#include "tools/lab/lab_report.h"
#include "tools/lab/pool.h"

#include "session/files/whole_file.h"
#include "session/program/datadir.h"
#include "tools/mod/battle_data.h"

#include <cerrno>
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

constexpr const char *USAGE = "usage: vorn-lab [--data DIR] [--seeds LIST] [--plans N] [--jobs N] [--out DIR] "
                              "[--families LIST] [--hold X,Y]... [--limit PASSES] [--every-script] MAP\n";

constexpr const char *HELP = "Plays families of plans through the battle of the map file MAP headless, each plan\n"
                             "as a player's hand would give it (presses on the view and the mini-map, Left Shift\n"
                             "for selections of up to 15, M and A), and tells how often each family won.\n"
                             "\n"
                             "Families:\n"
                             "  idle       does nothing\n"
                             "  hold       gathers the army on a square near home (M) and holds it\n"
                             "  attack     gathers; once the enemy is in sight, heads for the nearest enemy\n"
                             "             and fights what it meets (A on the ground), again now and then\n"
                             "  forward    gathers on a square on the way to the enemy, or on one named with\n"
                             "             --hold, and holds it\n"
                             "  formation  swordsmen in front, archers and casters behind them, the shooters\n"
                             "             sent at the enemy nearest the front (A on the enemy)\n"
                             "  pullback   gathers; when the enemy's chasers come close to the unit they are\n"
                             "             after, it walks back behind the others, who fall on the nearest one\n"
                             "Each plan draws its rally square, timing, grouping and pace from its family, its\n"
                             "number and its seed: the same options give the same figures, on one core or many.\n"
                             "\n"
                             "  --data DIR        the data folder (default: as vorn-sim finds it)\n"
                             "  --seeds LIST      the game's seeds, such as 1,2,7-9; plan N of a family plays\n"
                             "                    the Nth, round and round (default: 1)\n"
                             "  --plans N         plans of each family (default: 200)\n"
                             "  --jobs N          battles played at once, each in a process of its own\n"
                             "                    (default: one a core)\n"
                             "  --out DIR         also write DIR/report.json, DIR/heat.png (how often gathering\n"
                             "                    on each square won, over the map's picture) and\n"
                             "                    DIR/plans/FAMILY.txt (a won plan of each family, as vorn-sim's\n"
                             "                    input script)\n"
                             "  --families LIST   the families to play, such as idle,attack (default: all)\n"
                             "  --hold X,Y        a square for the forward family to hold (may be given again)\n"
                             "  --limit PASSES    give a battle up as not over after this pass (default: 36000,\n"
                             "                    ten minutes)\n"
                             "  --every-script    with --out: write every plan played as DIR/plans/FAMILY-N.txt\n"
                             "  -h, --help        show this and exit\n"
                             "\n"
                             "The table goes to standard output, the progress to standard error. Ctrl+C stops:\n"
                             "the battles under way finish, and the figures of what was played are told and\n"
                             "written. Exit status: 0, 1 when the battle cannot be played or a file cannot be\n"
                             "written, 2 for a bad argument, 130 when stopped by Ctrl+C.\n";

[[noreturn]] void usage_error(const std::string &why)
{
    std::fprintf(stderr, "vorn-lab: %s\n", why.c_str());
    std::fputs(USAGE, stderr);
    std::exit(2);
}

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "vorn-lab: %s\n", why.c_str());
    std::exit(1);
}

bool to_number(const std::string &s, long lo, long hi, long &out)
{
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || errno || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

std::vector<std::string> split(const std::string &s, char by)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by))
        out.push_back(part);
    return out;
}

bool parse_seeds(const std::string &text, std::vector<unsigned int> &seeds)
{
    seeds.clear();
    for (const std::string &part : split(text, ',')) {
        size_t dash = part.find('-');
        long a, b;
        if (dash == std::string::npos) {
            if (!to_number(part, 0, 4294967295L, a))
                return false;
            b = a;
        } else if (!to_number(part.substr(0, dash), 0, 4294967295L, a) ||
                   !to_number(part.substr(dash + 1), a, 4294967295L, b) || b - a >= 100000) {
            return false;
        }
        for (long s = a; s <= b; s++)
            seeds.push_back(static_cast<unsigned int>(s));
    }
    return !seeds.empty() && seeds.size() <= 100000;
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

}

int main(int argc, char **argv)
{
    std::string data_dir, out_dir, map_file;
    std::vector<unsigned int> seeds{1};
    std::vector<lab::family> families(std::begin(lab::FAMILIES), std::end(lab::FAMILIES));
    std::vector<lab::square> held;
    long plans = 200, limit = 36000;
    bool every_script = false;
    long jobs_n = sysconf(_SC_NPROCESSORS_ONLN);
    if (jobs_n < 1)
        jobs_n = 1;
    for (int i = 1; i < argc; i++) {
        std::string opt = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage_error("missing value for " + opt);
            return argv[++i];
        };
        if (opt == "--help" || opt == "-h") {
            std::fputs(USAGE, stdout);
            std::fputs(HELP, stdout);
            return 0;
        } else if (opt == "--data") {
            data_dir = value();
        } else if (opt == "--out") {
            out_dir = value();
        } else if (opt == "--seeds") {
            std::string v = value();
            if (!parse_seeds(v, seeds))
                usage_error("bad --seeds " + v + " (want seeds and ranges such as 1,2,7-9)");
        } else if (opt == "--plans") {
            std::string v = value();
            if (!to_number(v, 1, 100000, plans))
                usage_error("bad --plans " + v + " (want 1 to 100000)");
        } else if (opt == "--jobs") {
            std::string v = value();
            if (!to_number(v, 1, 1024, jobs_n))
                usage_error("bad --jobs " + v + " (want 1 to 1024)");
        } else if (opt == "--limit") {
            std::string v = value();
            if (!to_number(v, 1, 10000000, limit))
                usage_error("bad --limit " + v + " (want 1 to 10000000)");
        } else if (opt == "--families") {
            std::string v = value();
            families.clear();
            for (const std::string &name : split(v, ',')) {
                lab::family f;
                if (!lab::family_from_name(name, f))
                    usage_error("no family " + name + " (idle, hold, attack, forward, formation, pullback)");
                families.push_back(f);
            }
            if (families.empty())
                usage_error("--families names none");
        } else if (opt == "--every-script") {
            every_script = true;
        } else if (opt == "--hold") {
            std::string v = value();
            std::vector<std::string> xy = split(v, ',');
            long x, y;
            if (xy.size() != 2 || !to_number(xy[0], 0, 99, x) || !to_number(xy[1], 0, 99, y))
                usage_error("bad --hold " + v + " (want X,Y, each 0 to 99)");
            held.push_back({static_cast<int>(x), static_cast<int>(y)});
        } else if (!opt.empty() && opt[0] != '-' && map_file.empty()) {
            map_file = opt;
        } else {
            usage_error("unknown argument " + opt);
        }
    }
    if (map_file.empty())
        usage_error("no map named");

    if (data_dir.empty())
        data_dir = session::find_data_dir();
    if (data_dir.empty())
        fail("no data folder: none holds glorm.pal (name one with --data)");
    data_dir = absolute(data_dir);
    map_file = absolute(map_file);

    // The battle must be one the game can play, before any worker starts.
    mod::sets sets;
    datafiles::map_layers layers;
    std::string problem;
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
    if (!out_dir.empty() && (!make_folder(out_dir) || !make_folder(out_dir + "/plans")))
        fail("cannot make the folder " + out_dir);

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
        if (!session::write_whole_file(path, text.str()))
            fail("cannot write " + path);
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
        if (!session::write_whole_file(out_dir + "/report.json", lab::report_json(run, figures, jobs, heat)))
            fail("cannot write " + out_dir + "/report.json");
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
