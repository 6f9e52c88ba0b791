// A battle's report, written after it from its figures (session/figures/stats.h):
// one HTML page that opens offline in any browser, with the charts drawn as
// SVG and the world's picture in it, or the same figures as JSON for other
// tools.
//
// The JSON holds: "winner" ("player", "computer", or "none" when the run
// stopped first), "ending" ("wiped out", "esc", "window closed", "none"),
// "ended_at" (the last pass), "passes_a_second", "first_blow" (a pass or
// null), "sides" with "player" and "computer", each with "start", "left",
// "last_fell" (the pass its last unit fell, or null), "losses" (by kind) and
// "blows", "shots", "kills"; "alive" (the units standing after the first
// frame and after each pass that changed them: "pass", "player",
// "computer"); "falls" ("pass", "unit", "side", "type", "x", "y", "by");
// "actions" ("selections", "move_orders", "attack_orders", "window" in
// passes, "counts" and "a_minute" by window, "average_a_minute", and "at":
// each "pass" and "kind"); and "units", one a unit: "id" (as the trace
// names it), "type", "kind", "side", "x", "y" (where it began), "died_at"
// (a pass or null), "killed_by" (an id or null), "blows", "shots", "kills",
// "blows_taken".
#pragma once

#include "session/figures/stats.h"

#include <string>

namespace session {

// What the battle was, for the page's heading ("replay NAME", "seed 7").
struct report_source {
    std::string what;
};
// "replay NAME", the file's name without its folder.
report_source replay_source(const std::string &replay_file);

std::string report_json(const battle_figures &f);
std::string report_html(const battle_figures &f, const battle_world &w, const report_source &source);

// Which report a file name asks for, by its ending: .html (or .htm) or
// .json; `none` for another.
enum class report_kind { none, html, json };
report_kind report_kind_of(const std::string &path);

// Writes the report the file name asks for: into a new file beside it,
// made for this alone, then put in its place, so that a failure leaves no
// part of a report. False, with why in `problem` ("FILE: reason"), when it
// could not be written.
bool write_report(const std::string &path, const battle_figures &f, const battle_world &w, const report_source &source,
                  std::string &problem);

// The report beside a replay: its name with .html for .vreplay.
std::string report_beside(const std::string &replay_file);

}
