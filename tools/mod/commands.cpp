#include "tools/mod/commands.h"

#include "session/campaign/random_battle.h"
#include "session/figures/music.h"
#include "session/figures/sound_files.h"
#include "tools/datafiles/safe_files.h"
#include "tools/mod/battle_data.h"
#include "tools/mod/pictures.h"
#include "session/skirmish/ground_names.h"
#include "tools/mod/tiled.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

namespace mod {

using namespace vorn::format;
namespace fs = std::filesystem;

namespace {

// Sets up to this many pictures a row on their sheets; a unit's frames
// are ten a row, a direction a row for the walking frames.
constexpr int SHEET_COLUMNS = 10;

// A data file copied into a whole data folder is never larger than this.
constexpr size_t MOST_COPIED_BYTES = size_t(16) << 20;

std::string units_sheet(int type) { return "units-" + std::to_string(type) + ".png"; }

bool make_dir(const std::string &dir, std::string &problem)
{
    std::error_code e;
    fs::create_directories(dir, e);
    if (!e && fs::is_directory(dir, e))
        return true;
    problem = dir + ": cannot make the folder";
    return false;
}

// Written whole or not at all, never through a link.
bool write_whole(const std::string &path, const datafiles::bytes &contents, std::string &problem)
{
    std::string why;
    if (datafiles::write_file_safely(path, contents, why))
        return true;
    problem = path + ": " + why;
    return false;
}

bool png(const picture &pic, const palette8 &colours, bool masked, datafiles::bytes &out, std::string &problem)
{
    return encode_png(pic, colours, masked, out, problem);
}

bool load(const std::string &data_dir, const std::string &map_file, sets &s, datafiles::map_layers &map,
          std::string &problem)
{
    return read_sets(data_dir, s, problem) &&
           read_map(map_file.empty() ? join(data_dir, vorn::format::MAP_FILE) : map_file, s, map, problem);
}

// The palette as a picture, sixteen colours a row, and as a palette file of
// the paint program most people have.
picture swatch()
{
    constexpr int CELL = 16;
    picture pic(16 * CELL, 16 * CELL);
    for (int y = 0; y < pic.h; y++)
        for (int x = 0; x < pic.w; x++)
            pic.at(x, y) = static_cast<unsigned char>(y / CELL * 16 + x / CELL);
    return pic;
}

datafiles::bytes gimp_palette(const palette8 &colours)
{
    std::string text = "GIMP Palette\nName: vorn\nColumns: 16\n#\n";
    char line[64];
    for (int i = 0; i < 256; i++) {
        (void)std::snprintf(line, sizeof line, "%3d %3d %3d\tcolour %d\n", colours.rgb[i][0], colours.rgb[i][1],
                            colours.rgb[i][2], i);
        text += line;
    }
    return datafiles::bytes(text.begin(), text.end());
}

// One picture of a sheet, read back as bitmaps: a whole grid of 20 x 20
// cells, between `least` and 160 of them.
bool read_sheet(const std::string &path, const palette8 &colours, bool masked, int least, bitmaps &out,
                std::string &problem)
{
    picture pic;
    std::string why;
    if (!read_png(path, colours, masked, pic, why) || !cells(pic, out, why)) {
        problem = path + ": " + why;
        return false;
    }
    int n = static_cast<int>(out.size());
    if (n < least || n > MAX_SET_BITMAPS) {
        problem = path + ": " + std::to_string(n) + " pictures; a set of these holds " + std::to_string(least) +
                  " to " + std::to_string(MAX_SET_BITMAPS);
        return false;
    }
    return true;
}

// Whether anything (a file, a link, a folder) has this name.
bool there(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

struct output {
    std::string path;
    datafiles::bytes contents;
};

// Makes the folders, then writes the files in turn. When one cannot be
// written, the files and folders this run made new are taken away again,
// so that a failure leaves no export or data folder half made (a file
// written over with --force stays as it was written).
bool write_all(const std::vector<std::string> &dirs, const std::vector<output> &files, std::string &problem)
{
    std::vector<std::string> made_dirs, made_files;
    auto undo = [&] {
        // As far as it goes: the failure told is the one that came first.
        for (auto f = made_files.rbegin(); f != made_files.rend(); ++f)
            (void)std::remove(f->c_str());
        for (auto d = made_dirs.rbegin(); d != made_dirs.rend(); ++d)
            ::rmdir(d->c_str());
        return false;
    };
    for (const std::string &d : dirs) {
        bool existed = there(d);
        if (!make_dir(d, problem))
            return undo();
        if (!existed)
            made_dirs.push_back(d);
    }
    for (const output &f : files) {
        bool existed = there(f.path);
        if (!write_whole(f.path, f.contents, problem))
            return undo();
        if (!existed)
            made_files.push_back(f.path);
    }
    return true;
}

bool same_folder(const std::string &a, const std::string &b)
{
    std::error_code e;
    return fs::equivalent(a, b, e) && !e;
}

// The files of a data folder that import-sets does not make, to go with
// the new sets: the default map, the background picture, the further
// battles, and the sounds and the music that the game knows by name. Each
// map must fit the new sets.
bool rest_of_data(const std::string &data_dir, const std::string &out_dir, const sets &made, std::vector<output> &files,
                  std::string &problem)
{
    auto copy = [&](const std::string &from, const std::string &to, bool is_map, size_t most = MOST_COPIED_BYTES) {
        output f{to, {}};
        bool whole;
        std::string why;
        if (!datafiles::read_regular(from, most, f.contents, whole, why)) {
            problem = from + ": " + why;
            return false;
        }
        if (!whole) {
            problem = from + ": larger than " + std::to_string(most >> 20) + " MB, more than the game reads";
            return false;
        }
        datafiles::map_layers map;
        if (is_map && !check_map(from, f.contents, made, map, problem))
            return false;
        files.push_back(std::move(f));
        return true;
    };
    if (!copy(join(data_dir, vorn::format::MAP_FILE), join(out_dir, vorn::format::MAP_FILE), true) ||
        !copy(join(data_dir, vorn::format::BACKGROUND_FILE), join(out_dir, vorn::format::BACKGROUND_FILE), false))
        return false;
    auto known = [&](const std::string &name, size_t most) {
        std::error_code missing;
        return !fs::exists(fs::symlink_status(join(data_dir, name), missing)) ||
               copy(join(data_dir, name), join(out_dir, name), false, most);
    };
    for (int k = 0; k < session::SOUND_COUNT; k++)
        if (!known(session::sound_file(static_cast<session::sound_id>(k)), session::MAX_SOUND_FILE_BYTES))
            return false;
    for (int k = 0; k < session::MUSIC_COUNT; k++)
        if (!known(session::music_file(static_cast<session::music_id>(k)), session::MAX_MUSIC_FILE_BYTES))
            return false;
    std::string battles = join(data_dir, "battles");
    std::error_code e;
    if (!fs::is_directory(battles, e))
        return true;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(battles, e), end; !e && it != end; it.increment(e))
        if (it->is_regular_file(e))
            names.push_back(it->path().filename());
    if (e) {
        problem = battles + ": cannot be read: " + e.message();
        return false;
    }
    std::sort(names.begin(), names.end());
    for (const fs::path &n : names)
        if (!copy(join(battles, n.string()), join(join(out_dir, "battles"), n.string()), n.extension() == ".map"))
            return false;
    return true;
}

}

namespace {

// The export's files of a map with its sets: the Tiled map, its tilesets
// and the sheets.
bool export_files(const sets &s, const datafiles::map_layers &map, const std::string &out_dir,
                  std::vector<output> &files, std::string &problem)
{
    std::string sheets = join(out_dir, SHEETS);
    palette8 colours = eight_bit(s.dac);
    auto picture_file = [&](const std::string &path, const picture &pic, bool masked) {
        files.push_back({path, {}});
        return png(pic, colours, masked, files.back().contents, problem);
    };

    // The map, then the tilesets: each a picture and its tileset file,
    // every tile named.
    bitmaps units;
    std::vector<std::string> sides, terrain_names, object_names, unit_names;
    for (int code = 1; code <= s.unit_codes(); code++) {
        units.push_back(s.guys[static_cast<size_t>(code - 1)][STANDING_FRAME]);
        sides.push_back(side_of(code));
        unit_names.push_back(session::unit_name(code - 1));
    }
    for (size_t t = 0; t < s.tiles.size(); t++)
        terrain_names.push_back(session::terrain_name(static_cast<int>(t)));
    for (size_t o = 0; o < s.objects.size(); o++)
        object_names.push_back(session::object_name(static_cast<int>(o)));
    map_tilesets refs{std::string(TERRAIN) + ".tsx",      std::string(OBJECTS) + ".tsx",
                      std::string(UNITS) + ".tsx",        static_cast<int>(s.tiles.size()),
                      static_cast<int>(s.objects.size()), static_cast<int>(units.size())};
    files.push_back({join(out_dir, MAP_TMX), map_xml(map, refs)});
    struct tileset {
        const char *name;
        const bitmaps *set;
        int columns;
        bool masked;
        const std::vector<std::string> *names, *sides;
    };
    const std::vector<std::string> no_sides;
    const tileset tilesets[] = {
        {TERRAIN, &s.tiles, grid_columns(static_cast<int>(s.tiles.size()), SHEET_COLUMNS), false, &terrain_names,
         &no_sides},
        {OBJECTS, &s.objects, grid_columns(static_cast<int>(s.objects.size()), SHEET_COLUMNS), true, &object_names,
         &no_sides},
        {UNITS, &units, static_cast<int>(units.size()), true, &unit_names, &sides},
    };
    for (const tileset &t : tilesets) {
        tileset_file f{t.name,  std::string(t.name) + ".png", static_cast<int>(t.set->size()), t.columns, *t.names,
                       *t.sides};
        files.push_back({join(out_dir, f.name + ".tsx"), tileset_xml(f)});
        if (!picture_file(join(out_dir, f.image), grid(*t.set, t.columns), t.masked))
            return false;
    }

    // The sheets: the misc set, each unit type's frames, the palette.
    if (!picture_file(join(sheets, "misc.png"),
                      grid(s.misc, grid_columns(static_cast<int>(s.misc.size()), SHEET_COLUMNS)), true))
        return false;
    for (size_t k = 0; k < s.guys.size(); k++)
        if (!picture_file(join(sheets, units_sheet(static_cast<int>(k))),
                          grid(s.guys[k], grid_columns(static_cast<int>(s.guys[k].size()), SHEET_COLUMNS)), true))
            return false;
    if (!picture_file(join(sheets, "palette.png"), swatch(), false))
        return false;
    files.push_back({join(sheets, "palette.gpl"), gimp_palette(colours)});
    files.push_back({join(sheets, PALETTE_COPY), datafiles::palette_file(s.dac)});
    return true;
}

// Writes an export's files, made first so that nothing is written once one
// is refused; an export written over is the map maker's work lost.
int write_export(const std::vector<output> &files, const std::string &out_dir, bool force, std::string &problem)
{
    if (!force)
        for (const output &f : files)
            if (there(f.path)) {
                problem = f.path + ": already there; give --force to write the export over the files of the one there";
                return 1;
            }
    return write_all({out_dir, join(out_dir, SHEETS)}, files, problem) ? 0 : 1;
}

}

int export_project(const std::string &data_dir, const std::string &map_file, const std::string &out_dir, bool force,
                   std::string &problem)
{
    sets s;
    datafiles::map_layers map;
    std::vector<output> files;
    if (!load(data_dir, map_file, s, map, problem) || !export_files(s, map, out_dir, files, problem))
        return 1;
    return write_export(files, out_dir, force, problem);
}

int generate_battle(const std::string &data_dir, const session::skirmish_choices &choices, const std::string &out_dir,
                    bool force, session::skirmish_battle &battle, std::string &problem)
{
    sets s;
    if (!read_sets(data_dir, s, problem))
        return 1;
    session::set_counts counts{static_cast<int>(s.tiles.size()), static_cast<int>(s.objects.size())};
    battle = session::make_skirmish(choices, counts);
    std::string text = session::random_battle_text(battle);
    std::vector<output> files = {{join(out_dir, GENERATED_MAP), battle.map},
                                 {join(out_dir, GENERATED_FILE), datafiles::bytes(text.begin(), text.end())}};
    datafiles::map_layers map;
    if (!check_map(files[0].path, files[0].contents, s, map, problem) || !export_files(s, map, out_dir, files, problem))
        return 1;
    return write_export(files, out_dir, force, problem);
}

int import_map(const std::string &map, const std::string &out_file, const std::string &data_dir, std::string &problem)
{
    sets s;
    if (!read_sets(data_dir, s, problem))
        return 1;
    code_limits limits;
    limits.tiles = static_cast<int>(s.tiles.size());
    limits.objects = static_cast<int>(s.objects.size());
    limits.unit_codes = s.unit_codes();
    limits.tiles_file = join(data_dir, vorn::format::TILES_FILE);
    limits.objects_file = join(data_dir, vorn::format::OBJECTS_FILE);
    datafiles::map_layers layers;
    if (!read_map_file(map, limits, layers, problem))
        return 1;
    return write_whole(out_file, datafiles::map_file(layers), problem) ? 0 : 1;
}

int import_sets(const std::string &export_dir, const std::string &out_dir, const std::string &data_dir,
                std::string &problem)
{
    // The data folder's own files are never written over.
    if (!data_dir.empty())
        for (const std::string &into : {out_dir, join(out_dir, "battles")})
            for (const std::string &own : {data_dir, join(data_dir, "battles")})
                if (same_folder(into, own)) {
                    problem =
                        into + ": the same folder as " + own + " of --data; name a new folder for the whole data set";
                    return 1;
                }

    std::string sheets = join(export_dir, SHEETS);
    datafiles::bytes palette_bytes;
    datafiles::palette dac;
    std::string why, path = join(sheets, PALETTE_COPY);
    bool whole;
    if (!datafiles::read_regular(path, PALETTE_BYTES, palette_bytes, whole, why)) {
        problem = path + ": " + why;
        return 1;
    }
    if (!datafiles::read_palette_file(palette_bytes, dac, why)) {
        problem = path + ": " + why;
        return 1;
    }
    palette8 colours = eight_bit(dac);

    sets made;
    made.dac = dac;
    if (!read_sheet(join(export_dir, std::string(TERRAIN) + ".png"), colours, false, 1, made.tiles, problem) ||
        !read_sheet(join(export_dir, std::string(OBJECTS) + ".png"), colours, true, 1, made.objects, problem) ||
        !read_sheet(join(sheets, "misc.png"), colours, true, MISC_BITMAPS_NEEDED, made.misc, problem))
        return 1;
    // The unit types: units-0.png, units-1.png and so on, up to the first
    // number missing.
    std::vector<bitmaps> &guys = made.guys;
    while (guys.size() < 256 && there(join(sheets, units_sheet(static_cast<int>(guys.size()))))) {
        guys.emplace_back();
        if (!read_sheet(join(sheets, units_sheet(static_cast<int>(guys.size() - 1))), colours, true, GUY_BITMAPS_NEEDED,
                        guys.back(), problem))
            return 1;
    }
    if (guys.size() < static_cast<size_t>(UNIT_TYPES) || guys.size() > 255) {
        problem = sheets + ": " + std::to_string(guys.size()) + " unit sheets (" + units_sheet(0) +
                  " on); the game needs 6 to 255 unit types";
        return 1;
    }

    std::vector<output> files = {
        {join(out_dir, vorn::format::TILES_FILE), datafiles::set_file(made.tiles)},
        {join(out_dir, vorn::format::OBJECTS_FILE), datafiles::set_file(made.objects)},
        {join(out_dir, vorn::format::MISC_FILE), datafiles::set_file(made.misc)},
        {join(out_dir, vorn::format::GUYS_FILE), datafiles::guy_file(guys)},
    };
    // A whole data folder: the palette the sheets are in, and the rest
    // from --data.
    if (!data_dir.empty()) {
        files.push_back({join(out_dir, vorn::format::PALETTE_FILE), palette_bytes});
        if (!rest_of_data(data_dir, out_dir, made, files, problem))
            return 1;
    }
    std::vector<std::string> dirs = {out_dir};
    for (const char *sub : {"battles", "sounds", "music"}) {
        std::string dir = join(out_dir, sub);
        for (const output &f : files)
            if (f.path.rfind(dir + "/", 0) == 0) {
                dirs.push_back(dir);
                break;
            }
    }
    return write_all(dirs, files, problem) ? 0 : 1;
}

int world_picture_file(const std::string &data_dir, const std::string &map_file, const std::string &out_file,
                       std::string &problem)
{
    sets s;
    datafiles::map_layers map;
    if (!load(data_dir, map_file, s, map, problem))
        return 1;
    datafiles::bytes file;
    if (!png(world_picture(s, map), eight_bit(s.dac), false, file, problem)) {
        problem = out_file + ": " + problem;
        return 1;
    }
    return write_whole(out_file, file, problem) ? 0 : 1;
}

}
