// vorn-lab: plays families of plans through a battle headless, as a
// player's hand would give them, and tells how each family fares. Its
// options are the table of options.cpp.
#include "session/lab/lab.h"
#include "tools/lab/lab_report.h"
#include "tools/lab/options.h"
#include "session/lab/pool.h"

#include "game/path/path.h"
#include "kit/errors.h"
#include "session/base/lines.h"
#include "session/base/say.h"
#include "session/campaign/compose.h"
#include "session/campaign/ladder.h"
#include "session/campaign/staged.h"
#include "session/files/whole_file.h"
#include "session/program/datadir.h"
#include "tools/mod/battle_data.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void usage_error(const std::string &why) { session::usage_error(lab::lab_words(), why); }

[[noreturn]] void fail(const std::string &why)
{
    session::say("vorn-lab: %s\n", why.c_str());
    std::exit(1);
}

// Puts the working folder in front of a relative path, by text alone: the path need not exist yet,
// and "." or ".." in it stay. When the working folder cannot be told, the path comes back
// unchanged.
std::string absolute(const std::string &path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here))
        return path;
    return std::string(here) + "/" + path;
}

// Creating a folder that is already there is no error, so the answer comes from looking at what
// stands at `dir` afterwards. symlink_status does not follow a link, so a link to a folder is not
// taken for one.
bool make_folder(const std::string &dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(std::filesystem::symlink_status(dir, ec)) && !ec;
}

// Whether `name` is one of the plans a run writes: FAMILY.txt or
// FAMILY-N.txt, or FAMILY.vreplay.
bool plan_script_name(const std::string &name)
{
    for (lab::family f : lab::FAMILIES) {
        const std::string family = lab::family_name(f);
        if (name == family + ".vreplay")
            return true;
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
            fail("cannot write into " + d + ": " + kit::error_text(errno));
    std::vector<std::string> earlier = {dir + "/report.json", dir + "/heat.png"};
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        if (n.compare(0, 5, "heat-") == 0 && n.size() > 9 && n.compare(n.size() - 4, 4, ".png") == 0)
            earlier.push_back(e.path().string());
    }
    for (const auto &e : std::filesystem::directory_iterator(dir + "/plans", ec))
        if (plan_script_name(e.path().filename().string()) && !e.is_directory(ec))
            earlier.push_back(e.path().string());
    for (const std::string &path : earlier)
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            fail("cannot take away the earlier run's " + path + ": " + kit::error_text(errno));
}

// Writes one of the run's files, or stops with why it could not.
void write_out(const std::string &path, const std::string &text)
{
    session::file_written w = session::write_whole_file(path, text);
    if (!w)
        fail("cannot write " + path + ": " + w.why);
}

// The stage of a map alone, read as the game would take it.
lab::stage map_stage(const std::string &map_file, const mod::sets &sets, datafiles::map_layers &layers)
{
    std::string problem;
    if (!mod::read_map(map_file, sets, layers, problem))
        fail(problem);
    datafiles::bytes map_bytes;
    datafiles::read_file(map_file, map_bytes);
    lab::stage st;
    st.map_path = map_file;
    if (!lab::read_ground(map_bytes, st.g, problem))
        fail(map_file + ": " + problem);
    return st;
}

// The battle of the campaign at each level and variant asked for, made
// ready: their stages, in that order, each with its world.
const session::battle_entry *battle_stages(const lab::lab_options &o, const std::string &data_dir,
                                           const mod::sets &sets, std::vector<session::battle_entry> &battles,
                                           std::vector<std::unique_ptr<session::StagedBattle>> &staged,
                                           std::vector<lab::stage> &stages, std::vector<datafiles::map_layers> &worlds,
                                           std::vector<int> &variants)
{
    std::vector<std::string> warnings;
    battles = session::battles_in(data_dir, session::own_battles_root(), warnings);
    const session::battle_entry *b = session::find_battle(battles, o.battle);
    if (!b) {
        for (const std::string &w : session::summed_up(warnings))
            session::say("vorn-lab: %s\n", w.c_str());
        fail("no battle named " + o.battle + "; the battles are: " + session::battle_names(battles));
    }
    int count = static_cast<int>(b->def.variants.size());
    variants = o.variants;
    if (variants.empty())
        for (int v = 0; v < count; v++)
            variants.push_back(v);
    for (int v : variants)
        if (v >= count)
            usage_error(o.battle + " has " + std::to_string(count) + (count == 1 ? " variant" : " variants") +
                        ", not " + std::to_string(v + 1));
    for (int level : o.levels)
        for (int v : variants) {
            staged.push_back(std::make_unique<session::StagedBattle>());
            std::string problem;
            if (!staged.back()->stage(*b, level, v, 0, problem))
                fail(problem);
            worlds.emplace_back();
            lab::stage st = map_stage(staged.back()->map(), sets, worlds.back());
            st.battle = staged.back().get();
            st.level = level;
            st.variant = v;
            stages.push_back(std::move(st));
        }
    return b;
}

// How a stage is played again in the runner.
std::string runner_options(const lab::stage &st)
{
    if (!st.battle)
        return "--map " + st.map_path;
    return "--battle " + st.battle->entry().id + " --level " + session::level_key(st.level) + " --variant " +
           std::to_string(st.variant + 1);
}

// The plans played again: every win with every input late and with its
// squares off (--robust), and the first plans of each family on every seed
// from 1 to 10 (--spread), each seed on the stage `seed_stage` gives it.
std::vector<lab::job> played_again(const std::vector<lab::job> &jobs, const lab::lab_options &o,
                                   const std::function<size_t(size_t, unsigned int)> &seed_stage)
{
    const int late = 10, off = 1, seeds = 10;
    std::vector<lab::job> out;
    for (size_t k = 0; k < jobs.size(); k++) {
        const lab::job &plain = jobs[k];
        lab::job j;
        j.stage = plain.stage;
        j.of = static_cast<long>(k);
        if (o.robust && plain.result.winner > 0) {
            j.drawn = plain.drawn;
            j.drawn.late += late;
            j.kind = lab::trial::late;
            out.push_back(j);
            j.drawn = plain.drawn;
            lab::move_squares(j.drawn, off);
            j.kind = lab::trial::off;
            out.push_back(j);
        }
        if (plain.drawn.index < o.spread)
            for (int s = 1; s <= seeds; s++) {
                j.drawn = plain.drawn;
                j.drawn.seed = static_cast<unsigned int>(s);
                j.stage = seed_stage(plain.stage, j.drawn.seed);
                j.kind = lab::trial::seed;
                out.push_back(j);
            }
    }
    return out;
}

}

int main(int argc, char **argv)
{
    lab::lab_options o;
    std::string problem;
    if (!lab::parse_lab_options(argc, argv, o, problem))
        usage_error(problem);
    if (o.help)
        return session::write_out(lab::lab_words().name,
                                  session::help_text(lab::lab_words(), session::words_of(lab::lab_table())));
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

    // The battle must be one the game can play, before any worker starts:
    // a map alone, or the battle of the campaign at each of its levels and
    // variants asked for.
    mod::sets sets;
    if (!mod::read_sets(data_dir, sets, problem))
        fail(problem);
    lab::pool_settings settings;
    std::vector<session::battle_entry> battles;
    std::vector<std::unique_ptr<session::StagedBattle>> staged;
    std::vector<datafiles::map_layers> worlds;
    std::vector<int> variants{0};
    const session::battle_entry *battle = nullptr;
    if (o.battle.empty()) {
        worlds.emplace_back();
        settings.stages.push_back(map_stage(map_file, sets, worlds.back()));
    } else {
        battle = battle_stages(o, data_dir, sets, battles, staged, settings.stages, worlds, variants);
        map_file = battle->file;
    }
    for (const lab::stage &st : settings.stages)
        for (lab::square s : held)
            if (!st.g.open(s.x, s.y) || !st.g.reachable(s))
                usage_error("--hold " + std::to_string(s.x) + "," + std::to_string(s.y) +
                            ": the army cannot stand there");

    // Ctrl+C from here on stops the lab with what it has played. Plan N of
    // a family plays the Nth variant, round and round, at every level.
    lab::catch_interrupts();
    std::vector<lab::job> jobs;
    const size_t per_level = variants.size(), levels = settings.stages.size() / per_level;
    for (size_t l = 0; l < levels; l++)
        for (long i = 0; i < plans && !lab::interrupted(); i++)
            for (lab::family f : families) {
                lab::job j;
                j.stage = l * per_level + static_cast<size_t>(i) % per_level;
                j.drawn = lab::draw_plan(f, static_cast<int>(i), seeds[static_cast<size_t>(i) % seeds.size()],
                                         settings.stages[j.stage].g, held);
                j.drawn.late = static_cast<int>(o.late);
                lab::move_squares(j.drawn, static_cast<int>(o.off));
                jobs.push_back(j);
            }

    settings.data_dir = data_dir;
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
             << "# vorn-sim --data " << data_dir << " " << runner_options(settings.stages[j.stage]) << " --seed "
             << j.drawn.seed << " --input " << absolute(path) << "\n"
             << j.script;
        write_out(path, text.str());
    };
    // Of each family, the script of its first win is kept, and of its first
    // plan, whatever order the workers finish in; every script is written
    // as it comes with --every-script, and the rest are dropped.
    std::vector<long> first(lab::FAMILY_COUNT, -1), first_won(lab::FAMILY_COUNT, -1);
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
    auto progress = [&](int played, int total, const char *again) {
        if (played == 1)
            shown = 0;
        if (tty) {
            session::say("\rvorn-lab: %d of %d plans played%s%s", played, total, *again ? " " : "", again);
        } else if (played * 10 / total > shown || played == total) {
            shown = played * 10 / total;
            session::say("vorn-lab: %d of %d plans played%s%s\n", played, total, *again ? " " : "", again);
        }
    };
    auto done = [&](size_t k, int played, int total) {
        keep(k);
        progress(played, total, "");
    };
    lab::pool_end end = lab::play_all(jobs, settings, done, problem);
    if (tty)
        session::say("\n");
    if (end == lab::pool_end::failed)
        fail(problem);
    if (end == lab::pool_end::complete && (o.robust || o.spread)) {
        // A seed picks the variant as the game picks it, where that variant
        // is played.
        auto seed_stage = [&](size_t plain, unsigned int seed) {
            if (!battle)
                return plain;
            int v = session::variant_for_seed(seed, static_cast<int>(battle->def.variants.size()));
            for (size_t k = 0; k < per_level; k++)
                if (variants[k] == v)
                    return plain / per_level * per_level + k;
            return plain;
        };
        std::vector<lab::job> again = played_again(jobs, o, seed_stage);
        end = lab::play_all(
            again, settings, [&](size_t, int played, int total) { progress(played, total, "again"); }, problem);
        if (tty)
            session::say("\n");
        if (end == lab::pool_end::failed)
            fail(problem);
        jobs.insert(jobs.end(), again.begin(), again.end());
    }
    if (end == lab::pool_end::interrupted)
        session::say("vorn-lab: stopped; the figures are those of the plans played\n");

    std::vector<lab::family_figures> figures = lab::figures(jobs, families);
    lab::run_info run;
    std::string tables;
    if (battle) {
        // Each level over its variants, then each variant, and whether the
        // level falls in its band.
        run.battle = &battle->def;
        run.variants = variants;
        for (size_t l = 0; l < levels; l++) {
            lab::level_figures lf;
            lf.level = o.levels[l];
            lf.b = lab::band_of(battle->def, lf.level);
            auto of_level = [&](const lab::job &j) { return j.stage / per_level == l; };
            lf.all = lab::plans_figures_of(jobs, families, of_level);
            for (size_t v = 0; v < per_level; v++)
                lf.variants.push_back(lab::plans_figures_of(
                    jobs, families, [&](const lab::job &j) { return j.stage == l * per_level + v; }));
            lf.verdict = lab::judge_band(lf.all.families, lf.b);
            auto tell = [&tables](const lab::plans_figures &pf) {
                tables += lab::table(pf.families) + lab::summary(pf.families, pf.median_won_s, pf.unfinished);
            };
            tables += battle->id + ", " + session::level_key(lf.level) + " level, " +
                      (per_level == 1 ? "variant " + std::to_string(variants[0] + 1) : std::string("every variant")) +
                      ":\n";
            tell(lf.all);
            for (size_t v = 0; per_level > 1 && v < per_level; v++) {
                const std::string &name = battle->def.variants[static_cast<size_t>(variants[v])].name;
                tables +=
                    "variant " + std::to_string(variants[v] + 1) + (name.empty() ? "" : " (" + name + ")") + ":\n";
                tell(lf.variants[v]);
            }
            tables += std::string(session::level_key(lf.level)) + " level: " + lf.verdict.said + "\n\n";
            run.levels.push_back(std::move(lf));
        }
    } else {
        tables = lab::table(figures) + lab::summary(figures, lab::median_won_s(jobs), lab::unfinished(jobs));
    }
    // A table that cannot be written is a failure, told once the files are.
    bool told = session::write_out("vorn-lab", tables) == 0;

    if (!out_dir.empty()) {
        run.map = map_file;
        run.data = data_dir;
        run.seeds = seeds;
        run.plans_per_family = static_cast<int>(plans);
        run.limit = limit;
        run.complete = end == lab::pool_end::complete;
        lab::heat heat = lab::heat_of(jobs);
        write_out(out_dir + "/report.json", lab::report_json(run, figures, jobs, settings.stages, heat));
        mod::palette8 colours = mod::eight_bit(sets.dac);
        // The heat map of the first level and variant played, and of each
        // when there are more.
        for (size_t k = 0; k < settings.stages.size(); k++) {
            const lab::stage &st = settings.stages[k];
            std::vector<lab::job> of;
            for (const lab::job &j : jobs)
                if (j.stage == k)
                    of.push_back(j);
            mod::picture world = mod::world_picture(sets, worlds[k]);
            std::vector<std::string> names;
            if (k == 0)
                names.push_back(out_dir + "/heat.png");
            if (settings.stages.size() > 1)
                names.push_back(out_dir + "/heat-" + session::level_key(st.level) + "-v" +
                                std::to_string(st.variant + 1) + ".png");
            for (const std::string &name : names)
                if (!lab::write_heat_png(name, world.pixels, world.w, colours.rgb, lab::heat_of(of), 4, st.g.units,
                                         problem))
                    fail(problem);
        }
        // A plan of each family to play again: its first win, else its
        // first plan, as a script and as a replay.
        for (lab::family f : families) {
            int k = static_cast<int>(f);
            long pick = first_won[k] >= 0 ? first_won[k] : first[k];
            if (pick < 0)
                continue;
            write_script(jobs[pick], lab::family_name(f));
            if (!lab::write_replay(jobs[pick], settings, out_dir + "/plans/" + lab::family_name(f) + ".vreplay",
                                   problem))
                fail(problem);
        }
    }
    return !told ? 1 : end == lab::pool_end::interrupted ? 130 : 0;
}
