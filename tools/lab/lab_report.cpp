#include "tools/lab/lab_report.h"

#include "session/draw/png.h"
#include "session/files/whole_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace lab {

std::vector<family_figures> figures(const std::vector<job> &jobs, const std::vector<family> &families)
{
    std::vector<family_figures> out;
    for (family fam : families) {
        family_figures f;
        f.fam = fam;
        double left = 0, length = 0, length_won = 0, apm = 0;
        for (const job &j : jobs) {
            if (!j.done || j.drawn.fam != fam)
                continue;
            f.plans++;
            const outcome &o = j.result;
            if (o.winner > 0) {
                f.won++;
                left += o.player_left;
                length_won += o.passes / 60.0;
                apm += o.apm();
            } else if (o.winner < 0) {
                f.lost++;
            } else {
                f.unfinished++;
            }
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
        out.push_back(f);
    }
    return out;
}

std::string table(const std::vector<family_figures> &fs)
{
    std::string out = "family      plans   won  win %  not over  units left  length s  wins' length s  wins' apm\n";
    char line[256];
    for (const family_figures &f : fs) {
        char left[16] = "-", won_len[16] = "-", apm[16] = "-", len[16] = "-";
        if (f.won) {
            std::snprintf(left, sizeof left, "%.1f", f.units_left);
            std::snprintf(won_len, sizeof won_len, "%.1f", f.length_won_s);
            std::snprintf(apm, sizeof apm, "%.0f", f.apm_won);
        }
        if (f.won + f.lost)
            std::snprintf(len, sizeof len, "%.1f", f.length_s);
        std::snprintf(line, sizeof line, "%-10s %6d %5d %6.1f %9d %11s %9s %15s %10s\n", family_name(f.fam), f.plans,
                      f.won, 100.0 * f.win_rate, f.unfinished, left, len, won_len, apm);
        out += line;
    }
    return out;
}

heat heat_of(const std::vector<job> &jobs)
{
    heat h;
    for (const job &j : jobs) {
        square s = j.drawn.gathered();
        if (!j.done || !s.valid())
            continue;
        h.plans[s.y * SIDE + s.x]++;
        h.won[s.y * SIDE + s.x] += j.result.winner > 0;
    }
    return h;
}

namespace {

nlohmann::json xy(square s)
{
    if (!s.valid())
        return nullptr;
    return nlohmann::json::array({s.x, s.y});
}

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
    }
    return j;
}

const char *result_name(const outcome &o) { return o.winner > 0 ? "won" : o.winner < 0 ? "lost" : "not over"; }

}

std::string report_json(const run_info &run, const std::vector<family_figures> &fs, const std::vector<job> &jobs,
                        const heat &h)
{
    nlohmann::ordered_json r;
    r["map"] = run.map;
    r["data"] = run.data;
    r["seeds"] = run.seeds;
    r["plans_per_family"] = run.plans_per_family;
    r["limit_passes"] = run.limit;
    r["complete"] = run.complete;
    r["families"] = nlohmann::ordered_json::array();
    for (const family_figures &f : fs) {
        nlohmann::ordered_json j;
        j["family"] = family_name(f.fam);
        j["plans"] = f.plans;
        j["won"] = f.won;
        j["lost"] = f.lost;
        j["not_over"] = f.unfinished;
        j["win_rate"] = f.win_rate;
        j["units_left"] = f.units_left;
        j["length_s"] = f.length_s;
        j["length_won_s"] = f.length_won_s;
        j["apm_won"] = f.apm_won;
        r["families"].push_back(j);
    }
    r["plans"] = nlohmann::ordered_json::array();
    for (const job &jb : jobs) {
        if (!jb.done)
            continue;
        nlohmann::ordered_json j;
        j["family"] = family_name(jb.drawn.fam);
        j["index"] = jb.drawn.index;
        j["seed"] = jb.drawn.seed;
        j["params"] = params(jb.drawn);
        j["result"] = result_name(jb.result);
        j["passes"] = jb.result.passes;
        j["player_left"] = jb.result.player_left;
        j["computer_left"] = jb.result.computer_left;
        j["actions"] = jb.result.actions;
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

bool write_heat_png(const std::string &path, const std::vector<unsigned char> &world, int side,
                    const unsigned char (*rgb)[3], const heat &h, int shrink, std::string &problem)
{
    const int px = side / SIDE;   // pixels a square in the world's picture
    // Each square's rate from the plans that gathered on it or up to two
    // squares away, the nearer weighing more.
    std::vector<double> rate(SQUARES, -1), weight(SQUARES, 0);
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            double plans = 0, won = 0;
            for (int dy = -2; dy <= 2; dy++)
                for (int dx = -2; dx <= 2; dx++) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= SIDE || ny >= SIDE)
                        continue;
                    int ring = std::max(std::abs(dx), std::abs(dy));
                    double w = ring == 0 ? 4 : ring == 1 ? 2 : 1;
                    plans += w * h.plans[ny * SIDE + nx];
                    won += w * h.won[ny * SIDE + nx];
                }
            if (plans > 0) {
                rate[y * SIDE + x] = won / plans;
                weight[y * SIDE + x] = plans;
            }
        }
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
            int s = (oy * shrink / px) * SIDE + ox * shrink / px;
            if (rate[s] < 0) {
                // Nobody gathered near: the ground, dimmed.
                for (double &v : c)
                    v *= 0.55;
            } else {
                // Red for none won, through yellow, to green for all won;
                // the more plans, the stronger.
                double r = rate[s];
                double heat_rgb[3] = {r < 0.5 ? 230 : 230 * (1 - r) * 2, r < 0.5 ? 230 * r * 2 : 210, 40};
                double alpha = 0.35 + 0.35 * std::min(weight[s], 12.0) / 12.0;
                for (int k = 0; k < 3; k++)
                    c[k] = c[k] * (1 - alpha) + heat_rgb[k] * alpha;
            }
            for (int k = 0; k < 3; k++)
                pixels[(static_cast<size_t>(oy) * out_side + ox) * 3 + k] =
                    static_cast<unsigned char>(std::clamp(c[k] + 0.5, 0.0, 255.0));
        }

    std::string bytes, why;
    session::png_picture p{
        out_side, out_side, session::png_pixels::rgb,
        nullptr,  false,    [&](int y) { return pixels.data() + static_cast<size_t>(y) * out_side * 3; }};
    session::file_written w;
    if (session::png_bytes(p, bytes, why) && (w = session::write_whole_file(path, bytes)))
        return true;
    problem = "cannot write " + path + ": " + (why.empty() ? w.why : why);
    return false;
}

}
