// vorn-mod: a battle's data as files that people can edit: the map as a
// Tiled project, the pictures as PNG sheets in the game palette; and back.
#include "commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char *USAGE = "usage: vorn-mod export [--data DIR] [--map FILE] OUTDIR\n"
                    "       vorn-mod import-map MAP OUT.map [--data DIR]\n"
                    "       vorn-mod import-sets EXPORTDIR OUTDIR\n"
                    "       vorn-mod picture [--data DIR] [--map FILE] OUT.png\n";

const char *HELP = "\n"
                   "  export       writes the battle as a Tiled project into OUTDIR: battle.tmx\n"
                   "               with the layers terrain, objects and units, their tilesets\n"
                   "               and pictures, and in OUTDIR/sheets the misc set, every unit\n"
                   "               type's frames and the palette\n"
                   "  import-map   turns a map that Tiled saved (TMX or JSON) into the game's\n"
                   "               map file, checked against the sets in DIR\n"
                   "  import-sets  turns the tileset pictures and sheets of an export folder\n"
                   "               into vorntil.dat, vornobj.dat, misc.dat and vornguys.dat\n"
                   "  picture      draws the whole world, 2000 x 2000 pixels\n"
                   "\n"
                   "  --data DIR   the data folder (default: the current folder)\n"
                   "  --map FILE   the map file (default: DIR/vornmap.map)\n"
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
    std::vector<std::string> plain;
};

// Reads the options a command allows and its plain arguments; false (with
// the reason) on anything else.
bool parse(int argc, char **argv, bool data_ok, bool map_ok, size_t wanted, arguments &a, std::string &why)
{
    for (int i = 2; i < argc; i++) {
        std::string s = argv[i];
        bool data = s == "--data" && data_ok, map = s == "--map" && map_ok;
        if (data || map) {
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
        if (!parse(argc, argv, true, true, 1, a, why))
            return usage(why);
        status = mod::export_project(a.data, a.map, a.plain[0], problem);
    } else if (command == "import-map") {
        if (!parse(argc, argv, true, false, 2, a, why))
            return usage(why);
        status = mod::import_map(a.plain[0], a.plain[1], a.data, problem);
    } else if (command == "import-sets") {
        if (!parse(argc, argv, false, false, 2, a, why))
            return usage(why);
        status = mod::import_sets(a.plain[0], a.plain[1], problem);
    } else if (command == "picture") {
        if (!parse(argc, argv, true, true, 1, a, why))
            return usage(why);
        status = mod::world_picture_file(a.data, a.map, a.plain[0], problem);
    } else {
        return usage("unknown command " + command);
    }
    if (status != 0)
        std::fprintf(stderr, "vorn-mod: %s\n", problem.c_str());
    return status;
}
