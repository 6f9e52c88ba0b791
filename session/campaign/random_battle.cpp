/*
 * Makes a playable campaign entry from a random battle's code by writing the battle out as TOML
 * text and parsing that text again. random_battle drives it: the map is made first, because both
 * the text and the entry's path come from that result. The caller's entry is filled only once
 * every step has succeeded.
 */
#include "session/campaign/random_battle.h"

#include "session/skirmish/code.h"
#include "session/skirmish/map_file.h"
#include "session/store/settings.h"
#include "session/store/toml_text.h"

#include <algorithm>
#include <sstream>

namespace session {

// Indexed by level number without a range check, so there must be a row for each level that
// levels() walks.
const win_band RANDOM_BANDS[3] = {{60, 100}, {35, 70}, {15, 45}};

namespace {

std::string quoted(const std::string &s)
{
    std::ostringstream o;
    o << toml::value<std::string>(s);
    return o.str();
}

std::string band(int level)
{
    return "band = [" + std::to_string(RANDOM_BANDS[level].low) + ", " + std::to_string(RANDOM_BANDS[level].high) +
           "]\n";
}

// The levels, each with its band: the map's armies are as many, and each
// level adds the computer's units it has beyond them.
std::string levels(const skirmish_battle &b)
{
    std::string t;
    for (int level = 0; level < LEVELS; level++) {
        t += std::string("\n[level.") + level_key(level) + "]\n";
        // Only the difference is written: 12 units at this level against 10 enemy_units gives
        // computer = 2, and an equal count gives no line.
        if (int more = b.computer_units[level] - b.enemy_units)
            t += "computer = " + std::to_string(more) + "\n";
        t += band(level);
    }
    return t;
}

std::string objective(const skirmish_objective &o)
{
    // Keeps a corner within 0 to 99: x 3 with radius 5 starts the area at 0, not -2.
    auto clamp = [](int v) { return std::to_string(std::min(std::max(v, 0), 99)); };
    // Whole seconds at 60 passes each; 1830 passes become 30.
    std::string seconds = "seconds = " + std::to_string(o.passes / 60) + "\n";
    switch (o.kind) {
    case objective_kind::wipe_out: return "";
    case objective_kind::hold:
        return "\n[[objective]]\nkind = \"hold\"\narea = [" + clamp(o.x - o.radius) + ", " + clamp(o.y - o.radius) +
               ", " + clamp(o.x + o.radius) + ", " + clamp(o.y + o.radius) + "]\n" + seconds +
               "name = " + quoted("the ground around " + std::to_string(o.x) + "," + std::to_string(o.y)) + "\n";
    case objective_kind::survive: return "\n[[objective]]\nkind = \"survive\"\n" + seconds;
    }
    return "";
}

}

std::string random_battle_text(const skirmish_battle &b)
{
    std::string t = "# The random battle " + skirmish_code(b.choices) + ": vorn-mod generate " +
                    skirmish_code(b.choices) + " OUTDIR makes it again.\n";
    // These keys must precede levels(), since TOML counts any key after a table header as that
    // table's.
    t += "name = " + quoted(b.name) + "\nbrief = " + quoted(b.brief) + "\nview_on_army = true\n";
    t += levels(b);
    for (const skirmish_objective &o : b.objectives)
        t += objective(o);
    return t;
}

bool random_battle(const std::string &code, const std::string &data_dir, battle_entry &out, std::string &why)
{
    random_map made;
    if (!write_random_map(code, data_dir, made, why))
        return false;
    std::string id = skirmish_code(made.battle.choices), label = "the random battle " + id;
    battle_entry e{made.path, made.battle.name, made.battle.brief, id, false, label};
    if (!battle_from_text(id, label, random_battle_text(made.battle), e.def, why))
        return false;
    // The text names no map, so the path is set after parsing.
    e.def.map = made.path;
    e.random = id;
    out = std::move(e);
    return true;
}

}
