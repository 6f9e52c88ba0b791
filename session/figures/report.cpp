#include "session/figures/report.h"

#include "session/draw/png.h"
#include "session/files/paths.h"
#include "session/files/whole_file.h"

#include "game/vorn.h"

#include <nlohmann/json.hpp>
extern "C" {
#include <b64/cencode.h>
}

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace session {

namespace {

using json = nlohmann::ordered_json;

const char *ending_name(ending how)
{
    switch (how) {
    case ending::wiped_out: return "wiped out";
    case ending::esc: return "esc";
    case ending::closed: return "window closed";
    case ending::none: break;
    }
    return "none";
}

const char *winner_name(int winner) { return winner > 0 ? "player" : winner < 0 ? "computer" : "none"; }

json pass_or_null(long pass) { return pass >= 0 ? json(pass) : json(nullptr); }

const char *action_name(happening h)
{
    return h == happening::move_order ? "move" : h == happening::attack_order ? "attack" : "selection";
}

// ---- Text of the page ------------------------------------------------------

std::string esc(const std::string &s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string num(double v, int decimals = 6)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    // No trailing zeros: 2.500000 is 2.5, 3.000000 is 3.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

std::string clock(long passes) { return battle_length(passes); }

// A round step for an axis: at most `most` steps over `span`.
long axis_step(long span, long most, const std::vector<long> &steps)
{
    for (long s : steps)
        if (span / s <= most)
            return s;
    long s = steps.back();
    while (span / s > most)
        s *= 2;
    return s;
}

std::string heading(const battle_figures &f)
{
    if (f.winner > 0)
        return "Victory after " + clock(f.ended_at);
    if (f.winner < 0)
        return "Defeat after " + clock(f.ended_at);
    return "Battle stopped after " + clock(f.ended_at);
}

constexpr const char *STYLE = R"(
body { font-family: system-ui, sans-serif; background: #14181f; color: #e6e6e6; max-width: 860px;
       margin: 2em auto; padding: 0 1em; line-height: 1.4; }
h1 { font-size: 1.8em; margin-bottom: 0.2em; }
h1.victory { color: #ffd040; } h1.defeat { color: #e8403c; }
h2 { font-size: 1.2em; margin-top: 2em; border-bottom: 1px solid #333; }
.source { color: #999; margin-top: 0; }
dl.summary { display: grid; grid-template-columns: max-content auto; gap: 0.2em 1.5em; }
dl.summary dt { color: #aaa; } dl.summary dd { margin: 0; }
svg { display: block; max-width: 100%; height: auto; }
svg text { fill: #cfcfcf; font-size: 12px; font-family: system-ui, sans-serif; }
svg .grid { stroke: #2c323c; stroke-width: 1; }
svg .axis { stroke: #888; stroke-width: 1; }
.alive { fill: none; stroke-width: 2.5; }
.alive.player, .mark.player { stroke: #5a9cff; } .alive.computer, .mark.computer { stroke: #f04a50; }
.mark { stroke-width: 1.5; stroke-dasharray: 5 4; }
.mark.first-blow { stroke: #ffd040; }
text.player { fill: #5a9cff; } text.computer { fill: #f04a50; } text.first-blow { fill: #ffd040; }
rect.lost.player { fill: #5a9cff; } rect.lost.computer { fill: #f04a50; }
rect.started { fill: #2a303a; }
rect.actions { fill: #9ad46a; }
.fall { stroke: #ffffff; stroke-width: 3; }
.fall.player { fill: #3f7fe8; } .fall.computer { fill: #d8283c; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { padding: 0.2em 0.6em; border-bottom: 1px solid #2c323c; text-align: right; }
th { color: #aaa; font-weight: normal; }
td.text, th.text { text-align: left; }
tr.player td.side { color: #5a9cff; } tr.computer td.side { color: #f04a50; }
.legend span { margin-right: 1.5em; }
#battle-table code { font-size: 0.85em; color: #aaa; }
.legend .player, dd.player { color: #5a9cff; } .legend .computer, dd.computer { color: #f04a50; }
)";

constexpr const char *LEGEND = "<p class=\"legend\"><span class=\"player\">&#9679; yours</span><span "
                               "class=\"computer\">&#9679; the computer's</span></p>\n";

// ---- The charts --------------------------------------------------------------

constexpr int CHART_W = 800;

// Units standing over the battle: a step line a side, with the first blow
// and each side's last unit marked. The lines are drawn in passes and units;
// the plot's transform puts them in place.
void alive_chart(std::ostringstream &o, const battle_figures &f)
{
    const int L = 56, T = 16, W = 720, H = 240, TOTAL_H = T + H + 44;
    long span = std::max(1L, f.ended_at);
    int top = std::max({1, f.start[0], f.start[1]});
    o << "<svg id=\"alive-chart\" class=\"chart\" viewBox=\"0 0 " << CHART_W << " " << TOTAL_H << "\" width=\""
      << CHART_W << "\" height=\"" << TOTAL_H << "\" data-plot=\"" << L << " " << T << " " << W << " " << H
      << "\" data-range=\"" << span << " " << top << "\" role=\"img\" aria-label=\"Units standing over time\">\n";
    // The time axis, in seconds.
    long step = axis_step(span, 10, {60, 300, 600, 900, 1800, 3600, 7200, 18000, 36000});
    for (long p = 0; p <= span; p += step) {
        double x = L + static_cast<double>(p) * W / span;
        o << "<line class=\"grid\" x1=\"" << num(x, 2) << "\" y1=\"" << T << "\" x2=\"" << num(x, 2) << "\" y2=\""
          << T + H << "\"/><text x=\"" << num(x, 2) << "\" y=\"" << T + H + 16 << "\" text-anchor=\"middle\">"
          << clock(p) << "</text>\n";
    }
    long ustep = axis_step(top, 6, {1, 2, 5, 10, 20, 25, 50, 100});
    std::vector<long> marks;
    for (long n = 0; n <= top; n += ustep)
        marks.push_back(n);
    // The larger army's count is on the axis too.
    if (marks.back() != top && top - marks.back() >= ustep / 2)
        marks.push_back(top);
    for (long n : marks) {
        double y = T + H - static_cast<double>(n) * H / top;
        o << "<line class=\"grid\" x1=\"" << L << "\" y1=\"" << num(y, 2) << "\" x2=\"" << L + W << "\" y2=\""
          << num(y, 2) << "\"/><text x=\"" << L - 8 << "\" y=\"" << num(y + 4, 2) << "\" text-anchor=\"end\">" << n
          << "</text>\n";
    }
    o << "<line class=\"axis\" x1=\"" << L << "\" y1=\"" << T + H << "\" x2=\"" << L + W << "\" y2=\"" << T + H
      << "\"/><line class=\"axis\" x1=\"" << L << "\" y1=\"" << T << "\" x2=\"" << L << "\" y2=\"" << T + H << "\"/>\n";
    o << "<text x=\"" << L + W / 2 << "\" y=\"" << T + H + 34 << "\" text-anchor=\"middle\">time (m:ss)</text>\n";
    o << "<text transform=\"translate(14 " << T + H / 2 << ") rotate(-90)\" text-anchor=\"middle\">units</text>\n";

    o << "<g class=\"plot\" transform=\"translate(" << L << " " << T + H << ") scale(" << num(double(W) / span) << " "
      << num(-double(H) / top) << ")\">\n";
    for (int side : {vorn::PLAYER, vorn::COMPUTER}) {
        size_t s = static_cast<size_t>(side);
        o << "<polyline class=\"alive " << side_name(side) << "\" data-side=\"" << side_name(side)
          << "\" vector-effect=\"non-scaling-stroke\" points=\"";
        int before = -1;
        for (const alive_count &a : f.alive) {
            int n = a.standing[s];
            if (before >= 0 && n != before)
                o << a.pass << "," << before << " ";
            if (n != before)
                o << a.pass << "," << n << " ";
            before = n;
        }
        o << span << "," << before << "\"/>\n";
    }
    auto mark = [&](long pass, const std::string &cls) {
        o << "<line class=\"mark " << cls << "\" vector-effect=\"non-scaling-stroke\" x1=\"" << pass
          << "\" y1=\"0\" x2=\"" << pass << "\" y2=\"" << top << "\"/>\n";
    };
    if (f.first_blow >= 0)
        mark(f.first_blow, "first-blow");
    for (int side : {vorn::PLAYER, vorn::COMPUTER})
        if (f.last_fell[static_cast<size_t>(side)] >= 0)
            mark(f.last_fell[static_cast<size_t>(side)], std::string("last ") + side_name(side));
    o << "</g>\n";
    // What the marks are, along the top.
    auto label = [&](long pass, const std::string &cls, const std::string &text, int row) {
        double x = L + static_cast<double>(pass) * W / span;
        bool right = x > L + W * 0.7;
        o << "<text class=\"" << cls << "\" x=\"" << num(x + (right ? -4 : 4), 2) << "\" y=\"" << T + 12 + row * 14
          << "\" text-anchor=\"" << (right ? "end" : "start") << "\">" << esc(text) << "</text>\n";
    };
    int row = 0;
    if (f.first_blow >= 0)
        label(f.first_blow, "first-blow", "first blow " + clock(f.first_blow), row++);
    if (f.last_fell[vorn::PLAYER] >= 0)
        label(f.last_fell[vorn::PLAYER], "player", "your last unit fell " + clock(f.last_fell[vorn::PLAYER]), row++);
    if (f.last_fell[vorn::COMPUTER] >= 0)
        label(f.last_fell[vorn::COMPUTER], "computer",
              "the computer's last unit fell " + clock(f.last_fell[vorn::COMPUTER]), row++);
    o << "</svg>\n";
}

// Losses by unit type: for each kind and side, a bar of the units it began
// with and over it a bar of those lost, in units.
void losses_chart(std::ostringstream &o, const battle_figures &f)
{
    int began[SIDES][KINDS] = {};
    for (const unit_figures &u : f.units)
        if (kind_of(u.type) >= 0 && u.side >= 0 && u.side < SIDES)
            began[u.side][kind_of(u.type)]++;
    int most = 1;
    for (auto &side : began)
        for (int n : side)
            most = std::max(most, n);
    const int L = 110, W = 600, BAR = 16, ROW = 2 * BAR + 18, T = 8;
    int total_h = T + KINDS * ROW + 8;
    o << "<svg id=\"losses-chart\" class=\"chart\" viewBox=\"0 0 " << CHART_W << " " << total_h << "\" width=\""
      << CHART_W << "\" height=\"" << total_h << "\" data-plot=\"" << L << " " << T << " " << W << " " << KINDS * ROW
      << "\" data-range=\"" << most
      << "\" role=\"img\" aria-label=\"Units lost by type, of those each side began with\">\n";
    for (int k = 0; k < KINDS; k++) {
        int y = T + k * ROW;
        o << "<text x=\"" << L - 10 << "\" y=\"" << y + BAR + 5 << "\" text-anchor=\"end\">" << kind_plural(k)
          << "</text>\n";
        int row = 0;
        for (int side : {vorn::PLAYER, vorn::COMPUTER}) {
            int by = y + row++ * (BAR + 2);
            int lost = f.losses(side, k);
            o << "<g transform=\"translate(" << L << " " << by << ") scale(" << num(double(W) / most) << " 1)\">"
              << "<rect class=\"started " << side_name(side) << "\" x=\"0\" y=\"0\" width=\"" << began[side][k]
              << "\" height=\"" << BAR << "\"/><rect class=\"lost " << side_name(side) << "\" data-side=\""
              << side_name(side) << "\" data-kind=\"" << kind_name(k) << "\" x=\"0\" y=\"0\" width=\"" << lost
              << "\" height=\"" << BAR << "\"/></g>";
            o << "<text class=\"" << side_name(side) << "\" x=\""
              << num(L + double(W) * std::max(began[side][k], lost) / most + 8, 2) << "\" y=\"" << by + BAR - 4 << "\">"
              << lost << " of " << began[side][k] << "</text>\n";
        }
    }
    o << "</svg>\n";
}

// The player's actions a minute, a bar for each window of the battle.
void actions_chart(std::ostringstream &o, const battle_figures &f)
{
    std::vector<int> rates = f.actions_a_minute();
    const int L = 56, T = 10, W = 720, H = 160, TOTAL_H = T + H + 44;
    long span = std::max(1L, f.ended_at);
    int top = 10;
    for (int r : rates)
        top = std::max(top, r);
    long ystep = axis_step(top, 5, {5, 10, 20, 25, 50, 100, 200, 250, 500});
    top = static_cast<int>((top + ystep - 1) / ystep * ystep);
    o << "<svg id=\"actions-chart\" class=\"chart\" viewBox=\"0 0 " << CHART_W << " " << TOTAL_H << "\" width=\""
      << CHART_W << "\" height=\"" << TOTAL_H << "\" data-plot=\"" << L << " " << T << " " << W << " " << H
      << "\" data-range=\"" << span << " " << top << "\" role=\"img\" aria-label=\"Your actions a minute\">\n";
    long step = axis_step(span, 10, {60, 300, 600, 900, 1800, 3600, 7200, 18000, 36000});
    for (long p = 0; p <= span; p += step) {
        double x = L + static_cast<double>(p) * W / span;
        o << "<text x=\"" << num(x, 2) << "\" y=\"" << T + H + 16 << "\" text-anchor=\"middle\">" << clock(p)
          << "</text>\n";
    }
    for (long n = 0; n <= top; n += ystep) {
        double y = T + H - static_cast<double>(n) * H / top;
        o << "<line class=\"grid\" x1=\"" << L << "\" y1=\"" << num(y, 2) << "\" x2=\"" << L + W << "\" y2=\""
          << num(y, 2) << "\"/><text x=\"" << L - 8 << "\" y=\"" << num(y + 4, 2) << "\" text-anchor=\"end\">" << n
          << "</text>\n";
    }
    o << "<text x=\"" << L + W / 2 << "\" y=\"" << T + H + 34
      << "\" text-anchor=\"middle\">time (m:ss); a bar for every " << ACTION_WINDOW / PASSES_A_SECOND
      << " seconds</text>\n";
    o << "<g class=\"plot\" transform=\"translate(" << L << " " << T + H << ") scale(" << num(double(W) / span) << " "
      << num(-double(H) / top) << ")\">\n";
    for (size_t w = 0; w < rates.size(); w++) {
        long from = static_cast<long>(w) * ACTION_WINDOW;
        long length = std::min(ACTION_WINDOW, f.ended_at - from);
        o << "<rect class=\"actions\" data-window=\"" << w << "\" x=\"" << from << "\" y=\"0\" width=\"" << length
          << "\" height=\"" << rates[w] << "\"/>\n";
    }
    o << "</g>\n<line class=\"axis\" x1=\"" << L << "\" y1=\"" << T + H << "\" x2=\"" << L + W << "\" y2=\"" << T + H
      << "\"/>\n</svg>\n";
}

// ---- The world's picture as PNG ----------------------------------------------

bool world_png(const battle_world &w, std::string &out)
{
    std::vector<unsigned char> pixels = world_pixels(w);
    std::string why;
    png_picture p{
        WORLD_PIXELS,     WORLD_PIXELS, png_pixels::indexed,
        w.colours.data(), false,        [&](int y) { return pixels.data() + static_cast<size_t>(y) * WORLD_PIXELS; }};
    return png_bytes(p, out, why);
}

std::string base64(const std::string &bytes)
{
    std::string out(bytes.size() * 2 + 16, '\0');
    base64_encodestate state;
    base64_init_encodestate(&state);
    int n = base64_encode_block(bytes.data(), static_cast<int>(bytes.size()), &out[0], &state);
    n += base64_encode_blockend(&out[static_cast<size_t>(n)], &state);
    out.resize(static_cast<size_t>(n));
    // The encoder breaks its lines; a data address wants none.
    out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
    return out;
}

// Where units fell, over the world's picture: a glow for each fall, and a
// mark in the colour of its side.
void falls_map(std::ostringstream &o, const battle_figures &f, const battle_world &w)
{
    const int SQ = vorn::format::BITMAP_SIDE;
    o << "<svg id=\"falls-map\" class=\"map\" viewBox=\"0 0 " << WORLD_PIXELS << " " << WORLD_PIXELS
      << "\" width=\"800\" height=\"800\" role=\"img\" aria-label=\"Where units fell, over the world\">\n"
      << "<defs><radialGradient id=\"heat\"><stop offset=\"0\" stop-color=\"#ffe040\" stop-opacity=\"0.6\"/>"
      << "<stop offset=\"0.45\" stop-color=\"#ff6010\" stop-opacity=\"0.35\"/>"
      << "<stop offset=\"1\" stop-color=\"#ff0000\" stop-opacity=\"0\"/></radialGradient></defs>\n";
    std::string png;
    if (!w.empty() && world_png(w, png))
        o << "<image x=\"0\" y=\"0\" width=\"" << WORLD_PIXELS << "\" height=\"" << WORLD_PIXELS
          << "\" style=\"image-rendering: pixelated\" href=\"data:image/png;base64," << base64(png) << "\"/>\n";
    o << "<g class=\"heat\">\n";
    for (const fall_figures &fall : f.falls)
        o << "<circle cx=\"" << fall.x * SQ + SQ / 2 << "\" cy=\"" << fall.y * SQ + SQ / 2
          << "\" r=\"90\" fill=\"url(#heat)\"/>\n";
    o << "</g>\n<g class=\"falls\">\n";
    for (const fall_figures &fall : f.falls) {
        o << "<circle class=\"fall " << side_name(fall.side) << "\" data-unit=\"" << fall.unit << "\" cx=\""
          << fall.x * SQ + SQ / 2 << "\" cy=\"" << fall.y * SQ + SQ / 2 << "\" r=\"10\"><title>"
          << (fall.side == vorn::PLAYER ? "your " : "the computer's ") << kind_name(kind_of(fall.type)) << " "
          << fall.unit << " fell on " << fall.x << "," << fall.y << " at " << clock(fall.pass);
        if (fall.by >= 0)
            o << ", felled by " << fall.by;
        o << "</title></circle>\n";
    }
    o << "</g>\n</svg>\n";
}

// The battle the report is of: a row for the seed, the map, the program and
// each data file, with its SHA-256.
void battle_table(std::ostringstream &o, const report_source &s)
{
    auto row = [&](const char *field, const std::string &name, const std::string &value, const std::string &hash) {
        o << "<tr data-field=\"" << field << "\"><th class=\"text\">" << esc(name) << "</th><td class=\"text\">"
          << esc(value) << "</td><td class=\"text\"><code>" << esc(hash) << "</code></td></tr>\n";
    };
    o << "<table id=\"battle-table\">\n<tbody>\n";
    row("seed", "Seed", s.seed >= 0 ? std::to_string(s.seed) : "not known", "");
    row("map", "Map", s.map_name.empty() ? "not known" : s.map_name, s.map_hash);
    row("program", "Program", s.program.empty() ? "not known" : s.program, "");
    for (const auto &d : s.data)
        row("data", "Data file", d.first, d.second.empty() ? "unreadable" : d.second);
    o << "</tbody>\n</table>\n";
}

void units_table(std::ostringstream &o, const battle_figures &f)
{
    o << "<table id=\"units-table\">\n<thead><tr><th>Unit</th><th class=\"text\">Type</th><th "
         "class=\"text\">Side</th><th>Began on</th><th>Lived</th><th>Fell at pass</th><th>Felled "
         "by</th><th>Blows</th><th>Shots</th><th>Kills</th></tr></thead>\n<tbody>\n";
    for (const unit_figures &u : f.units) {
        bool fell = u.died_at >= 0;
        o << "<tr class=\"" << side_name(u.side) << (fell ? " fell" : "") << "\" data-id=\"" << u.id << "\"><td>"
          << u.id << "</td><td class=\"text\">" << kind_name(kind_of(u.type)) << "</td><td class=\"text side\">"
          << side_name(u.side) << "</td><td>" << u.x << "," << u.y << "</td><td>"
          << (fell ? clock(u.died_at) : "to the end") << "</td><td>" << (fell ? std::to_string(u.died_at) : "")
          << "</td><td>" << (u.killed_by >= 0 ? std::to_string(u.killed_by) : "") << "</td><td>" << u.blows
          << "</td><td>" << u.shots << "</td><td>" << u.kills << "</td></tr>\n";
    }
    o << "</tbody>\n</table>\n";
}

}

// ---- The JSON ------------------------------------------------------------------

json battle_json(const report_source &s)
{
    auto text_or_null = [](const std::string &t) { return t.empty() ? json(nullptr) : json(t); };
    json data = json::object();
    for (const auto &d : s.data)
        data[d.first] = text_or_null(d.second);
    json map = s.map_name.empty() ? json(nullptr) : json{{"name", s.map_name}, {"sha256", text_or_null(s.map_hash)}};
    return {{"played", s.what},
            {"seed", s.seed >= 0 ? json(s.seed) : json(nullptr)},
            {"map", map},
            {"program", text_or_null(s.program)},
            {"data", data}};
}

std::string report_json(const battle_figures &f, const report_source &source)
{
    json j;
    j["battle"] = battle_json(source);
    j["winner"] = winner_name(f.winner);
    j["ending"] = ending_name(f.how);
    j["ended_at"] = f.ended_at;
    j["passes_a_second"] = PASSES_A_SECOND;
    j["first_blow"] = pass_or_null(f.first_blow);
    json sides;
    for (int side : {vorn::PLAYER, vorn::COMPUTER}) {
        size_t s = static_cast<size_t>(side);
        json one;
        one["start"] = f.start[s];
        one["left"] = f.left[s];
        one["last_fell"] = pass_or_null(f.last_fell[s]);
        json losses;
        for (int k = 0; k < KINDS; k++)
            losses[kind_name(k)] = f.losses(side, k);
        one["losses"] = losses;
        int blows = 0, shots = 0, kills = 0;
        for (const unit_figures &u : f.units)
            if (u.side == side)
                blows += u.blows, shots += u.shots, kills += u.kills;
        one["blows"] = blows;
        one["shots"] = shots;
        one["kills"] = kills;
        sides[side_name(side)] = one;
    }
    j["sides"] = sides;
    json alive = json::array();
    for (const alive_count &a : f.alive)
        alive.push_back(
            {{"pass", a.pass}, {"player", a.standing[vorn::PLAYER]}, {"computer", a.standing[vorn::COMPUTER]}});
    j["alive"] = alive;
    json falls = json::array();
    for (const fall_figures &fall : f.falls)
        falls.push_back({{"pass", fall.pass},
                         {"unit", fall.unit},
                         {"side", side_name(fall.side)},
                         {"type", fall.type},
                         {"x", fall.x},
                         {"y", fall.y},
                         {"by", fall.by >= 0 ? json(fall.by) : json(nullptr)}});
    j["falls"] = falls;
    json actions;
    int counted[3] = {};
    json at = json::array();
    for (const action_figures &a : f.actions) {
        counted[a.kind == happening::selection ? 0 : a.kind == happening::move_order ? 1 : 2]++;
        at.push_back({{"pass", a.pass}, {"kind", action_name(a.kind)}});
    }
    actions["selections"] = counted[0];
    actions["move_orders"] = counted[1];
    actions["attack_orders"] = counted[2];
    actions["window"] = ACTION_WINDOW;
    std::vector<int> rates = f.actions_a_minute();
    std::vector<int> counts(rates.size(), 0);
    for (const action_figures &a : f.actions)
        if (a.pass >= 1 && a.pass <= f.ended_at)
            counts[static_cast<size_t>((a.pass - 1) / ACTION_WINDOW)]++;
    actions["counts"] = counts;
    actions["a_minute"] = rates;
    actions["average_a_minute"] = f.average_actions_a_minute();
    actions["at"] = at;
    j["actions"] = actions;
    j["alerts"] = f.alerts;
    json units = json::array();
    for (const unit_figures &u : f.units)
        units.push_back({{"id", u.id},
                         {"type", u.type},
                         {"kind", kind_name(kind_of(u.type))},
                         {"side", side_name(u.side)},
                         {"x", u.x},
                         {"y", u.y},
                         {"died_at", pass_or_null(u.died_at)},
                         {"killed_by", u.killed_by >= 0 ? json(u.killed_by) : json(nullptr)},
                         {"blows", u.blows},
                         {"shots", u.shots},
                         {"kills", u.kills},
                         {"blows_taken", u.blows_taken}});
    j["units"] = units;
    return j.dump(1) + "\n";
}

// ---- The page --------------------------------------------------------------------

std::string report_html(const battle_figures &f, const battle_world &w, const report_source &source)
{
    std::ostringstream o;
    std::string title = heading(f);
    const char *mood = f.winner > 0 ? "victory" : f.winner < 0 ? "defeat" : "stopped";
    o << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>vorn: " << esc(title) << "</title>\n<style>" << STYLE << "</style>\n</head>\n<body>\n"
      << "<h1 class=\"" << mood << "\">" << esc(title) << "</h1>\n";
    if (!source.what.empty())
        o << "<p class=\"source\">" << esc(source.what) << ", " << f.ended_at << " passes</p>\n";

    auto side_line = [&](int side) {
        size_t s = static_cast<size_t>(side);
        std::string t = std::to_string(f.left[s]) + " of " + std::to_string(f.start[s]) + " standing at the end";
        if (f.last_fell[s] >= 0)
            t += "; the last fell at " + clock(f.last_fell[s]) + " (pass " + std::to_string(f.last_fell[s]) + ")";
        return t;
    };
    o << "<dl class=\"summary\">\n<dt>Your army</dt><dd class=\"player\">" << side_line(vorn::PLAYER) << "</dd>\n"
      << "<dt>The computer's army</dt><dd class=\"computer\">" << side_line(vorn::COMPUTER) << "</dd>\n"
      << "<dt>First blow</dt><dd>"
      << (f.first_blow >= 0 ? clock(f.first_blow) + " (pass " + std::to_string(f.first_blow) + ")" : "none")
      << "</dd>\n<dt>Your actions</dt><dd>";
    if (f.actions.empty())
        o << "none";
    else
        o << f.actions.size() << ", " << f.average_actions_a_minute() << " a minute";
    o << "</dd>\n<dt>Alerts</dt><dd>" << f.alerts << "</dd>\n</dl>\n";

    o << "<section id=\"alive\">\n<h2>Units standing</h2>\n";
    alive_chart(o, f);
    o << "</section>\n<section id=\"losses\">\n<h2>Losses by unit type</h2>\n"
      << LEGEND << "<p class=\"legend\">Units lost, of those each side began with.</p>\n";
    losses_chart(o, f);
    o << "</section>\n<section id=\"actions\">\n<h2>Your actions a minute</h2>\n";
    actions_chart(o, f);
    o << "<p class=\"legend\">Selections and orders: every press that changed the selection, and every move or "
         "attack order given.</p>\n</section>\n";
    o << "<section id=\"falls\">\n<h2>Where units fell</h2>\n" << LEGEND;
    falls_map(o, f, w);
    o << "</section>\n<section id=\"units\">\n<h2>Every unit</h2>\n";
    units_table(o, f);
    o << "</section>\n<section id=\"battle\">\n<h2>The battle</h2>\n"
      << "<p class=\"legend\">What it was played on, by, and from: the SHA-256 of the map and of each data file, "
         "as a replay names them.</p>\n";
    battle_table(o, source);
    o << "</section>\n</body>\n</html>\n";
    return o.str();
}

// ---- Writing --------------------------------------------------------------------

report_kind report_kind_of(const std::string &path)
{
    auto ends = [&](const char *suffix) {
        size_t n = std::strlen(suffix);
        if (path.size() <= n)
            return false;
        std::string tail = path.substr(path.size() - n);
        std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
        return tail == suffix;
    };
    if (ends(".html") || ends(".htm"))
        return report_kind::html;
    if (ends(".json"))
        return report_kind::json;
    return report_kind::none;
}

bool write_report(const std::string &path, const battle_figures &f, const battle_world &w, const report_source &source,
                  std::string &problem)
{
    report_kind kind = report_kind_of(path);
    if (kind == report_kind::none) {
        problem = path + ": a report is FILE.html or FILE.json";
        return false;
    }
    file_written written =
        write_whole_file(path, kind == report_kind::html ? report_html(f, w, source) : report_json(f, source));
    if (!written)
        problem = path + ": " + written.why;
    return written.ok;
}

std::string report_beside(const std::string &replay_file)
{
    return without_suffix(replay_file, REPLAY_SUFFIX) + ".html";
}

}
