/*
 * Turns the command line into a `lab_options` and holds the words of the help. The table ties each
 * option to a member of `lab_options` or to one of the `take_` functions, which read lists and
 * squares; main also prints the help from the same table, so an option is described where it is
 * defined. `parse_lab_options` runs the table over the arguments, then checks what no option can
 * tell by itself, such as a map given along with a battle. What depends on the battle or its
 * ground is left to main, which has them loaded.
 */
#include "tools/lab/options.h"

#include "session/campaign/ladder.h"
#include "session/store/settings.h"

#include <algorithm>
#include <sstream>

namespace lab {

const session::program_words &lab_words()
{
    // Built at the first call and kept for the whole run, so the reference handed out stays good
    // for every caller.
    static const session::program_words words = {
        "vorn-lab",
        "usage: vorn-lab [--data DIR] [--seeds LIST] [--plans N] [--jobs N] [--out DIR] "
        "[--families LIST] [--hold X,Y]... [--limit PASSES] [--every-script] [--late N] [--off N] "
        "[--robust] [--spread N] "
        "(MAP | --battle NAME [--level LIST] [--variant LIST])\n",
        "Plays families of plans through the battle of the map file MAP (or the battle NAME of\n"
        "the campaign, at its levels and variants, its objectives judged) headless, each plan\n"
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
        "  rush       gathers nowhere: heads for the enemy nearest the army at once (A on\n"
        "             the ground), again now and then\n"
        "Each plan draws its rally square, timing, grouping and pace from its family, its\n"
        "number and its seed: the same options give the same figures, on one core or many.\n",
        "The table goes to standard output, the progress to standard error. Ctrl+C stops:\n"
        "the battles under way finish, and the figures of what was played are told and\n"
        "written. Exit status: 0, 1 when the battle cannot be played or a file cannot be\n"
        "written, 2 for a bad argument, 130 when stopped by Ctrl+C.\n",
    };
    return words;
}

namespace {

// The parts of `s` between the separators. Empty text gives no part at all, which is why the
// callers check for an empty list; "1,,2" gives an empty part in the middle, while the comma at
// the end of "1,2," adds none.
std::vector<std::string> split(const std::string &s, char by)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by))
        out.push_back(part);
    return out;
}

// Reads "1,2,7-9" as 1, 2, 7, 8, 9, in the order given and with repeats kept. The seeds gather in
// a list of their own, so `o.seeds` changes only once the whole text is accepted.
bool take_seeds(lab_options &o, const std::string &text, std::string &needs)
{
    // Set before any return, so that a refusal at any point below has its words ready; the other
    // `take_` functions do the same.
    needs = "seeds and ranges such as 1,2,7-9";
    std::vector<unsigned int> seeds;
    std::string unused;
    for (const std::string &part : split(text, ',')) {
        // The part is cut at its first dash. The second number is read with the first as its
        // lowest value, so 9-7 is refused; and the width is checked before the loop below fills
        // the list: 1-100000 passes (a difference of 99999), 0-100000 does not.
        size_t dash = part.find('-');
        long long a = 0, b = 0;
        if (dash == std::string::npos) {
            if (!session::take_number(part, 0, 4294967295LL, a, unused))
                return false;
            b = a;
        } else if (!session::take_number(part.substr(0, dash), 0, 4294967295LL, a, unused) ||
                   !session::take_number(part.substr(dash + 1), a, 4294967295LL, b, unused) || b - a >= 100000) {
            return false;
        }
        // Counted in `long long`: a 32-bit unsigned counter would wrap to 0 after 4294967295 and
        // never get past a `b` of that value.
        for (long long s = a; s <= b; s++)
            seeds.push_back(static_cast<unsigned int>(s));
    }
    // The limit holds for all the parts together, as several ranges may each pass alone. The list
    // must not be empty either: main picks a plan's seed with a remainder by its size.
    if (seeds.empty() || seeds.size() > 100000)
        return false;
    o.seeds = seeds;
    return true;
}

bool take_families(lab_options &o, const std::string &text, std::string &needs)
{
    needs = "families among idle, hold, attack, forward, formation, pullback, rush";
    std::vector<family> chosen;
    for (const std::string &name : split(text, ',')) {
        family f;
        if (!family_from_name(name, f))
            return false;
        chosen.push_back(f);
    }
    if (chosen.empty())
        return false;
    o.families = chosen;
    return true;
}

// Levels are kept as numbers, 0 easy, 1 normal, 2 hard, in the order given, which is the order
// they are played in. The default is cleared first, so a refused text leaves the list partly
// filled.
bool take_levels(lab_options &o, const std::string &text, std::string &needs)
{
    needs = "levels among easy, normal and hard, or all";
    o.levels.clear();
    if (text == "all") {
        o.levels = {0, 1, 2};
        return true;
    }
    for (const std::string &name : split(text, ',')) {
        int level = session::level_of(name);
        // A level given twice is refused: main makes a stage for each entry, and names heat maps
        // by level and variant, so two would share a file name.
        if (level < 0 || std::count(o.levels.begin(), o.levels.end(), level))
            return false;
        o.levels.push_back(level);
    }
    return !o.levels.empty();
}

// Variants are typed from 1 and kept from 0: "1,3" becomes {0, 2}. An empty list stands for all of
// them, and `battle_stages` fills it in. The 99 is only an outer bound; the battle's own count is
// checked there too.
bool take_variants(lab_options &o, const std::string &text, std::string &needs)
{
    needs = "variants such as 1,3 (from 1), or all";
    o.variants.clear();
    if (text == "all")
        return true;
    std::string unused;
    for (const std::string &part : split(text, ',')) {
        long long v = 0;
        if (!session::take_number(part, 1, 99, v, unused) ||
            std::count(o.variants.begin(), o.variants.end(), static_cast<int>(v - 1)))
            return false;
        o.variants.push_back(static_cast<int>(v - 1));
    }
    return !o.variants.empty();
}

// Adds a square to those already held, so the option can be repeated. Only the range is checked
// here; main checks that the army can stand on the square in every stage.
bool take_hold(lab_options &o, const std::string &text, std::string &needs)
{
    needs = "a square X,Y, each 0 to 99";
    std::vector<std::string> xy = split(text, ',');
    long long x = 0, y = 0;
    std::string unused;
    if (xy.size() != 2 || !session::take_number(xy[0], 0, 99, x, unused) ||
        !session::take_number(xy[1], 0, 99, y, unused))
        return false;
    o.held.push_back({static_cast<int>(x), static_cast<int>(y)});
    return true;
}

}

const std::vector<session::option<lab_options>> &lab_table()
{
    using O = lab_options;
    using namespace session;
    // The defaults told in these texts are words only: the values come from `lab_options` itself,
    // so a change is needed in both. `--jobs` starts at 1 because main takes 0 as one job for each
    // processor.
    static const std::vector<option<O>> table = {
        word<O>("--data", "DIR", &O::data_dir, "the data folder (default: as vorn-sim finds it)"),
        custom<O>("--seeds", "LIST",
                  "the game's seeds, such as 1,2,7-9; plan N of a family plays\n"
                  "the Nth, round and round (default: 1)",
                  take_seeds),
        number<O>("--plans", "N", &O::plans, 1, 100000, "plans of each family (default: 200)"),
        number<O>("--jobs", "N", &O::jobs, 1, 1024,
                  "battles played at once, each in a process of its own\n"
                  "(default: one for each processor it may run on)"),
        word<O>("--battle", "NAME", &O::battle,
                "play the battle NAME of the campaign (battles/NAME.toml of the data\n"
                "folder or of $XDG_DATA_HOME/vorn) instead of a map: a plan wins when\n"
                "its objectives do; the figures of each level and variant, and\n"
                "whether each level falls in its band"),
        custom<O>("--level", "LIST", "with --battle: the levels to play, such as easy,hard, or all (default: normal)",
                  take_levels),
        custom<O>("--variant", "LIST",
                  "with --battle: the variants to play, such as 1,3, or all (the default);\n"
                  "plan N of a family plays the Nth, round and round",
                  take_variants),
        word<O>("--out", "DIR", &O::out_dir,
                "also write DIR/report.json, DIR/heat.png (how often gathering\n"
                "on each square won, over the map's picture, with where the armies\n"
                "start and a legend), DIR/plans/FAMILY.txt (a won plan of each\n"
                "family, as vorn-sim's input script) and DIR/plans/FAMILY.vreplay\n"
                "(the same as a replay, for vorn --replay and the viewer)"),
        custom<O>("--families", "LIST", "the families to play, such as idle,attack (default: all)", take_families),
        custom<O>("--hold", "X,Y", "a square for the forward family to hold (may be given again)", take_hold),
        number<O>("--limit", "PASSES", &O::limit, 1, 10000000,
                  "give a battle up as not over after this pass (default: 36000,\n"
                  "ten minutes)"),
        flag<O>("--every-script", &O::every_script, "with --out: write every plan played as DIR/plans/FAMILY-N.txt"),
        number<O>("--late", "N", &O::late, 0, 3600, "every input of every plan N passes later (default: 0)"),
        number<O>("--off", "N", &O::off, 0, 99,
                  "every square a plan gathers on moved N squares, towards the eight\n"
                  "neighbours in turn by the plan's number (default: 0)"),
        flag<O>("--robust", &O::robust,
                "play every plan that won again with every input 10 passes late,\n"
                "and again with its squares one square off, and tell how many still win"),
        number<O>("--spread", "N", &O::spread, 0, 100000,
                  "play the first N plans of each family again on each of seeds 1 to 10,\n"
                  "and tell how many come to more than one end (default: 0)"),
        help_option<O>(&O::help),
    };
    return table;
}

bool parse_lab_options(int argc, const char *const *argv, lab_options &o, std::string &problem)
{
    // Starts from the defaults whatever the caller passed in; `--hold` adds to its list, so old
    // squares would otherwise remain.
    o = lab_options{};
    std::vector<std::string> operands;
    if (!session::read_options(lab_table(), argc, argv, o, operands, problem, 1))
        return false;
    // Help is answered before the checks below, so `--help` needs no map or battle.
    if (o.help)
        return true;
    // Equal means both are missing or both given, and `o.battle` tells which: empty, there is
    // neither; otherwise there are two.
    if (operands.empty() == o.battle.empty()) {
        problem = o.battle.empty() ? "no map named (or --battle NAME)" : "a map and --battle NAME: give one";
        return false;
    }
    if (!o.battle.empty() && !session::battle_name_ok(o.battle)) {
        problem = "no battle named " + o.battle + " (a battle's name has letters, digits, - and _ alone)";
        return false;
    }
    // Judged by the values: {1}, normal, is the default level and no variants the default list. A
    // new default level has to be put here as well.
    if (o.battle.empty() && (o.levels != std::vector<int>{1} || !o.variants.empty())) {
        problem = "--level and --variant go with --battle NAME";
        return false;
    }
    // With `--battle` there is no operand, and `map_file` stays empty until main gives it the
    // battle's file.
    if (!operands.empty())
        o.map_file = operands[0];
    return true;
}

}
