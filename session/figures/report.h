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
// "blows_taken"; and "battle", the battle it is of (report_source below):
// "played", "seed" (or null), "map" ("name", "sha256"; or null), "program"
// (or null) and "data", each data file's SHA-256 by its name.
#pragma once

#include "session/figures/stats.h"

#include <string>
#include <utility>
#include <vector>

namespace session {

// The battle a report is of, named so that it can be told from any other
// and played again, as a replay names it: how it was played ("replay NAME",
// "seed 7, input s.script"), its seed (-1: not known), the map played (its
// name in the data folder, "vornmap.map" for the folder's own, and its
// SHA-256), the program that played it and the data files' SHA-256 (the
// game's own name for each, and its SHA-256). Empty where not known.
struct report_source {
    std::string what;
    long long seed = -1;
    std::string map_name, map_hash;
    std::string program;
    std::vector<std::pair<std::string, std::string>> data;
    // A battle of the campaign: its name (and its title, where known), its
    // variant (from 1) and level; the objective that ended it, with 1 met,
    // -1 lost (0: none); whether it was a practice.
    std::string battle, title, level;
    int variant = 0;
    std::string objective;
    int judged = 0;
    bool practice = false;
};

// A unit of the battle by its type and the square it began on: "swordsman
// of 12,3"; with its side, "your swordsman of 12,3", "the computer's archer
// of 80,40". "" for an id that is none of the battle's.
std::string unit_called(const battle_figures &f, int id, bool with_side = false);

std::string report_json(const battle_figures &f, const report_source &source);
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
