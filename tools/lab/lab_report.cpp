/*
 * Turns a list of played jobs into figures and puts them out as text, JSON and a picture. figures
 * gathers one entry a family, which judge_band, table, summary and report_json read; heat_of
 * counts plans by square for report_json and write_heat_png. Jobs not done are left out of the
 * figures, and win rates, lengths and medians rest on plain trials alone, with late, off and seed
 * replays counted apart. A winner above 0 is a win for the player, below 0 a loss, and 0 a battle
 * not over.
 */
#include "tools/lab/lab_report.h"

#include "session/draw/png.h"
#include "session/files/whole_file.h"

#include <nlohmann/json.hpp>

#include "session/draw/font.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace lab {

namespace {

// A won plan played again late or off.
void again(family_figures &f, const job &j)
{
    if (j.kind == trial::late) {
        f.late_played++;
        f.late_won += j.result.winner > 0;
    } else if (j.kind == trial::off) {
        f.off_played++;
        f.off_won += j.result.winner > 0;
    }
}

// The family's plans played over the seeds: each plan's results and ends.
void spread(family_figures &f, const std::vector<job> &jobs, const std::function<bool(const job &)> &of)
{
    // Both maps are keyed by j.of, the plan that was replayed. Three seeds of one plan that end
    // with winner 1 and 5, 5 and 3 units left, the computer with 0, give one result but two ends,
    // so the plan counts in spread_ends and not in spread_results. The plain run of the plan is
    // not among them.
    std::map<long, std::set<int>> results;
    std::map<long, std::set<std::tuple<int, int, int>>> ends;
    for (const job &j : jobs) {
        if (!j.done || j.kind != trial::seed || j.drawn.fam != f.fam || (of && !of(j)))
            continue;
        results[j.of].insert(j.result.winner);
        ends[j.of].insert({j.result.winner, j.result.player_left, j.result.computer_left});
    }
    f.spread_plans = static_cast<int>(results.size());
    for (const auto &[plan, r] : results)
        f.spread_results += r.size() > 1;
    for (const auto &[plan, e] : ends)
        f.spread_ends += e.size() > 1;
}

}

// One entry comes out for each family asked for, in that order, even when no job of it was played.
std::vector<family_figures> figures(const std::vector<job> &jobs, const std::vector<family> &families,
                                    const std::function<bool(const job &)> &of)
{
    std::vector<family_figures> out;
    for (family fam : families) {
        family_figures f;
        f.fam = fam;
        double left = 0, length = 0, length_won = 0, apm = 0;
        for (const job &j : jobs) {
            // An empty std::function throws when called, so of is tested before its use here and
            // below.
            if (!j.done || j.drawn.fam != fam || (of && !of(j)))
                continue;
            // A replay stops here, so that it cannot count as one more plan in the win rate.
            if (j.kind != trial::plain) {
                again(f, j);
                continue;
            }
            f.plans++;
            const outcome &o = j.result;
            if (o.winner > 0) {
                f.won++;
                left += o.player_left;
                // 60 passes make a second: 1800 passes add 30 s.
                length_won += o.passes / 60.0;
                apm += o.apm();
            } else if (o.winner < 0) {
                f.lost++;
            } else {
                f.unfinished++;
            }
            // Wins and losses both have a length; a battle without a winner has not ended, so it
            // stays out of the sum and out of the divisor won + lost.
            if (o.winner)
                length += o.passes / 60.0;
        }
        if (f.plans)
            f.win_rate = static_cast<double>(f.won) / f.plans;
        if (f.won) {
            f.units_left = left / f.won;
            f.length_won_s = length_won / f.won;
            f.apm_won = apm / f.won;
        }
        if (f.won + f.lost)
            f.length_s = length / (f.won + f.lost);
        f.median_won_s = median_won_s(jobs, [&](const job &j) { return j.drawn.fam == fam && (!of || of(j)); });
        spread(f, jobs, of);
        out.push_back(f);
    }
    return out;
}

double median_won_s(const std::vector<job> &jobs, const std::function<bool(const job &)> &of)
{
    std::vector<long> passes;
    for (const job &j : jobs)
        if (j.done && j.kind == trial::plain && j.result.winner > 0 && (!of || of(j)))
            passes.push_back(j.result.passes);
    if (passes.empty())
        return 0;
    std::sort(passes.begin(), passes.end());
    size_t n = passes.size();
    // An odd count takes the middle, an even one the mean of the two middles: 600 and 1200 passes
    // give 900, which is 15 s. Dividing by 2.0 keeps the half pass.
    return (n % 2 ? passes[n / 2] : (passes[n / 2 - 1] + passes[n / 2]) / 2.0) / 60.0;
}

std::vector<std::string> unfinished(const std::vector<job> &jobs, const std::function<bool(const job &)> &of)
{
    std::vector<std::string> out;
    for (const job &j : jobs)
        if (j.done && j.kind == trial::plain && j.result.winner == 0 && (!of || of(j)))
            out.push_back(std::string(family_name(j.drawn.fam)) + "-" + std::to_string(j.drawn.index) +
                          (j.result.held ? " (I held)" : ""));
    return out;
}

// The same filter goes to all three parts, but families narrows only the figures: the median and
// the list take in jobs of any family.
plans_figures plans_figures_of(const std::vector<job> &jobs, const std::vector<family> &families,
                               const std::function<bool(const job &)> &of)
{
    return {figures(jobs, families, of), median_won_s(jobs, of), unfinished(jobs, of)};
}

// The battle's own band counts when its low end is 0 or more; with a negative low end the table
// here steps in. level indexes both arrays, so it must lie from 0 to LEVELS - 1.
band band_of(const session::battle_def &b, int level)
{
    const session::level_def &l = b.levels[level];
    if (l.band_low >= 0)
        return {l.band_low, l.band_high};
    const band lab_own[session::LEVELS] = {{60, 100}, {35, 90}, {10, 70}};
    return lab_own[level];
}

band_verdict judge_band(const std::vector<family_figures> &fs, band b)
{
    // The rate starts at -1, below any real one, so a family that won nothing can still become the
    // best, and a rate still negative after the loop means that none but idle was played.
    band_verdict v{"in its band", "", family::idle, -1};
    double idle = 0;
    // With equal rates the family listed first stays the best.
    for (const family_figures &f : fs) {
        if (f.fam == family::idle)
            idle = f.win_rate;
        else if (f.plans && f.win_rate > v.best_rate)
            v.best = f.fam, v.best_rate = f.win_rate;
    }
    // A line of words and a few figures: it fits.
    char line[256];
    auto pc = [](double r) { return 100.0 * r; };
    // The order of the tests matters: idle comes first and overrules the band, and the missing
    // family must be caught before -1 is compared with the low end. The band's ends belong to it.
    // With a band of 35 to 90 and no idle wins, a best rate of 0.95 is 95 and too easy, 0.2 is 20
    // and too hard, and 0.5 is in its band.
    if (idle > 0) {
        v.word = "too easy";
        (void)std::snprintf(line, sizeof line, "too easy: doing nothing wins %.1f %%", pc(idle));
    } else if (v.best_rate < 0) {
        v.word = "too hard";
        (void)std::snprintf(line, sizeof line, "too hard: no family but idle was played");
    } else if (pc(v.best_rate) > b.high) {
        v.word = "too easy";
        (void)std::snprintf(line, sizeof line, "too easy: the best family, %s, wins %.1f %%, above the band's %d %%",
                            family_name(v.best), pc(v.best_rate), b.high);
    } else if (pc(v.best_rate) < b.low) {
        v.word = "too hard";
        (void)std::snprintf(line, sizeof line, "too hard: no family wins %d %% (the best, %s, %.1f %%)", b.low,
                            family_name(v.best), pc(v.best_rate));
    } else {
        (void)std::snprintf(line, sizeof line, "in its band: the best family, %s, wins %.1f %% (the band %d to %d %%)",
                            family_name(v.best), pc(v.best_rate), b.low, b.high);
    }
    v.said = line;
    return v;
}

namespace {

// "12.5" of a share, "-" of none.
std::string share(int part, int whole)
{
    char text[16] = "-";
    if (whole)
        (void)std::snprintf(text, sizeof text, "%.1f", 100.0 * part / whole);   // 0.0 to 100.0
    return text;
}

}

std::string table(const std::vector<family_figures> &fs)
{
    // Each heading with the two spaces before it is as wide as its field and the space before that
    // in the format below, so a changed width has to be changed in both.
    std::string out = "family      plans   won  win %  not over  units left  length s  wins' length s  wins' apm"
                      "  wins' median s  late won %  off won %  seeds differ\n";
    char line[320];
    for (const family_figures &f : fs) {
        // A dash stays wherever there is nothing to average, so that a family without wins does
        // not seem to win in 0 seconds.
        char left[16] = "-", won_len[16] = "-", apm[16] = "-", len[16] = "-", median[16] = "-", seeds[32] = "-";
        // Each a figure of a few digits, and the line well inside its buffer.
        if (f.won) {
            (void)std::snprintf(left, sizeof left, "%.1f", f.units_left);
            (void)std::snprintf(won_len, sizeof won_len, "%.1f", f.length_won_s);
            (void)std::snprintf(apm, sizeof apm, "%.0f", f.apm_won);
            (void)std::snprintf(median, sizeof median, "%.1f", f.median_won_s);
        }
        if (f.won + f.lost)
            (void)std::snprintf(len, sizeof len, "%.1f", f.length_s);
        if (f.spread_plans)
            (void)std::snprintf(seeds, sizeof seeds, "%d of %d", f.spread_ends, f.spread_plans);
        (void)std::snprintf(line, sizeof line, "%-10s %6d %5d %6.1f %9d %11s %9s %15s %10s %15s %11s %10s %13s\n",
                            family_name(f.fam), f.plans, f.won, 100.0 * f.win_rate, f.unfinished, left, len, won_len,
                            apm, median, share(f.late_won, f.late_played).c_str(),
                            share(f.off_won, f.off_played).c_str(), seeds);
        out += line;
    }
    return out;
}

std::string summary(const std::vector<family_figures> &fs, double median_s, const std::vector<std::string> &left)
{
    int late = 0, late_won = 0, off = 0, off_won = 0, spread = 0, results = 0, ends = 0;
    for (const family_figures &f : fs) {
        late += f.late_played, late_won += f.late_won, off += f.off_played, off_won += f.off_won;
        spread += f.spread_plans, results += f.spread_results, ends += f.spread_ends;
    }
    // Counts of plans and shares beside a line of 90 letters: each fits.
    char line[256];
    std::string out;
    (void)std::snprintf(line, sizeof line, "wins' median length: %.1f s\n", median_s);
    out += line;
    if (late || off) {
        (void)std::snprintf(line, sizeof line,
                            "wins again with every input late: %d of %d (%s %%), squares off: %d of %d (%s %%)\n",
                            late_won, late, share(late_won, late).c_str(), off_won, off, share(off_won, off).c_str());
        out += line;
    }
    if (spread) {
        (void)std::snprintf(line, sizeof line,
                            "plans over the seeds: %d of %d came to more than one end, %d to more than one result\n",
                            ends, spread, results);
        out += line;
    }
    // At most 20 names are written after the count. None gives just 0, three give 3 (a, b, c), and
    // 25 give the count, twenty names and then three dots.
    out += "not over at the limit: " + std::to_string(left.size());
    for (size_t k = 0; k < left.size() && k < 20; k++)
        out += (k ? ", " : " (") + left[k];
    out += left.size() > 20 ? ", ...)" : left.empty() ? "" : ")";
    return out + "\n";
}

// Each plan counts once, on the square it gathered on, at y * SIDE + x, the index by which
// report_json and write_heat_png read it. Plans without a valid square are left out, so the counts
// may add up to less than the plans played.
heat heat_of(const std::vector<job> &jobs)
{
    heat h;
    for (const job &j : jobs) {
        square s = j.drawn.gathered();
        if (!j.done || j.kind != trial::plain || !s.valid())
            continue;
        h.plans[s.y * SIDE + s.x]++;
        h.won[s.y * SIDE + s.x] += j.result.winner > 0;
    }
    return h;
}

namespace {

// A square that is not valid becomes null, so a reader cannot take it for a place on the map.
nlohmann::json xy(square s)
{
    if (!s.valid())
        return nullptr;
    return nlohmann::json::array({s.x, s.y});
}

// Keys differ from family to family, so a reader must look at the family first. The same member
// can have another key: near is when_within for attack and near for pullback.
nlohmann::json params(const plan_drawn &p)
{
    nlohmann::json j;
    j["pace"] = p.pace;
    if (p.fam == family::idle)
        return j;
    j["grouping"] = grouping_name(p.groups);
    switch (p.fam) {
    case family::idle: break;
    case family::hold: j["rally"] = xy(p.rally); break;
    case family::attack:
        j["rally"] = xy(p.rally);
        j["when_within"] = p.near;
        j["at_latest"] = p.wait;
        j["reissue"] = p.reissue;
        break;
    case family::forward: j["hold"] = xy(p.forward); break;
    case family::formation:
        j["front"] = xy(p.forward);
        j["back"] = xy(p.back);
        j["cooldown"] = p.cooldown;
        j["melee_focus"] = p.melee_focus;
        break;
    case family::pullback:
        j["rally"] = xy(p.rally);
        j["near"] = p.near;
        j["cooldown"] = p.cooldown;
        break;
    case family::rush: j["reissue"] = p.reissue; break;
    }
    return j;
}

// The squares both armies start on lie in [x0, y0, x1, y1].
nlohmann::json armies_box(const ground &g)
{
    // Starts inside out, so the first unit sets all four ends. Without units it comes out as
    // [SIDE, SIDE, -1, -1].
    int x0 = SIDE, y0 = SIDE, x1 = -1, y1 = -1;
    for (const map_unit &u : g.units) {
        x0 = std::min(x0, u.at.x), y0 = std::min(y0, u.at.y);
        x1 = std::max(x1, u.at.x), y1 = std::max(y1, u.at.y);
    }
    return nlohmann::json::array({x0, y0, x1, y1});
}

const char *result_name(const outcome &o) { return o.winner > 0 ? "won" : o.winner < 0 ? "lost" : "not over"; }

// ordered_json keeps the keys in the order they are set, where plain json would sort them by name.
nlohmann::ordered_json families_json(const std::vector<family_figures> &fs)
{
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const family_figures &f : fs) {
        nlohmann::ordered_json j;
        j["family"] = family_name(f.fam);
        j["plans"] = f.plans;
        j["won"] = f.won;
        j["lost"] = f.lost;
        j["not_over"] = f.unfinished;
        // A share from 0 to 1, where table prints it times 100.
        j["win_rate"] = f.win_rate;
        j["units_left"] = f.units_left;
        j["length_s"] = f.length_s;
        j["length_won_s"] = f.length_won_s;
        j["apm_won"] = f.apm_won;
        j["median_won_s"] = f.median_won_s;
        j["late"] = {{"played", f.late_played}, {"won", f.late_won}};
        j["off"] = {{"played", f.off_played}, {"won", f.off_won}};
        j["seeds"] = {{"plans", f.spread_plans}, {"results_differ", f.spread_results}, {"ends_differ", f.spread_ends}};
        all.push_back(j);
    }
    return all;
}

}

// With a battle, each level brings its own families and variants and each plan names its level and
// variant; without one those keys are missing. The top-level families come from fs, while the
// median and the unfinished list beside them are worked out from all the jobs.
std::string report_json(const run_info &run, const std::vector<family_figures> &fs, const std::vector<job> &jobs,
                        const std::vector<stage> &stages, const heat &h)
{
    nlohmann::ordered_json r;
    r["map"] = run.map;
    r["data"] = run.data;
    r["seeds"] = run.seeds;
    r["plans_per_family"] = run.plans_per_family;
    r["limit_passes"] = run.limit;
    r["complete"] = run.complete;
    if (run.battle) {
        r["battle"] = {{"name", run.battle->id}, {"title", run.battle->name}};
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (size_t li = 0; li < run.levels.size(); li++) {
            const level_figures &l = run.levels[li];
            nlohmann::ordered_json j;
            j["level"] = session::level_key(l.level);
            j["band"] = {l.b.low, l.b.high};
            j["verdict"] = l.verdict.word;
            j["said"] = l.verdict.said;
            j["families"] = families_json(l.all.families);
            j["median_won_s"] = l.all.median_won_s;
            j["unfinished"] = l.all.unfinished;
            j["variants"] = nlohmann::ordered_json::array();
            for (size_t k = 0; k < l.variants.size(); k++) {
                int v = run.variants[k];
                // stages must hold the variants of the first level, then those of the next, with
                // the same number for each: at li 1 and k 2 of 3 variants this is stage 1 * 3 + 2
                // = 5. Variants count from 0 here and from 1 in the report.
                const ground &g = stages[li * l.variants.size() + k].g;
                j["variants"].push_back({{"variant", v + 1},
                                         {"name", run.battle->variants[static_cast<size_t>(v)].name},
                                         {"families", families_json(l.variants[k].families)},
                                         {"median_won_s", l.variants[k].median_won_s},
                                         {"unfinished", l.variants[k].unfinished},
                                         {"home", xy(g.home)},
                                         {"enemy", xy(g.enemy)},
                                         {"armies", armies_box(g)}});
            }
            levels.push_back(j);
        }
        r["levels"] = levels;
    }
    r["families"] = families_json(fs);
    r["median_won_s"] = median_won_s(jobs);
    r["unfinished"] = unfinished(jobs);
    r["plans"] = nlohmann::ordered_json::array();
    for (const job &jb : jobs) {
        // Replays have no entry of their own and show only in the late, off and seeds counts of
        // the families.
        if (!jb.done || jb.kind != trial::plain)
            continue;
        nlohmann::ordered_json j;
        j["family"] = family_name(jb.drawn.fam);
        j["index"] = jb.drawn.index;
        j["seed"] = jb.drawn.seed;
        if (run.battle) {
            const stage &st = stages[jb.stage];
            j["level"] = session::level_key(st.level);
            j["variant"] = st.variant + 1;
            j["objective"] =
                jb.result.objective >= 0 ? nlohmann::ordered_json(jb.result.objective + 1) : nlohmann::ordered_json();
        }
        j["params"] = params(jb.drawn);
        j["result"] = result_name(jb.result);
        j["passes"] = jb.result.passes;
        j["player_left"] = jb.result.player_left;
        j["computer_left"] = jb.result.computer_left;
        j["actions"] = jb.result.actions;
        j["held"] = jb.result.held;
        j["gathered"] = xy(jb.drawn.gathered());
        r["plans"].push_back(j);
    }
    nlohmann::ordered_json squares = nlohmann::ordered_json::array();
    for (int s = 0; s < SQUARES; s++)
        if (h.plans[s])
            squares.push_back({{"x", s % SIDE}, {"y", s / SIDE}, {"plans", h.plans[s]}, {"won", h.won[s]}});
    r["heat"] = squares;
    return r.dump(1) + "\n";
}

namespace {

// Red for none won, through yellow, to green for all won.
void heat_colour(double r, double out[3])
{
    // r must lie from 0 to 1. Below one half green climbs beside full red, then red falls: 0 gives
    // 230, 0, 40, a quarter 230, 115, 40, a half 230, 210, 40 and 1 gives 0, 210, 40.
    out[0] = r < 0.5 ? 230 : 230 * (1 - r) * 2;
    out[1] = r < 0.5 ? 230 * r * 2 : 210;
    out[2] = 40;
}

constexpr unsigned char YOURS[3] = {60, 120, 255}, THEIRS[3] = {255, 140, 20};

// Where each unit starts: a square of its side's colour, framed in black.
void mark_starts(std::vector<unsigned char> &pixels, int out_side, int square, const std::vector<map_unit> &units)
{
    for (const map_unit &u : units) {
        const unsigned char *colour = u.player() ? YOURS : THEIRS;
        int x0 = u.at.x * out_side / SIDE, y0 = u.at.y * out_side / SIDE;
        for (int dy = 0; dy < square; dy++)
            for (int dx = 0; dx < square; dx++) {
                // A square of 1 or 2 pixels is all edge and comes out black; the side's colour
                // shows from 3 up.
                bool edge = dx == 0 || dy == 0 || dx == square - 1 || dy == square - 1;
                unsigned char *p = &pixels[(static_cast<size_t>(y0 + dy) * out_side + x0 + dx) * 3];
                for (int k = 0; k < 3; k++)
                    p[k] = edge ? 0 : colour[k];
            }
    }
}

// The legend under the map: the colours of the rates, the dimmed ground
// and the armies' marks, with their words.
std::vector<unsigned char> legend(int width)
{
    constexpr int HEIGHT = 46;
    std::vector<std::uint32_t> px(static_cast<size_t>(width) * HEIGHT, 0xFF202020u);
    // Drops points outside the strip, so a picture narrower than the bar or the marks loses only
    // what lies beyond its edge.
    auto put = [&](int x, int y, const unsigned char c[3]) {
        if (x >= 0 && y >= 0 && x < width && y < HEIGHT)
            px[static_cast<size_t>(y) * width + x] = 0xFF000000u | (c[0] << 16) | (c[1] << 8) | c[2];
    };
    const int bar_x = 8, bar_w = 150, bar_y = 6;
    for (int x = 0; x < bar_w; x++) {
        // Divided by bar_w - 1, so the last column, 149 of 149, reaches exactly 1.
        double c[3];
        heat_colour(x / static_cast<double>(bar_w - 1), c);
        const unsigned char b[3] = {static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
                                    static_cast<unsigned char>(c[2])};
        for (int y = 0; y < 8; y++)
            put(bar_x + x, bar_y + y, b);
    }
    const std::uint32_t words = 0xFFE8E8E8u;
    session::draw_text(px.data(), width, HEIGHT, bar_x, bar_y + 11, "none won", words, 1);
    session::draw_text(px.data(), width, HEIGHT, bar_x + bar_w / 2 - 12, bar_y + 11, "half", words, 1);
    session::draw_text(px.data(), width, HEIGHT, bar_x + bar_w - 42, bar_y + 11, "all won", words, 1);
    session::draw_text(px.data(), width, HEIGHT, bar_x + bar_w + 12, bar_y, "of the plans that gathered there", words,
                       1);
    session::draw_text(px.data(), width, HEIGHT, bar_x + bar_w + 12, bar_y + 11, "dimmed: none gathered near", words,
                       1);
    int y = bar_y + 26;
    for (int k = 0; k < 2; k++) {
        const unsigned char *c = k ? THEIRS : YOURS;
        int x = bar_x + k * 150;
        for (int dy = 0; dy < 7; dy++)
            for (int dx = 0; dx < 7; dx++) {
                static const unsigned char black[3] = {0, 0, 0};
                put(x + dx, y + dy, dx == 0 || dy == 0 || dx == 6 || dy == 6 ? black : c);
            }
        session::draw_text(px.data(), width, HEIGHT, x + 11, y, k ? "the computer's start" : "your army's start", words,
                           1);
    }
    std::vector<unsigned char> out(px.size() * 3);
    for (size_t i = 0; i < px.size(); i++)
        for (int k = 0; k < 3; k++)
            out[i * 3 + k] = static_cast<unsigned char>(px[i] >> (16 - 8 * k));
    return out;
}

}

// Shrinks the world's picture, tints it by the win rates around each square, marks the starts,
// adds the legend and writes a PNG. world holds side * side indices into rgb; shrink must be at
// least 1 and side at least SIDE, as both end up in divisors. On failure problem gets the path and
// the reason.
bool write_heat_png(const std::string &path, const std::vector<unsigned char> &world, int side,
                    const unsigned char (*rgb)[3], const heat &h, int shrink, const std::vector<map_unit> &units,
                    std::string &problem)
{
    const int px = side / SIDE;   // pixels a square in the world's picture
    // Each square's rate from the plans that gathered on it or up to two
    // squares away, the nearer weighing more.
    std::vector<double> rate(SQUARES, -1), weight(SQUARES, 0);
    // A rate of -1 marks a square with nobody near, apart from 0, where plans gathered and none
    // won.
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            double plans = 0, won = 0;
            for (int dy = -2; dy <= 2; dy++)
                for (int dx = -2; dx <= 2; dx++) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= SIDE || ny >= SIDE)
                        continue;
                    int ring = std::max(std::abs(dx), std::abs(dy));
                    // One won plan on the square and one lost beside it weigh 4 and 2: won 4 of 6,
                    // a rate of 0.67. The same weight goes to both sums, so the rate stays between
                    // 0 and 1.
                    double w = ring == 0 ? 4 : ring == 1 ? 2 : 1;
                    plans += w * h.plans[ny * SIDE + nx];
                    won += w * h.won[ny * SIDE + nx];
                }
            if (plans > 0) {
                rate[y * SIDE + x] = won / plans;
                weight[y * SIDE + x] = plans;
            }
        }
    // Rounded down, so pixels left over at the right and lower edge of the world are not drawn.
    int out_side = side / shrink;
    std::vector<unsigned char> pixels(static_cast<size_t>(out_side) * out_side * 3);
    for (int oy = 0; oy < out_side; oy++)
        for (int ox = 0; ox < out_side; ox++) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < shrink; dy++)
                for (int dx = 0; dx < shrink; dx++) {
                    const unsigned char *c =
                        rgb[world[static_cast<size_t>(oy * shrink + dy) * side + ox * shrink + dx]];
                    for (int k = 0; k < 3; k++)
                        sum[k] += c[k];
                }
            double c[3];
            for (int k = 0; k < 3; k++)
                c[k] = sum[k] / static_cast<double>(shrink * shrink);
            // Finds the square under the block's top left pixel: with shrink 2 and px 16, row 20
            // is world row 40 and square row 2.
            int s = (oy * shrink / px) * SIDE + ox * shrink / px;
            if (rate[s] < 0) {
                // Nobody gathered near: the ground, dimmed.
                for (double &v : c)
                    v *= 0.55;
            } else {
                // Red for none won, through yellow, to green for all won;
                // the more plans, the stronger.
                double heat_rgb[3];
                heat_colour(rate[s], heat_rgb);
                // The tint's share grows with the weight and stops at 0.7 for a weight of 12, that
                // of three plans on the square itself; a weight of 6 gives 0.525. Some ground
                // always shows through.
                double alpha = 0.35 + 0.35 * std::min(weight[s], 12.0) / 12.0;
                for (int k = 0; k < 3; k++)
                    c[k] = c[k] * (1 - alpha) + heat_rgb[k] * alpha;
            }
            for (int k = 0; k < 3; k++)
                pixels[(static_cast<size_t>(oy) * out_side + ox) * 3 + k] =
                    static_cast<unsigned char>(std::clamp(c[k] + 0.5, 0.0, 255.0));
        }

    // Marked after the tint, so that it does not mix into the armies' colours.
    mark_starts(pixels, out_side, px / shrink, units);
    std::vector<unsigned char> words = legend(out_side);
    pixels.insert(pixels.end(), words.begin(), words.end());
    const int out_h = static_cast<int>(pixels.size() / 3 / static_cast<size_t>(out_side));
    std::string bytes, why;
    // The lambda points into pixels, which must stay as they are until png_bytes returns.
    session::png_picture p{
        out_side, out_h, session::png_pixels::rgb,
        nullptr,  false, [&](int y) { return pixels.data() + static_cast<size_t>(y) * out_side * 3; }};
    session::file_written w;
    // The file is written only once the picture is encoded. An empty why means that the encoding
    // left no reason, so the one from the writing is used.
    if (session::png_bytes(p, bytes, why) && (w = session::write_whole_file(path, bytes)))
        return true;
    problem = "cannot write " + path + ": " + (why.empty() ? w.why : why);
    return false;
}

}
