/*
 * Turns a battle's figures into a report: one HTML page that carries its style, charts and world
 * picture in itself, or a JSON document for tools. write_report picks the form by the file's name,
 * has the whole text built in memory and then writes it. The functions of the page append to one
 * stream in the order the page shows, and some leave an element open for a later call to close, so
 * the order of calls within a chart counts. A pass below 0 in the figures means that the thing did
 * not happen.
 */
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

// The words of the JSON's "ending". A value without a case of its own also leaves the switch and
// comes out as "none".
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

// The winner is read by its sign: above 0 the player, below 0 the computer, 0 nobody. The page's
// heading and its colour read it the same way.
const char *winner_name(int winner) { return winner > 0 ? "player" : winner < 0 ? "computer" : "none"; }

// A thing that did not happen becomes null, so that a reader cannot take -1 for a pass; pass 0
// stays a number.
json pass_or_null(long pass) { return pass >= 0 ? json(pass) : json(nullptr); }

// Whatever is neither a move nor an attack order counts as a selection, as it does in the totals
// of report_json.
const char *action_name(happening h)
{
    return h == happening::move_order ? "move" : h == happening::attack_order ? "attack" : "selection";
}

// ---- Text of the page ------------------------------------------------------

std::string esc(const std::string &s)
{
    // Each character is looked at once and its replacement is not read again, so "<" becomes
    // "&lt;" and not "&amp;lt;". Both quotes are replaced too, which lets the result stand inside
    // an attribute as well as between tags.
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
    // The report's numbers are passes, units and pixels, far inside it.
    char text[64];
    (void)std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    // No trailing zeros: 2.500000 is 2.5, 3.000000 is 3.
    if (s.find('.') != std::string::npos) {
        // Only a text with a point gets here: without that test num(100, 0) would lose its zeros
        // and come out as "1". The point also stops the loop, so 100.00 becomes 100.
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
    // The steps must be above 0 and in rising order, since the first that fits is taken. With at
    // most ten over 7200 passes, 600 gives 12 and is too fine, 900 gives 8 and is chosen. The
    // count is of steps, so an axis can carry one label more than `most`.
    for (long s : steps)
        if (span / s <= most)
            return s;
    // Past the end of the list the last step is doubled until it fits: over 500000 passes 36000
    // gives 13 steps, 72000 gives 6.
    long s = steps.back();
    while (span / s > most)
        s *= 2;
    return s;
}

// Serves as both the title of the page and its first heading. Without a winner it says that the
// battle stopped, whatever ended it.
std::string heading(const battle_figures &f)
{
    if (f.winner > 0)
        return "Victory after " + clock(f.ended_at);
    if (f.winner < 0)
        return "Defeat after " + clock(f.ended_at);
    return "Battle stopped after " + clock(f.ended_at);
}

// The class names here are tied to those the drawing functions write, and the sides' colours to
// the words side_name gives. The plots are stretched to the page's width, so non-scaling-stroke is
// what keeps their lines the same thickness. --plot-height and --plot-narrow are set on each chart
// by open_chart; the bars of losses_chart do without it and therefore have a fixed height of their
// own. On a narrow screen the labels that time_axis marks as minor are hidden.
constexpr const char *STYLE = R"(
body { font-family: system-ui, sans-serif; background: #14181f; color: #e6e6e6; max-width: 860px;
       margin: 2em auto; padding: 0 1em; line-height: 1.4; }
h1 { font-size: 1.8em; margin-bottom: 0.2em; }
h1.victory { color: #ffd040; } h1.defeat { color: #e8403c; }
h2 { font-size: 1.2em; margin-top: 2em; border-bottom: 1px solid #333; }
.source { color: #999; margin-top: 0; }
dl.summary { display: grid; grid-template-columns: max-content auto; gap: 0.2em 1.5em; }
dl.summary dt { color: #aaa; } dl.summary dd { margin: 0; }
svg.map { display: block; max-width: 100%; height: auto; }
.chart { display: grid; grid-template-columns: 3.2em minmax(0, 1fr); margin: 0.8em 0; font-size: 12px;
         line-height: 1; color: #cfcfcf; }
.chart .y-name { grid-area: 1 / 1; align-self: end; padding-bottom: 0.3em; }
.chart .marks { grid-area: 1 / 2; }
.chart .y-ticks { grid-area: 2 / 1; position: relative; }
.chart svg { grid-area: 2 / 2; display: block; width: 100%; height: var(--plot-height); overflow: visible; }
.chart .x-ticks { grid-area: 3 / 2; position: relative; height: 1.6em; }
.chart .x-name { grid-area: 4 / 2; text-align: center; line-height: 1.3; }
.chart .tick { position: absolute; white-space: nowrap; }
.chart .y-ticks .tick { right: 0.7em; }
.chart .x-ticks .tick { top: 0.4em; }
.chart .marks .label { display: block; position: relative; width: max-content; max-width: 100%;
                       margin: 0 0 0.35em; }
.chart.bars { grid-template-columns: max-content minmax(0, 1fr); gap: 0.9em 0.8em; align-items: center; }
.chart.bars .bar { position: relative; margin: 2px 6.5em 2px 0; }
.chart.bars svg { height: 16px; }
.chart.bars .count { position: absolute; top: 2px; white-space: nowrap; }
.chart svg * { vector-effect: non-scaling-stroke; }
.grid { stroke: #2c323c; stroke-width: 1; }
.axis { stroke: #888; stroke-width: 1; }
.alive { fill: none; stroke-width: 2.5; }
.alive.player, .mark.player { stroke: #5a9cff; } .alive.computer, .mark.computer { stroke: #f04a50; }
.mark { stroke-width: 1.5; stroke-dasharray: 5 4; }
.mark.first-blow { stroke: #ffd040; }
.label.player, .count.player { color: #5a9cff; } .label.computer, .count.computer { color: #f04a50; }
.label.first-blow { color: #ffd040; }
rect.lost.player { fill: #5a9cff; } rect.lost.computer { fill: #f04a50; }
rect.started { fill: #2a303a; }
rect.actions { fill: #9ad46a; }
.fall { stroke: #ffffff; stroke-width: 3; }
.fall.player { fill: #3f7fe8; } .fall.computer { fill: #d8283c; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { padding: 0.2em 0.6em; border-bottom: 1px solid #2c323c; text-align: right; }
th { color: #aaa; font-weight: normal; }
td.text, th.text { text-align: left; }
tr.player td.side { color: #5a9cff; } tr.computer td.side { color: #f04a50; }
.legend span { margin-right: 1.5em; }
#battle-table code { font-size: 0.85em; color: #aaa; overflow-wrap: anywhere; }
.legend .player, dd.player { color: #5a9cff; } .legend .computer, dd.computer { color: #f04a50; }
@media (max-width: 600px) {
  .chart svg { height: var(--plot-narrow); }
  .chart .x-ticks .minor { display: none; }
}
)";

constexpr const char *LEGEND = "<p class=\"legend\"><span class=\"player\">&#9679; yours</span><span "
                               "class=\"computer\">&#9679; the computer's</span></p>\n";

// ---- The charts --------------------------------------------------------------
//
// A chart's lines and bars are drawn in an SVG stretched over its plot, in
// passes and units; its words are the page's own text around it, in the
// page's pixels, so that they read the same on a phone as on a desktop.

std::string percent(double share) { return num(share * 100, 3) + "%"; }

// A label at `share` (0 to 1) along its axis, its own box drawn back by the
// same share of its size: at either end it lies inside the chart, between
// them it stands over its place.
std::string placed(double share, bool across)
{
    // The one percentage is used against two sizes: in left or top it is a share of the axis, in
    // translate a share of the label itself. At a share of 1, left:100% with translateX(-100%)
    // puts the label's right edge at the axis's end; at 0.5 its middle stands over the middle.
    std::string p = percent(share);
    return across ? "left:" + p + ";transform:translateX(-" + p + ")"
                  : "top:" + p + ";transform:translateY(-" + p + ")";
}

// A round step of the time axis, in passes: at most ten over the battle.
long time_step(long span) { return axis_step(span, 10, {60, 300, 600, 900, 1800, 3600, 7200, 18000, 36000}); }

// The chart's frame: its figures for tools, and how high its plot stands on
// a wide screen and on a narrow one.
void open_chart(std::ostringstream &o, const char *id, const char *aria, int w, int h, const std::string &range)
{
    // The div stays open for the axes and the plot, and the caller closes it. The narrow height is
    // five sixths of the wide one in whole pixels: 240 gives 200, 160 gives 133. The texts are
    // written as they come, without esc, so callers must pass plain words and numbers.
    o << "<div id=\"" << id << "\" class=\"chart\" style=\"--plot-height:" << h << "px;--plot-narrow:" << h * 5 / 6
      << "px\" data-plot=\"0 0 " << w << " " << h << "\" data-range=\"" << range << "\" role=\"img\" aria-label=\""
      << aria << "\">\n";
}

// The count axis: its name and a label at each mark, from the bottom.
void count_axis(std::ostringstream &o, const std::vector<long> &marks, long top, const char *name)
{
    o << "<div class=\"y-name\">" << name << "</div>\n<div class=\"y-ticks\">";
    // The page measures from the top and counts grow from the bottom, so the share is turned over:
    // a count of `top` lies at 0% and a count of 0 at 100%. `top` is a divisor and must be above
    // 0.
    for (long n : marks)
        o << "<span class=\"tick\" style=\"" << placed(1.0 - static_cast<double>(n) / top, false) << "\">" << n
          << "</span>";
    o << "</div>\n";
}

// The time axis under the plot, every other label left out on a narrow
// screen.
void time_axis(std::ostringstream &o, long span, long step, const std::string &name)
{
    o << "<div class=\"x-ticks\">";
    int i = 0;
    // Labels stand at whole steps from 0, so the battle's very end has one only when it falls on a
    // step. Over 900 passes with a step of 300 there are four, and the second and the fourth are
    // minor. The span must be the one given to open_data, or the labels do not match the plot.
    for (long p = 0; p <= span; p += step, i++)
        o << "<span class=\"tick" << (i % 2 ? " minor" : "") << "\" style=\""
          << placed(static_cast<double>(p) / span, true) << "\">" << clock(p) << "</span>";
    o << "</div>\n<div class=\"x-name\">" << esc(name) << "</div>\n";
}

// The plot's SVG, over w x h, with a line across at each count mark.
void open_plot(std::ostringstream &o, int w, int h, const std::vector<long> &marks, long top)
{
    // Without preserveAspectRatio="none" the drawing would keep its shape and not fill the plot,
    // and the labels placed by percentage would miss their lines. The svg stays open for the data.
    o << "<svg viewBox=\"0 0 " << w << " " << h << "\" preserveAspectRatio=\"none\" aria-hidden=\"true\">\n";
    for (long n : marks) {
        // SVG counts y downwards: in a plot 240 high with a top of 40, the line for 10 units lies
        // at 180. These lines come first, so that the data is drawn over them.
        double y = h - static_cast<double>(n) * h / top;
        o << "<line class=\"grid\" x1=\"0\" y1=\"" << num(y, 2) << "\" x2=\"" << w << "\" y2=\"" << num(y, 2)
          << "\"/>\n";
    }
}

// The plot's content in passes and units: the transform puts it in place.
void open_data(std::ostringstream &o, int w, int h, long span, long top)
{
    // The origin moves to the bottom left and the negative scale turns y upwards. With 720 x 240
    // over 3600 passes and 40 units the scale is 0.2 and -6, so pass 1800 with 10 units lands at
    // 360, 180. The group stays open, and the caller must close it before it draws in plot units
    // again.
    o << "<g class=\"plot\" transform=\"translate(0 " << h << ") scale(" << num(double(w) / span) << " "
      << num(-double(h) / top) << ")\">\n";
}

// Units standing over the battle: a step line a side, with the first blow
// and each side's last unit marked, and what the marks are above the plot,
// a row each, so that no two of them can meet.
void alive_chart(std::ostringstream &o, const battle_figures &f)
{
    const int W = 720, H = 240;
    // At least 1 here and in `top`, since both are divisors: a battle that ended at pass 0, or one
    // without units, still gets a chart.
    long span = std::max(1L, f.ended_at);
    int top = std::max({1, f.start[0], f.start[1]});
    open_chart(o, "alive-chart", "Units standing over time", W, H, std::to_string(span) + " " + std::to_string(top));
    struct mark_label {
        long pass;
        std::string line, label, text;
    };
    // Each entry is used twice, for the text above the plot and for the vertical line in it. The
    // line's class can hold two names: "last" and the side's, of which the side's gives the
    // colour.
    std::vector<mark_label> labels;
    if (f.first_blow >= 0)
        labels.push_back({f.first_blow, "first-blow", "first-blow", "first blow " + clock(f.first_blow)});
    if (f.last_fell[vorn::PLAYER] >= 0)
        labels.push_back({f.last_fell[vorn::PLAYER], std::string("last ") + side_name(vorn::PLAYER),
                          side_name(vorn::PLAYER), "your last unit fell " + clock(f.last_fell[vorn::PLAYER])});
    if (f.last_fell[vorn::COMPUTER] >= 0)
        labels.push_back({f.last_fell[vorn::COMPUTER], std::string("last ") + side_name(vorn::COMPUTER),
                          side_name(vorn::COMPUTER),
                          "the computer's last unit fell " + clock(f.last_fell[vorn::COMPUTER])});
    o << "<div class=\"marks\">";
    for (const mark_label &m : labels)
        o << "<span class=\"label " << m.label << "\" style=\"" << placed(static_cast<double>(m.pass) / span, true)
          << "\">" << esc(m.text) << "</span>";
    o << "</div>\n";

    // With 45 units the step is 10 and the marks run from 0 to 40; 45 is half a step above the
    // last and gets a mark of its own. With 43 units it would stand too close to 40 and is left
    // out.
    long ustep = axis_step(top, 6, {1, 2, 5, 10, 20, 25, 50, 100});
    std::vector<long> marks;
    for (long n = 0; n <= top; n += ustep)
        marks.push_back(n);
    // The larger army's count is on the axis too, half a step or more above
    // the mark below it.
    if (marks.back() != top && 2 * (top - marks.back()) >= ustep)
        marks.push_back(top);
    count_axis(o, marks, top, "units");
    long step = time_step(span);
    open_plot(o, W, H, marks, top);
    // The same step as in time_axis below, so that each upright line meets its label.
    for (long p = 0; p <= span; p += step) {
        double x = static_cast<double>(p) * W / span;
        o << "<line class=\"grid\" x1=\"" << num(x, 2) << "\" y1=\"0\" x2=\"" << num(x, 2) << "\" y2=\"" << H
          << "\"/>\n";
    }
    o << "<line class=\"axis\" x1=\"0\" y1=\"" << H << "\" x2=\"" << W << "\" y2=\"" << H
      << "\"/><line class=\"axis\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"" << H << "\"/>\n";
    open_data(o, W, H, span, top);
    for (int side : {vorn::PLAYER, vorn::COMPUTER}) {
        size_t s = static_cast<size_t>(side);
        o << "<polyline class=\"alive " << side_name(side) << "\" data-side=\"" << side_name(side)
          << "\" vector-effect=\"non-scaling-stroke\" points=\"";
        // No count is below 0, so the first entry differs from -1 and gives the line its starting
        // point.
        int before = -1;
        // Only changes make points: first the old count at the new pass, then the new one, which
        // gives a level line and an upright drop. Counts of 5, 5 and 4 at passes 0, 10 and 20
        // become "0,5 20,5 20,4".
        for (const alive_count &a : f.alive) {
            int n = a.standing[s];
            if (before >= 0 && n != before)
                o << a.pass << "," << before << " ";
            if (n != before)
                o << a.pass << "," << n << " ";
            before = n;
        }
        // The last count is carried on to the battle's end, as nothing changes after the last
        // point.
        o << span << "," << before << "\"/>\n";
    }
    // Still inside the data group, so x is the pass itself and the line runs from 0 units to the
    // top. Coming after the step lines, the marks lie over them.
    for (const mark_label &m : labels)
        o << "<line class=\"mark " << m.line << "\" vector-effect=\"non-scaling-stroke\" x1=\"" << m.pass
          << "\" y1=\"0\" x2=\"" << m.pass << "\" y2=\"" << top << "\"/>\n";
    // Closes what open_data and open_plot left open; the time axis is text of the page and has to
    // stand outside the svg.
    o << "</g>\n</svg>\n";
    time_axis(o, span, step, "time (m:ss)");
    o << "</div>\n";
}

// Losses by unit type: for each kind and side, a bar of the units it began
// with and over it a bar of those lost, in units, with the count after it.
void losses_chart(std::ostringstream &o, const battle_figures &f)
{
    // Counted from the units themselves. A type that belongs to no kind, or a side outside the
    // table, is passed over, as it has no row here.
    int began[SIDES][KINDS] = {};
    for (const unit_figures &u : f.units)
        if (kind_of(u.type) >= 0 && u.side >= 0 && u.side < SIDES)
            began[u.side][kind_of(u.type)]++;
    // One scale for all bars, so that they can be compared across kinds and sides. It starts at 1
    // because the widths are divided by it, even when no unit was counted.
    int most = 1;
    for (auto &side : began)
        for (int n : side)
            most = std::max(most, n);
    o << "<div id=\"losses-chart\" class=\"chart bars\" data-range=\"" << most
      << "\" role=\"img\" aria-label=\"Units lost by type, of those each side began with\">\n";
    for (int k = 0; k < KINDS; k++) {
        o << "<div class=\"kind\">" << kind_plural(k) << "</div>\n<div class=\"pair\">\n";
        for (int side : {vorn::PLAYER, vorn::COMPUTER}) {
            int lost = f.losses(side, k);
            // The drawing is as wide as the largest count, so widths are plain units. The lost bar
            // is drawn second, over the bar of those begun with. With a largest count of 20, a
            // side that lost 4 of 10 has bars reaching 20% and 50%, and its "4 of 10" stands just
            // past the 50%. Taking the longer of the two keeps the text clear of both.
            o << "<div class=\"bar\"><svg viewBox=\"0 0 " << most << " 1\" preserveAspectRatio=\"none\" "
              << "aria-hidden=\"true\"><rect class=\"started " << side_name(side) << "\" x=\"0\" y=\"0\" width=\""
              << began[side][k] << "\" height=\"1\"/><rect class=\"lost " << side_name(side) << "\" data-side=\""
              << side_name(side) << "\" data-kind=\"" << kind_name(k) << "\" x=\"0\" y=\"0\" width=\"" << lost
              << "\" height=\"1\"/></svg><span class=\"count " << side_name(side) << "\" style=\"left:calc("
              << percent(static_cast<double>(std::max(began[side][k], lost)) / most) << " + 0.5em)\">" << lost << " of "
              << began[side][k] << "</span></div>\n";
        }
        o << "</div>\n";
    }
    o << "</div>\n";
}

// The player's actions a minute, a bar for each window of the battle.
void actions_chart(std::ostringstream &o, const battle_figures &f)
{
    std::vector<int> rates = f.actions_a_minute();
    const int W = 720, H = 160;
    long span = std::max(1L, f.ended_at);
    // A floor of 10 gives a battle with few or no actions a readable axis, and keeps the divisions
    // by `top` from meeting 0.
    long top = 10;
    for (int r : rates)
        top = std::max(top, static_cast<long>(r));
    long ystep = axis_step(top, 5, {5, 10, 20, 25, 50, 100, 200, 250, 500});
    // Rounded up to a whole step, so that the highest mark is the top of the plot: a best rate of
    // 37 has a step of 10 and a top of 40.
    top = (top + ystep - 1) / ystep * ystep;
    open_chart(o, "actions-chart", "Your actions a minute", W, H, std::to_string(span) + " " + std::to_string(top));
    std::vector<long> marks;
    for (long n = 0; n <= top; n += ystep)
        marks.push_back(n);
    // The empty name still writes its cell, and the chart's own label says what is counted.
    count_axis(o, marks, top, "");
    open_plot(o, W, H, marks, top);
    open_data(o, W, H, span, top);
    for (size_t w = 0; w < rates.size(); w++) {
        // Bars lie on the time axis in passes, window after window. The last window is cut off
        // where the battle ends, so its bar is narrower, while its height is still a rate a
        // minute. y="0" is the bottom here, since open_data turned the axis over.
        long from = static_cast<long>(w) * ACTION_WINDOW;
        long length = std::min(ACTION_WINDOW, f.ended_at - from);
        o << "<rect class=\"actions\" data-window=\"" << w << "\" x=\"" << from << "\" y=\"0\" width=\"" << length
          << "\" height=\"" << rates[w] << "\"/>\n";
    }
    // The group is closed first because the axis is given in the plot's own units, not in passes
    // and actions; drawn last, it covers the feet of the bars.
    o << "</g>\n<line class=\"axis\" x1=\"0\" y1=\"" << H << "\" x2=\"" << W << "\" y2=\"" << H << "\"/>\n</svg>\n";
    time_axis(o, span, time_step(span),
              "time (m:ss); a bar for every " + std::to_string(ACTION_WINDOW / PASSES_A_SECOND) + " seconds");
    o << "</div>\n";
}

// ---- The world's picture as PNG ----------------------------------------------

bool world_png(const battle_world &w, std::string &out)
{
    // The pixels are palette indices, and w.colours is the palette they point into. The row
    // function hands out pointers into this vector, so it has to stay alive and unchanged until
    // png_bytes returns.
    std::vector<unsigned char> pixels = world_pixels(w);
    // The reason for a failure is dropped: falls_map only needs to know that there is no picture.
    std::string why;
    png_picture p{
        WORLD_PIXELS,     WORLD_PIXELS, png_pixels::indexed,
        w.colours.data(), false,        [&](int y) { return pixels.data() + static_cast<size_t>(y) * WORLD_PIXELS; }};
    return png_bytes(p, out, why);
}

std::string base64(const std::string &bytes)
{
    // Base64 makes 4 characters of 3 bytes, and the encoder adds line breaks, so twice the size
    // and 16 more leaves room: 300 bytes become 400 characters and a few breaks in a buffer of
    // 616.
    std::string out(bytes.size() * 2 + 16, '\0');
    base64_encodestate state;
    base64_init_encodestate(&state);
    int n = base64_encode_block(bytes.data(), static_cast<int>(bytes.size()), &out[0], &state);
    // The state carries the one or two bytes left over from the last group of three. The block's
    // end writes them with their padding, and so must go right behind the n characters already
    // there.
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
    // The drawing's units are the world's pixels, so a fall on square x, y is centred at x * SQ +
    // SQ / 2: with squares of 20, square 3,7 gives 70, 150. The browser scales the whole to 800
    // pixels or less.
    const int SQ = vorn::format::BITMAP_SIDE;
    o << "<svg id=\"falls-map\" class=\"map\" viewBox=\"0 0 " << WORLD_PIXELS << " " << WORLD_PIXELS
      << "\" width=\"800\" height=\"800\" role=\"img\" aria-label=\"Where units fell, over the world\">\n"
      << "<defs><radialGradient id=\"heat\"><stop offset=\"0\" stop-color=\"#ffe040\" stop-opacity=\"0.6\"/>"
      << "<stop offset=\"0.45\" stop-color=\"#ff6010\" stop-opacity=\"0.35\"/>"
      << "<stop offset=\"1\" stop-color=\"#ff0000\" stop-opacity=\"0\"/></radialGradient></defs>\n";
    std::string png;
    // Without a world, or when the PNG cannot be made, the image is left out and the falls are
    // drawn on the bare page.
    if (!w.empty() && world_png(w, png))
        o << "<image x=\"0\" y=\"0\" width=\"" << WORLD_PIXELS << "\" height=\"" << WORLD_PIXELS
          << "\" style=\"image-rendering: pixelated\" href=\"data:image/png;base64," << base64(png) << "\"/>\n";
    // All the glows come before the first mark, so that one fall's glow cannot dim another's mark.
    // They are half transparent and add up, which makes places where many fell stand out.
    o << "<g class=\"heat\">\n";
    for (const fall_figures &fall : f.falls)
        o << "<circle cx=\"" << fall.x * SQ + SQ / 2 << "\" cy=\"" << fall.y * SQ + SQ / 2
          << "\" r=\"90\" fill=\"url(#heat)\"/>\n";
    o << "</g>\n<g class=\"falls\">\n";
    for (const fall_figures &fall : f.falls) {
        // The circle's title is what a browser shows when the pointer rests on the mark.
        o << "<circle class=\"fall " << side_name(fall.side) << "\" data-unit=\"" << fall.unit << "\" cx=\""
          << fall.x * SQ + SQ / 2 << "\" cy=\"" << fall.y * SQ + SQ / 2 << "\" r=\"10\"><title>"
          << unit_called(f, fall.unit, true) << " fell on " << fall.x << "," << fall.y << " at " << clock(fall.pass);
        // Below 0 there is no unit to name as the one who felled it, and the sentence ends with
        // the time.
        if (fall.by >= 0)
            o << ", felled by " << unit_called(f, fall.by, true);
        o << "</title></circle>\n";
    }
    o << "</g>\n</svg>\n";
}

// The battle the report is of: a row for the seed, the map, the program and
// each data file, with its SHA-256.
void battle_table(std::ostringstream &o, const report_source &s)
{
    // Every cell passes through esc here, so rows can be given names and titles as they come;
    // `field` is written as it is and has to be a plain word.
    auto row = [&](const char *field, const std::string &name, const std::string &value, const std::string &hash) {
        o << "<tr data-field=\"" << field << "\"><th class=\"text\">" << esc(name) << "</th><td class=\"text\">"
          << esc(value) << "</td><td class=\"text\"><code>" << esc(hash) << "</code></td></tr>\n";
    };
    o << "<div class=\"scroll\"><table id=\"battle-table\">\n<tbody>\n";
    // These rows belong to a battle of the campaign, which is known by its name not being empty.
    if (!s.battle.empty()) {
        row("battle", "Battle", (s.title.empty() ? s.battle : s.title + " (" + s.battle + ")"), "");
        row("variant", "Variant", std::to_string(s.variant), "");
        row("level", "Level", s.level, "");
        // Above 0 the objective was met, below 0 lost; at 0 nothing was decided and there is no
        // row.
        if (s.judged)
            row("objective", "Objective", std::string(s.judged > 0 ? "met: " : "lost: ") + s.objective, "");
        if (s.practice)
            row("practice", "A practice", "the computer was held with I", "");
    }
    row("seed", "Seed", s.seed >= 0 ? std::to_string(s.seed) : "not known", "");
    row("map", "Map", s.map_name.empty() ? "not known" : s.map_name, s.map_hash);
    row("program", "Program", s.program.empty() ? "not known" : s.program, "");
    // An empty hash means that the file could not be read. The JSON gives null for it.
    for (const auto &d : s.data)
        row("data", "Data file", d.first, d.second.empty() ? "unreadable" : d.second);
    o << "</tbody>\n</table></div>\n";
}

void units_table(std::ostringstream &o, const battle_figures &f)
{
    o << "<div class=\"scroll\"><table id=\"units-table\">\n<thead><tr><th>Unit</th><th class=\"text\">Type</th><th "
         "class=\"text\">Side</th><th>Began on</th><th>Lived</th><th>Fell at pass</th><th>Felled "
         "by</th><th>Blows</th><th>Shots</th><th>Kills</th></tr></thead>\n<tbody>\n";
    for (const unit_figures &u : f.units) {
        // A unit still standing at the end has no pass of its fall: it lived "to the end" and its
        // cell for the pass stays empty. The row's class carries the side and the fall, for the
        // colours and for tools.
        bool fell = u.died_at >= 0;
        o << "<tr class=\"" << side_name(u.side) << (fell ? " fell" : "") << "\" data-id=\"" << u.id
          << "\"><td class=\"text\">" << unit_called(f, u.id) << "</td><td class=\"text\">"
          << kind_name(kind_of(u.type)) << "</td><td class=\"text side\">" << side_name(u.side) << "</td><td>" << u.x
          << "," << u.y << "</td><td>" << (fell ? clock(u.died_at) : "to the end") << "</td><td>"
          << (fell ? std::to_string(u.died_at) : "") << "</td><td class=\"text\">"
          << (u.killed_by >= 0 ? unit_called(f, u.killed_by, true) : "") << "</td><td>" << u.blows << "</td><td>"
          << u.shots << "</td><td>" << u.kills << "</td></tr>\n";
    }
    o << "</tbody>\n</table></div>\n";
}

}

// ---- The JSON ------------------------------------------------------------------

std::string unit_called(const battle_figures &f, int id, bool with_side)
{
    // A unit is called by its kind and the square it began on, so its name stays the same wherever
    // it walked, as in "your ... of 3,7". An id that is not among the units gives an empty text.
    for (const unit_figures &u : f.units)
        if (u.id == id)
            return std::string(with_side ? (u.side == vorn::PLAYER ? "your " : "the computer's ") : "") +
                   kind_name(kind_of(u.type)) + " of " + std::to_string(u.x) + "," + std::to_string(u.y);
    return "";
}

json battle_json(const report_source &s)
{
    // Text that is not known is null in the JSON, where the page writes "not known" or
    // "unreadable".
    auto text_or_null = [](const std::string &t) { return t.empty() ? json(nullptr) : json(t); };
    // Made an object at once, so that a source without data files gives {} and not null.
    json data = json::object();
    for (const auto &d : s.data)
        data[d.first] = text_or_null(d.second);
    json map = s.map_name.empty() ? json(nullptr) : json{{"name", s.map_name}, {"sha256", text_or_null(s.map_hash)}};
    json b = {{"played", s.what},
              {"seed", s.seed >= 0 ? json(s.seed) : json(nullptr)},
              {"map", map},
              {"program", text_or_null(s.program)},
              {"data", data}};
    // A battle of the campaign: which, its variant and level, the
    // objective that ended it and whether it was a practice.
    if (!s.battle.empty()) {
        // Both keys are there only for a battle of the campaign. A reader can tell an undecided
        // objective, which is null, from a battle that had none, where the key is missing.
        b["campaign"] = {{"name", s.battle},
                         {"title", text_or_null(s.title)},
                         {"variant", s.variant},
                         {"level", s.level},
                         {"practice", s.practice}};
        b["objective"] =
            s.judged ? json{{"words", s.objective}, {"result", s.judged > 0 ? "met" : "lost"}} : json(nullptr);
    }
    return b;
}

std::string report_json(const battle_figures &f, const report_source &source)
{
    // The ordered kind of JSON keeps keys as they are put in, so the order of these statements is
    // the order in the file.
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
        // One key for each kind, those with no losses included, so that every report has the same
        // keys here.
        for (int k = 0; k < KINDS; k++)
            losses[kind_name(k)] = f.losses(side, k);
        one["losses"] = losses;
        // The sides' sums are made from the units' own figures and so agree with the "units" list
        // below.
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
    // Set up as an array, like the other lists here, so that a battle without falls gives [] and
    // not null.
    json falls = json::array();
    for (const fall_figures &fall : f.falls)
        falls.push_back({{"pass", fall.pass},
                         {"unit", fall.unit},
                         {"name", unit_called(f, fall.unit, true)},
                         {"side", side_name(fall.side)},
                         {"type", fall.type},
                         {"x", fall.x},
                         {"y", fall.y},
                         {"by", fall.by >= 0 ? json(fall.by) : json(nullptr)},
                         {"by_name", fall.by >= 0 ? json(unit_called(f, fall.by, true)) : json(nullptr)}});
    j["falls"] = falls;
    json actions;
    int counted[3] = {};
    json at = json::array();
    for (const action_figures &a : f.actions) {
        // Places 0, 1 and 2 are selections, move orders and attack orders, and are read back in
        // that order below.
        counted[a.kind == happening::selection ? 0 : a.kind == happening::move_order ? 1 : 2]++;
        at.push_back({{"pass", a.pass}, {"kind", action_name(a.kind)}});
    }
    actions["selections"] = counted[0];
    actions["move_orders"] = counted[1];
    actions["attack_orders"] = counted[2];
    actions["window"] = ACTION_WINDOW;
    std::vector<int> rates = f.actions_a_minute();
    // One count for each window of the rates, so that "counts" and "a_minute" can be read side by
    // side.
    std::vector<int> counts(rates.size(), 0);
    for (const action_figures &a : f.actions)
        if (a.pass >= 1 && a.pass <= f.ended_at)
            counts[static_cast<size_t>((a.pass - 1) / ACTION_WINDOW)]++;
    // Windows begin at pass 1, hence the 1 taken off above: pass ACTION_WINDOW still belongs to
    // window 0 and the next pass to window 1. An action outside the battle's passes is in no
    // window, though the totals and "at" hold it.
    actions["counts"] = counts;
    actions["a_minute"] = rates;
    actions["average_a_minute"] = f.average_actions_a_minute();
    actions["at"] = at;
    j["actions"] = actions;
    j["alerts"] = f.alerts;
    json units = json::array();
    for (const unit_figures &u : f.units)
        units.push_back({{"id", u.id},
                         {"name", unit_called(f, u.id)},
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
    // Indented by one space a level. The library's dump throws on text that is not UTF-8, so the
    // names in the source have to be.
    return j.dump(1) + "\n";
}

// ---- The page --------------------------------------------------------------------

std::string report_html(const battle_figures &f, const battle_world &w, const report_source &source)
{
    std::ostringstream o;
    std::string title = heading(f);
    // The heading's class. Victory and defeat have colours in STYLE; "stopped" has none and keeps
    // the page's own.
    const char *mood = f.winner > 0 ? "victory" : f.winner < 0 ? "defeat" : "stopped";
    o << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>vorn: " << esc(title) << "</title>\n<style>" << STYLE << "</style>\n</head>\n<body>\n"
      << "<h1 class=\"" << mood << "\">" << esc(title) << "</h1>\n";
    if (!source.what.empty())
        o << "<p class=\"source\">" << esc(source.what) << ", " << f.ended_at << " passes</p>\n";

    // The time of the last fall is added only for a side that has one, that is, where last_fell is
    // not below 0.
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
    // The average is given only where there were actions to count.
    if (f.actions.empty())
        o << "none";
    else
        o << f.actions.size() << ", " << f.average_actions_a_minute() << " a minute";
    o << "</dd>\n<dt>Alerts</dt><dd>" << f.alerts << "</dd>\n</dl>\n";

    // Each section has an id and is opened and closed here; the functions called in between write
    // just its content.
    o << "<section id=\"alive\">\n<h2>Units standing</h2>\n";
    alive_chart(o, f);
    o << "</section>\n<section id=\"losses\">\n<h2>Losses by unit type</h2>\n"
      << LEGEND << "<p class=\"legend\">Units lost, of those each side began with.</p>\n";
    losses_chart(o, f);
    o << "</section>\n<section id=\"actions\">\n<h2>Your actions a minute</h2>\n";
    actions_chart(o, f);
    o << "<p class=\"legend\">Selections and orders: every press that changed the selection, and every move or "
         "attack order given.</p>\n</section>\n";
    // The legend of the two colours is repeated, since this section can be far down the page from
    // the losses.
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
    // The name has to be longer than the suffix, so a file called just ".html" is no report. The
    // tail is put in lower case first, so "Battle.HTML" counts as a page; the suffixes given must
    // be in lower case themselves.
    auto ends = [&](const char *suffix) {
        size_t n = std::strlen(suffix);
        if (path.size() <= n)
            return false;
        std::string tail = path.substr(path.size() - n);
        // std::tolower is not defined for a negative char, so each is taken as unsigned, which
        // matters for names with letters beyond ASCII.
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
    // The name is judged before anything is built, so a wrong ending costs no work and touches no
    // file.
    report_kind kind = report_kind_of(path);
    if (kind == report_kind::none) {
        problem = path + ": a report is FILE.html or FILE.json";
        return false;
    }
    // The text is complete before write_whole_file is called. The world's picture goes into the
    // page alone; the JSON does without it.
    file_written written =
        write_whole_file(path, kind == report_kind::html ? report_html(f, w, source) : report_json(f, source));
    if (!written)
        problem = path + ": " + written.why;
    return written.ok;
}

std::string report_beside(const std::string &replay_file)
{
    // The ending put on here is the one by which write_report chooses the page.
    return without_suffix(replay_file, REPLAY_SUFFIX) + ".html";
}

}
