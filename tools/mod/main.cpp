// vorn-mod: a battle's data as files that people can edit: the map as a
// Tiled project, the pictures as PNG sheets in the game palette; and back.
// Its options are one table; each command takes some of them.
#include "tools/mod/commands.h"

#include "session/base/option_table.h"
#include "session/base/say.h"
#include "session/skirmish/choice_options.h"
#include "session/skirmish/code.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The usage part also stands alone: usage() prints it after a wrong call. The options' own lines
// are not in these texts, for help() adds them from mod_table().
const session::program_words MOD = {
    "vorn-mod",
    "usage: vorn-mod export [--data DIR] [--map FILE] [--force] OUTDIR\n"
    "       vorn-mod import-map MAP OUT.map [--data DIR]\n"
    "       vorn-mod import-sets [--data DIR] EXPORTDIR OUTDIR\n"
    "       vorn-mod picture [--data DIR] [--map FILE] OUT.png\n"
    "       vorn-mod generate [--data DIR] [--force] CODE OUTDIR\n"
    "       vorn-mod generate [--data DIR] [--force] [--land KIND] [--size SIZE] [--mix MIX]\n"
    "                [--enemy WHERE] [--mirrored] [--objective GOAL] [--seed N] OUTDIR\n",
    "\n"
    "  export       writes the battle as a Tiled project into OUTDIR: battle.tmx\n"
    "               with the layers terrain, objects and units, their tilesets\n"
    "               (every tile named) and pictures, and in OUTDIR/sheets the\n"
    "               misc set, every unit type's frames and the palette; it\n"
    "               writes over an export already there only with --force\n"
    "  import-map   turns a map that Tiled saved (TMX or JSON) into the game's\n"
    "               map file, checked against the sets in DIR\n"
    "  import-sets  turns the tileset pictures and sheets of an export folder\n"
    "               into vorntil.dat, vornobj.dat, misc.dat and vornguys.dat;\n"
    "               with --data DIR, OUTDIR becomes a whole data folder that\n"
    "               plays: also the sheets' glorm.pal, and DIR's vornmap.map,\n"
    "               bkgrnd.pcx and battles/ copied (OUTDIR must not be DIR)\n"
    "  picture      draws the whole world, 2000 x 2000 pixels\n"
    "  generate     makes a random battle, the one its CODE names or a new one\n"
    "               of the choices (from the clock without --seed), and writes\n"
    "               its map as OUTDIR/battle.map, its file as battle.toml and\n"
    "               an export of the map beside, as export does; it prints\n"
    "               the battle's code, name and brief\n",
    "Exit status: 0 done (a line tells what was written), 1 refused (the reason on\n"
    "one line), 2 bad usage.\n",
};

// What the options fill in; parse() writes it and main hands its parts to the command. chosen()
// compares values, not the words typed, so the five values it names must match the ones
// skirmish_choices starts with; otherwise a bare CODE would be refused. A seed can be any number,
// so it needs its own flag, seeded.
struct arguments {
    bool help = false, force = false, mirrored = false, seeded = false;
    // An empty `map` means that no --map was given. main clears `data` for import-sets, where an
    // empty name has a meaning of its own.
    std::string data = ".", map;
    // The mirrored flag above is kept apart from these choices until choose() copies it in.
    session::skirmish_choices choices;
    // Whether any of the choices was given, which a code may not go with.
    bool chosen() const
    {
        return mirrored || seeded || choices.land != session::land_kind::field ||
               choices.size != session::army_size::small || choices.mix != session::army_mix::mixed ||
               choices.enemy != session::enemy_start::opposite ||
               choices.objective != session::objective_kind::wipe_out;
    }
};

// Every option of every command, built once at the first call. parse() picks a command's rows out
// of it and help() describes them all, so a new option needs a row here and its word in the
// commands that take it.
const std::vector<session::option<arguments>> &mod_table()
{
    using A = arguments;
    using namespace session;
    static const std::vector<option<A>> table = {
        word<A>("--data", "DIR", &A::data,
                "the data folder (default: the current folder; for\n"
                "import-sets, none)"),
        word<A>("--map", "FILE", &A::map, "the map file (default: DIR/vornmap.map)"),
        flag<A>("--force", &A::force, "write over the files of an export already in OUTDIR"),
        choice_option<A>(land_words(), "KIND", &skirmish_choices::land, &A::choices, "generate's land"),
        choice_option<A>(size_words(), "SIZE", &skirmish_choices::size, &A::choices,
                         "the armies, 10-15, 30-60 or 100-200 a side"),
        choice_option<A>(mix_words(), "MIX", &skirmish_choices::mix, &A::choices,
                         "half, three in four or a third swordsmen"),
        choice_option<A>(start_words(), "WHERE", &skirmish_choices::enemy, &A::choices,
                         "where the enemy starts (yours: north-west)"),
        flag<A>("--mirrored", &A::mirrored, "both halves of the land and both armies alike"),
        choice_option<A>(objective_words(), "GOAL", &skirmish_choices::objective, &A::choices, "what wins the battle"),
        seed_option<A>(&A::choices, &A::seeded, "the seed, 0 to 4294967295"),
        help_option<A>(&A::help),
    };
    return table;
}

// A command: how many file or folder names it takes and what they are, and
// its options.
struct command {
    const char *name;
    // The exact count of names, except that parse() also lets generate through with one.
    size_t names;
    const char *named;
    // Spelled as in mod_table(), since parse() looks them up there; a word that matches no row
    // adds nothing to what the command accepts.
    std::vector<const char *> options;
};

// A new command needs a row here, a branch in main and a line in written(). Without those two it
// would run as picture and be reported as one, because picture is the last case in both.
const command COMMANDS[] = {
    {"export", 1, "one folder, OUTDIR", {"--data", "--map", "--force"}},
    {"import-map", 2, "two files, MAP and OUT.map", {"--data"}},
    {"import-sets", 2, "two folders, EXPORTDIR and OUTDIR", {"--data"}},
    {"picture", 1, "one file, OUT.png", {"--data", "--map"}},
    {"generate",
     2,
     "a CODE and a folder, OUTDIR, or the folder alone",
     {"--data", "--force", "--land", "--size", "--mix", "--enemy", "--mirrored", "--objective", "--seed"}},
};

// What a command that succeeded wrote, for the line that says so.
std::string written(const std::string &name, const arguments &a, const std::vector<std::string> &names)
{
    // Indexing `names` here relies on parse() having checked their count.
    if (name == "export")
        return "the battle as a Tiled project in " + names[0] + " (battle.tmx, its tilesets and sheets/)";
    if (name == "import-map")
        return "the map " + names[1];
    // By now choose() has settled the choices, so the code printed includes a seed taken from the
    // clock and the same battle can be asked for again. The folder is the last name whether or not
    // a CODE stands before it.
    if (name == "generate")
        return "the battle " + session::skirmish_code(a.choices) + " in " + names.back() + " (" + mod::GENERATED_MAP +
               ", its file " + mod::GENERATED_FILE + ", and battle.tmx with its tilesets and sheets/)";
    // import-sets starts with an empty `data`, so a folder here means --data was given and a whole
    // data folder was made.
    if (name == "import-sets")
        return (a.data.empty() ? "the sets in " : "a data folder in ") + names[1];
    return "the world's picture " + names[0];
}

// Prints the reason, if there is one, then the usage lines, and gives the exit status for bad
// usage, so callers can return its result directly.
int usage(const std::string &why)
{
    if (!why.empty())
        session::say("vorn-mod: %s\n", why.c_str());
    session::say("%s", MOD.usage.c_str());
    return 2;
}

int help() { return session::write_out(MOD.name, session::help_text(MOD, session::words_of(mod_table()))); }

// Reads the options the command takes and its file or folder names; false
// (with the reason) on anything else.
bool parse(const command &c, int argc, char **argv, arguments &a, std::vector<std::string> &names, std::string &why)
{
    // Only the rows this command lists go in, so an option of another command, such as --seed
    // after export, is refused as unknown.
    std::vector<session::option<arguments>> table;
    for (const session::option<arguments> &o : mod_table())
        for (const char *name : c.options)
            if (session::names_word(o.names, name))
                table.push_back(o);
    if (!session::read_options(table, argc, argv, a, names, why, SIZE_MAX, 2)) {
        // Searching back from position 0 can match only at the start, so this tests whether the
        // reason begins as an unknown option's does. The command's name is added because the same
        // option may be fine with another command.
        if (why.rfind(session::unknown_option(""), 0) == 0)
            why += std::string(" for ") + c.name;
        return false;
    }
    // generate may leave out the CODE and name only the folder; with no name or three it is
    // refused like the others.
    bool chosen = std::string(c.name) == "generate" && names.size() == 1;
    if (names.size() != c.names && !chosen) {
        why = std::string(c.name) + " takes " + c.named;
        return false;
    }
    return true;
}

// generate's choices: the code's, or the options' with a seed from the
// clock when none was given.
bool choose(arguments &a, const std::vector<std::string> &names, std::string &why)
{
    // Two names mean that the first is a CODE. --data and --force may still go with it, as
    // chosen() does not look at them.
    if (names.size() == 2) {
        if (a.chosen()) {
            why = "a code holds the battle's choices and seed: give either CODE or the options";
            return false;
        }
        return session::read_skirmish_code(names[0], a.choices, why);
    }
    a.choices.mirrored = a.mirrored;
    // The cast keeps the low 32 bits of the clock's count, the range a seed may have: a count of
    // 4294967301 gives seed 5.
    if (!a.seeded)
        a.choices.seed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return session::check_choices(a.choices, why);
}

}

// Finds the command, parses its words, settles generate's choices, runs it and reports. Wrong
// words end in usage() with 2 before any command has run; after that the command's own 0 or 1 is
// the exit status.
int main(int argc, char **argv)
{
    if (argc < 2)
        return usage("");
    std::string name = argv[1];
    // Help is looked for before the command is checked, so --help works anywhere, even after an
    // unknown command. The forms -h and help count here only as the first word.
    for (int i = 1; i < argc; i++)
        if (std::string(argv[i]) == "--help" || (i == 1 && (name == "-h" || name == "help"))) {
            return help();
        }
    const command *c = nullptr;
    for (const command &k : COMMANDS)
        if (name == k.name)
            c = &k;
    if (!c)
        return usage("unknown command " + name);

    arguments a;
    // This must come before parse(), or it would wipe out the folder that --data gave.
    if (name == "import-sets")
        a.data.clear();
    std::vector<std::string> names;
    std::string why, problem;
    if (!parse(*c, argc, argv, a, names, why))
        return usage(why);
    int status;
    session::skirmish_battle battle;
    // Needs the names from parse() and must run before generate_battle, which takes the finished
    // choices. A bad code or choice counts as bad usage, 2, not as a refusal, 1.
    if (name == "generate" && !choose(a, names, why))
        return usage(why);
    if (name == "generate")
        status = mod::generate_battle(a.data, a.choices, names.back(), a.force, battle, problem);
    else if (name == "export")
        status = mod::export_project(a.data, a.map, names[0], a.force, problem);
    else if (name == "import-map")
        status = mod::import_map(names[0], names[1], a.data, problem);
    else if (name == "import-sets")
        status = mod::import_sets(names[0], names[1], a.data, problem);
    else
        status = mod::world_picture_file(a.data, a.map, names[0], problem);
    if (status != 0)
        session::say("vorn-mod: %s\n", problem.c_str());
    else
        std::printf("vorn-mod: wrote %s\n", written(name, a, names).c_str());
    // generate_battle has filled in `battle` only for this command, so its name and brief are
    // printed for no other.
    if (status == 0 && name == "generate")
        std::printf("%s: %s\n", battle.name.c_str(), battle.brief.c_str());
    return status;
}
