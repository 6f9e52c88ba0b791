#include "commands.h"

#include "battle_data.h"
#include "pictures.h"
#include "tiled.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace mod {

using namespace vorn::format;
namespace fs = std::filesystem;

namespace {

// Sets up to this many pictures a row on their sheets; a unit's frames
// are ten a row, a direction a row for the walking frames.
constexpr int SHEET_COLUMNS = 10;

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

// Writes beside the file first and renames it into place, so that a
// failure leaves no half-written file behind.
bool write_whole(const std::string &path, const datafiles::bytes &contents, std::string &problem)
{
    std::string part = path + ".part";
    if (datafiles::write_file(part, contents) && std::rename(part.c_str(), path.c_str()) == 0)
        return true;
    std::remove(part.c_str());
    problem = path + ": cannot be written";
    return false;
}

bool png(const std::string &path, const picture &pic, const palette8 &colours, bool masked, std::string &problem)
{
    std::string why;
    if (write_png(path, pic, colours, masked, why))
        return true;
    problem = path + ": " + why;
    return false;
}

bool load(const std::string &data_dir, const std::string &map_file, sets &s, datafiles::map_layers &map,
          std::string &problem)
{
    return read_sets(data_dir, s, problem) &&
           read_map(map_file.empty() ? join(data_dir, "vornmap.map") : map_file, s, map, problem);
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
        std::snprintf(line, sizeof line, "%3d %3d %3d\tcolour %d\n", colours.rgb[i][0], colours.rgb[i][1],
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

}

int export_project(const std::string &data_dir, const std::string &map_file, const std::string &out_dir,
                   std::string &problem)
{
    sets s;
    datafiles::map_layers map;
    if (!load(data_dir, map_file, s, map, problem))
        return 1;
    std::string sheets = join(out_dir, SHEETS);
    if (!make_dir(out_dir, problem) || !make_dir(sheets, problem))
        return 1;
    palette8 colours = eight_bit(s.dac);

    // The tilesets, each a picture and its tileset file.
    bitmaps units;
    std::vector<std::string> sides;
    for (int code = 1; code <= s.unit_codes(); code++) {
        units.push_back(s.guys[static_cast<size_t>(code - 1)][STANDING_FRAME]);
        sides.push_back(side_of(code));
    }
    struct tileset {
        const char *name;
        const bitmaps *set;
        int columns;
        bool masked;
        std::vector<std::string> sides;
    };
    const tileset tilesets[] = {
        {TERRAIN, &s.tiles, grid_columns(static_cast<int>(s.tiles.size()), SHEET_COLUMNS), false, {}},
        {OBJECTS, &s.objects, grid_columns(static_cast<int>(s.objects.size()), SHEET_COLUMNS), true, {}},
        {UNITS, &units, static_cast<int>(units.size()), true, sides},
    };
    for (const tileset &t : tilesets) {
        tileset_file f{t.name, std::string(t.name) + ".png", static_cast<int>(t.set->size()), t.columns, t.sides};
        if (!png(join(out_dir, f.image), grid(*t.set, t.columns), colours, t.masked, problem) ||
            !write_tileset(join(out_dir, f.name + ".tsx"), f, problem))
            return 1;
    }
    map_tilesets refs{std::string(TERRAIN) + ".tsx",      std::string(OBJECTS) + ".tsx",
                      std::string(UNITS) + ".tsx",        static_cast<int>(s.tiles.size()),
                      static_cast<int>(s.objects.size()), static_cast<int>(units.size())};
    if (!write_map(join(out_dir, MAP_TMX), map, refs, problem))
        return 1;

    // The sheets: the misc set, each unit type's frames, the palette.
    if (!png(join(sheets, "misc.png"), grid(s.misc, grid_columns(static_cast<int>(s.misc.size()), SHEET_COLUMNS)),
             colours, true, problem))
        return 1;
    for (size_t k = 0; k < s.guys.size(); k++)
        if (!png(join(sheets, units_sheet(static_cast<int>(k))),
                 grid(s.guys[k], grid_columns(static_cast<int>(s.guys[k].size()), SHEET_COLUMNS)), colours, true,
                 problem))
            return 1;
    if (!png(join(sheets, "palette.png"), swatch(), colours, false, problem) ||
        !write_whole(join(sheets, "palette.gpl"), gimp_palette(colours), problem) ||
        !write_whole(join(sheets, PALETTE_COPY), datafiles::palette_file(s.dac), problem))
        return 1;
    return 0;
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
    limits.tiles_file = join(data_dir, "vorntil.dat");
    limits.objects_file = join(data_dir, "vornobj.dat");
    datafiles::map_layers layers;
    if (!read_map_file(map, limits, layers, problem))
        return 1;
    return write_whole(out_file, datafiles::map_file(layers), problem) ? 0 : 1;
}

int import_sets(const std::string &export_dir, const std::string &out_dir, std::string &problem)
{
    std::string sheets = join(export_dir, SHEETS);
    datafiles::bytes file;
    datafiles::palette dac;
    std::string why, path = join(sheets, PALETTE_COPY);
    if (!datafiles::read_file(path, file)) {
        problem = path + ": cannot be read";
        return 1;
    }
    if (!datafiles::read_palette_file(file, dac, why)) {
        problem = path + ": " + why;
        return 1;
    }
    palette8 colours = eight_bit(dac);

    bitmaps tiles, objects, misc;
    if (!read_sheet(join(export_dir, std::string(TERRAIN) + ".png"), colours, false, 1, tiles, problem) ||
        !read_sheet(join(export_dir, std::string(OBJECTS) + ".png"), colours, true, 1, objects, problem) ||
        !read_sheet(join(sheets, "misc.png"), colours, true, MISC_BITMAPS_NEEDED, misc, problem))
        return 1;
    // The unit types: units-0.png, units-1.png and so on, up to the first
    // number missing.
    std::vector<bitmaps> guys;
    std::error_code e;
    while (guys.size() < 256 && fs::exists(join(sheets, units_sheet(static_cast<int>(guys.size()))), e)) {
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

    if (!make_dir(out_dir, problem) ||
        !write_whole(join(out_dir, "vorntil.dat"), datafiles::set_file(tiles), problem) ||
        !write_whole(join(out_dir, "vornobj.dat"), datafiles::set_file(objects), problem) ||
        !write_whole(join(out_dir, "misc.dat"), datafiles::set_file(misc), problem) ||
        !write_whole(join(out_dir, "vornguys.dat"), datafiles::guy_file(guys), problem))
        return 1;
    return 0;
}

int world_picture_file(const std::string &data_dir, const std::string &map_file, const std::string &out_file,
                       std::string &problem)
{
    sets s;
    datafiles::map_layers map;
    if (!load(data_dir, map_file, s, map, problem))
        return 1;
    std::string part = out_file + ".part";
    if (!png(part, world_picture(s, map), eight_bit(s.dac), false, problem) ||
        std::rename(part.c_str(), out_file.c_str()) != 0) {
        std::remove(part.c_str());
        if (problem.empty())
            problem = out_file + ": cannot be written";
        return 1;
    }
    return 0;
}

}
