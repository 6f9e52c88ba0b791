// vorn-mod: a battle's data as files that people can edit: the map as a
// Tiled project, the pictures as PNG sheets in the game palette; and back.
#include "tools/mod/commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char *USAGE = "usage: vorn-mod export [--data DIR] [--map FILE] [--force] OUTDIR\n"
                    "       vorn-mod import-map MAP OUT.map [--data DIR]\n"
                    "       vorn-mod import-sets [--data DIR] EXPORTDIR OUTDIR\n"
                    "       vorn-mod picture [--data DIR] [--map FILE] OUT.png\n";

const char *HELP = "\n"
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
                   "\n"
                   "  --data DIR   the data folder (default: the current folder; for\n"
                   "               import-sets, none)\n"
                   "  --map FILE   the map file (default: DIR/vornmap.map)\n"
                   "  --force      export over the files of an export already in OUTDIR\n"
                   "\n"
                   "Exit status: 0 done, 1 refused (the reason on one line), 2 bad usage.\n";

int usage(const std::string &why)
{
    if (!why.empty())
        std::fprintf(stderr, "vorn-mod: %s\n", why.c_str());
    std::fputs(USAGE, stderr);
    return 2;
}

struct arguments {
    std::string data = ".", map;
    bool force = false;
    std::vector<std::string> plain;
};

// Reads the options a command allows and its plain arguments; false (with
// the reason) on anything else.
bool parse(int argc, char **argv, bool data_ok, bool map_ok, bool force_ok, size_t wanted, arguments &a,
           std::string &why)
{
    for (int i = 2; i < argc; i++) {
        std::string s = argv[i];
        bool data = s == "--data" && data_ok, map = s == "--map" && map_ok;
        if (s == "--force" && force_ok) {
            a.force = true;
        } else if (data || map) {
            if (i + 1 >= argc) {
                why = "missing value for " + s;
                return false;
            }
            (data ? a.data : a.map) = argv[++i];
        } else if (s.size() > 1 && s[0] == '-') {
            why = "unknown option " + s + " for " + argv[1];
            return false;
        } else {
            a.plain.push_back(s);
        }
    }
    if (a.plain.size() != wanted) {
        why = std::string(argv[1]) + " takes " + std::to_string(wanted) + " file or folder names";
        return false;
    }
    return true;
}

}

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage("");
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(USAGE, stdout);
        std::fputs(HELP, stdout);
        return 0;
    }
    for (int i = 2; i < argc; i++)
        if (std::string(argv[i]) == "--help") {
            std::fputs(USAGE, stdout);
            std::fputs(HELP, stdout);
            return 0;
        }

    arguments a;
    std::string why, problem;
    int status;
    if (command == "export") {
        if (!parse(argc, argv, true, true, true, 1, a, why))
            return usage(why);
        status = mod::export_project(a.data, a.map, a.plain[0], a.force, problem);
    } else if (command == "import-map") {
        if (!parse(argc, argv, true, false, false, 2, a, why))
            return usage(why);
        status = mod::import_map(a.plain[0], a.plain[1], a.data, problem);
    } else if (command == "import-sets") {
        a.data.clear();
        if (!parse(argc, argv, true, false, false, 2, a, why))
            return usage(why);
        status = mod::import_sets(a.plain[0], a.plain[1], a.data, problem);
    } else if (command == "picture") {
        if (!parse(argc, argv, true, true, false, 1, a, why))
            return usage(why);
        status = mod::world_picture_file(a.data, a.map, a.plain[0], problem);
    } else {
        return usage("unknown command " + command);
    }
    if (status != 0)
        std::fprintf(stderr, "vorn-mod: %s\n", problem.c_str());
    return status;
}
