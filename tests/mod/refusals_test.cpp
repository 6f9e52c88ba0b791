// What vorn-mod refuses: maps it cannot make a battle of, and sheets whose
// pictures the sets cannot hold. Each refusal is one line naming what is
// wrong and where, status 1, and no file written.
#include "tests/mod/support.h"

#include "tools/mod/battle_data.h"
#include "tools/mod/pictures.h"

#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <functional>

namespace {

using modtest::mod;

// The one line that vorn-mod printed.
void expect_refused(const fixture::run_result &r, const std::string &message)
{
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out, "vorn-mod: " + message + "\n");
}

std::vector<unsigned char> rgba_row_picture(const mod::picture &pic, const mod::palette8 &p, bool masked)
{
    std::vector<unsigned char> rgba;
    for (unsigned char c : pic.pixels) {
        rgba.insert(rgba.end(), p.rgb[c], p.rgb[c] + 3);
        rgba.push_back(masked && c == 0 ? 0 : 255);
    }
    return rgba;
}

// Saves 8-bit RGBA, as a paint program that knows nothing of palettes does.
void write_rgba(const std::string &path, int w, int h, const std::vector<unsigned char> &rgba)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr)) << path;
}

TEST(ModRefusals, MapsThatMakeNoBattle)
{
    std::string dir = modtest::exported();
    // A data folder whose sets hold two tiles and two objects.
    std::string small = fixture::temp_dir();
    fixture::write_data_dir(small, fixture::map_file());

    using change = std::function<void(pugi::xml_document &)>;
    auto set_square = [](const char *layer, int x, int y, unsigned gid) {
        return change([=](pugi::xml_document &doc) {
            pugi::xml_node d = modtest::layer_data(doc, layer);
            std::vector<unsigned> g = modtest::gids(d);
            g[static_cast<size_t>(y) * 100 + x] = gid;
            modtest::set_gids(d, g);
        });
    };
    auto set_attr = [](const char *node, const char *attr, const char *value) {
        return change([=](pugi::xml_document &doc) {
            pugi::xml_node n = std::string(node) == "map" ? doc.child("map") : doc.child("map").child(node);
            n.attribute(attr).set_value(value);
        });
    };
    auto both = [](const change &a, const change &b) {
        return change([=](pugi::xml_document &doc) {
            a(doc);
            b(doc);
        });
    };
    // The layers inside `depth` groups, one in the other.
    auto nested = [](int depth) {
        return change([=](pugi::xml_document &doc) {
            pugi::xml_node map = doc.child("map"), inner = map;
            for (int i = 0; i < depth; i++) {
                inner = inner.append_child("group");
                inner.append_attribute("name") = "g";
            }
            while (pugi::xml_node l = map.child("layer")) {
                inner.append_copy(l);
                map.remove_child(l);
            }
        });
    };
    struct refused {
        const char *what;
        change edit;
        std::string message;
        std::string data = "";
    } cases[] = {
        {"narrower map", set_attr("map", "width", "50"), "variant.tmx: the map is 50 x 100 squares, not 100 x 100"},
        {"infinite map", set_attr("map", "infinite", "1"),
         "variant.tmx: an infinite map; a battle is a fixed 100 x 100 squares"},
        {"no units layer",
         [](pugi::xml_document &doc) {
             doc.child("map").remove_child(doc.child("map").find_child_by_attribute("layer", "name", "units"));
         },
         "variant.tmx: no tile layer named units"},
        {"a layer cut short",
         [](pugi::xml_document &doc) {
             pugi::xml_node d = modtest::layer_data(doc, "objects");
             std::vector<unsigned> g = modtest::gids(d);
             g.pop_back();
             modtest::set_gids(d, g);
         },
         "variant.tmx: layer objects: its data holds 9999 squares, not 10000"},
        {"an object in the terrain layer", set_square("terrain", 12, 34, 30),
         "variant.tmx: layer terrain, square 12,34: tile 5 of tileset objects, not of terrain"},
        {"a terrain tile in the units layer", set_square("units", 3, 4, 2),
         "variant.tmx: layer units, square 3,4: tile 1 of tileset terrain, not of units"},
        {"an empty terrain square", set_square("terrain", 99, 99, 0),
         "variant.tmx: layer terrain, square 99,99: no tile; every square needs its terrain"},
        {"a gid beyond every tileset", set_square("objects", 0, 0, 58),
         "variant.tmx: layer objects, square 0,0: tile gid 58 is in no tileset"},
        {"a flipped tile", set_square("objects", 7, 8, 0x80000000u + 30),
         "variant.tmx: layer objects, square 7,8: a flipped or rotated tile"},
        {"a rotated tile", set_square("units", 9, 9, 0x20000000u + 52),
         "variant.tmx: layer units, square 9,9: a flipped or rotated tile"},
        {"tiles beyond the sets", [](pugi::xml_document &) {},
         "variant.tmx: layer terrain, square 0,0: tile 4 of terrain, beyond the 2 tiles of " + small + "/vorntil.dat",
         small},
        {"a unit code that is no map unit",
         [](pugi::xml_document &doc) {
             // A units tileset of eight embedded in the map, tile 6 used.
             pugi::xml_node ts = doc.child("map").find_child_by_attribute("tileset", "source", "units.tsx");
             ts.remove_attribute("source");
             ts.append_attribute("name") = "units";
             ts.append_attribute("tilecount") = 8;
             pugi::xml_node d = modtest::layer_data(doc, "units");
             std::vector<unsigned> g = modtest::gids(d);
             g[5 * 100 + 6] = 52 + 6;
             modtest::set_gids(d, g);
         },
         "variant.tmx: layer units, square 6,5: tile 6 of units, not a unit type of a map (the units tileset's "
         "tiles 0 to 5)"},
        {"a tileset outside the map's folder", set_attr("tileset", "source", "../export/terrain.tsx"),
         "variant.tmx: tileset ../export/terrain.tsx: a tileset file must lie in the map's folder or below it"},
        {"a tileset by an absolute path", set_attr("tileset", "source", "/etc/terrain.tsx"),
         "variant.tmx: tileset /etc/terrain.tsx: a tileset file must lie in the map's folder or below it"},
        {"broken zlib data",
         [](pugi::xml_document &doc) {
             pugi::xml_node d = modtest::layer_data(doc, "units");
             d.attribute("encoding").set_value("base64");
             d.append_attribute("compression") = "zlib";
             d.text().set(modtest::base64({1, 2, 3, 4, 5, 6}).c_str());
         },
         "variant.tmx: layer units: its zlib data is broken"},
        {"zstd",
         [](pugi::xml_document &doc) {
             pugi::xml_node d = modtest::layer_data(doc, "terrain");
             d.attribute("encoding").set_value("base64");
             d.append_attribute("compression") = "zstd";
         },
         "variant.tmx: layer terrain: data compressed with zstd; save it uncompressed, or with zlib or gzip"},
        {"a unit on a square an object blocks", both(set_square("objects", 5, 6, 25), set_square("units", 5, 6, 52)),
         "variant.tmx: layer units, square 5,6: a unit on a square that object tile 0 blocks"},
        // Numbers out of their range, and numbers that are not numbers.
        {"a width past 32 bits", set_attr("map", "width", "4294967396"),
         "variant.tmx: width \"4294967396\" is not a whole number from 0 to 2147483647"},
        {"a width with letters after it", set_attr("map", "width", "100abc"),
         "variant.tmx: width \"100abc\" is not a whole number from 0 to 2147483647"},
        {"a layer width with an exponent", set_attr("layer", "width", "1e30"),
         "variant.tmx: layer terrain: width \"1e30\" is not a whole number from 0 to 2147483647"},
        {"a first gid past 64 bits", set_attr("tileset", "firstgid", "100000000000000000000"),
         "variant.tmx: tileset terrain.tsx: firstgid \"100000000000000000000\" is not a whole number from 0 to "
         "4294967295"},
        {"a negative first gid", set_attr("tileset", "firstgid", "-4294967295"),
         "variant.tmx: tileset terrain.tsx: firstgid \"-4294967295\" is not a whole number from 0 to 4294967295"},
        {"a CSV cell with a space inside",
         [](pugi::xml_document &doc) {
             pugi::xml_node d = modtest::layer_data(doc, "terrain");
             std::string csv = d.child_value();
             d.text().set(("1 2" + csv.substr(csv.find(','))).c_str());
         },
         "variant.tmx: layer terrain, square 0,0: \"1 2\" in its CSV data is not a tile"},
        {"a tile element's gid past 32 bits",
         [](pugi::xml_document &doc) {
             pugi::xml_node d = modtest::layer_data(doc, "units");
             std::vector<unsigned> g = modtest::gids(d);
             d.remove_attribute("encoding");
             d.remove_children();
             for (size_t i = 0; i < g.size(); i++)
                 d.append_child("tile").append_attribute("gid") =
                     i == 103 ? "4294967296" : std::to_string(g[i]).c_str();
         },
         "variant.tmx: layer units, square 3,1: gid \"4294967296\" is not a whole number from 0 to 4294967295"},
        {"a CSV layer of more than 10000 squares",
         [](pugi::xml_document &doc) {
             pugi::xml_node d = modtest::layer_data(doc, "objects");
             d.text().set((std::string(d.child_value()) + ",0").c_str());
         },
         "variant.tmx: layer objects: its data holds more than 10000 squares"},
        {"groups nested deeper than 256", nested(257), "variant.tmx: layer groups nested more than 256 deep"},
        {"groups nested 2000 deep", nested(2000), "variant.tmx: layer groups nested more than 256 deep"},
        {"a map larger than 16 MB",
         [](pugi::xml_document &doc) {
             doc.append_child(pugi::node_comment).set_value(std::string(16 << 20, 'x').c_str());
         },
         "variant.tmx: larger than 16 MB, more than any map or tileset of 100 x 100 squares"},
    };
    for (const refused &c : cases) {
        SCOPED_TRACE(c.what);
        pugi::xml_document doc = modtest::load(dir + "/battle.tmx");
        c.edit(doc);
        modtest::save(doc, dir + "/variant.tmx");
        auto r = mod("import-map " + dir + "/variant.tmx " + dir + "/out.map --data " +
                     (c.data.empty() ? fixture::build_data_dir() : c.data));
        expect_refused(r, c.message);
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.map"));
    }

    // Not a map at all.
    fixture::write_file(dir + "/broken.tmx", fixture::bytes{'<', 'm', 'a', 'p'});
    auto r = mod("import-map " + dir + "/broken.tmx " + dir + "/out.map --data " + fixture::build_data_dir());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("vorn-mod: broken.tmx: not XML: ", 0), 0u) << r.out;
    fixture::write_file(dir + "/broken.json", fixture::bytes{'{', '"'});
    r = mod("import-map " + dir + "/broken.json " + dir + "/out.map --data " + fixture::build_data_dir());
    expect_refused(r, "broken.json: not a JSON object");
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.map"));
}

TEST(ModRefusals, SheetsTheSetsCannotHold)
{
    mod::sets s;
    std::string problem;
    ASSERT_TRUE(mod::read_sets(fixture::build_data_dir(), s, problem)) << problem;
    const mod::palette8 colours = mod::eight_bit(s.dac);

    using change = std::function<void(const std::string &dir)>;
    // Replaces a sheet by a picture of other cells (taken from the set).
    auto cells = [&](const char *file, const std::vector<datafiles::disk_bitmap> &from, int n, int columns) {
        return change([=, &colours](const std::string &dir) {
            std::vector<datafiles::disk_bitmap> b;
            for (int i = 0; i < n; i++)
                b.push_back(from[static_cast<size_t>(i) % from.size()]);
            std::string why;
            ASSERT_TRUE(mod::write_png(dir + "/" + file, mod::grid(b, columns), colours, true, why)) << why;
        });
    };
    // Saves a sheet as RGBA with one pixel changed.
    auto rgba_pixel = [&](const char *file, int x, int y, std::array<unsigned char, 4> value) {
        return change([=, &colours](const std::string &dir) {
            mod::picture pic;
            std::string why;
            ASSERT_TRUE(mod::read_png(dir + "/" + file, colours, true, pic, why)) << why;
            std::vector<unsigned char> rgba = rgba_row_picture(pic, colours, true);
            std::copy(value.begin(), value.end(), rgba.begin() + (static_cast<long>(y) * pic.w + x) * 4);
            write_rgba(dir + "/" + file, pic.w, pic.h, rgba);
        });
    };
    struct refused {
        const char *what;
        change edit;
        std::string message;
    } cases[] = {
        {"a colour not in the palette", rgba_pixel("sheets/units-2.png", 13, 7, {1, 2, 3, 255}),
         "sheets/units-2.png: pixel 13,7 has colour #010203, which is not in glorm.pal"},
        {"a pixel partly see-through", rgba_pixel("objects.png", 40, 0, {0, 0, 0, 128}),
         "objects.png: pixel 40,0 is partly transparent (alpha 128)"},
        {"an indexed picture in other colours",
         [](const std::string &dir) {
             // The palette entry that pixel 0,0 of the tiles uses, changed.
             mod::picture pic(20, 20, 7);
             mod::palette8 odd{};
             odd.rgb[7][0] = 250;
             odd.rgb[7][1] = 1;
             odd.rgb[7][2] = 250;
             std::string why;
             ASSERT_TRUE(mod::write_png(dir + "/terrain.png", pic, odd, false, why)) << why;
         },
         "terrain.png: pixel 0,0 has colour #fa01fa, which is not in glorm.pal"},
        {"a misc set too small", cells("sheets/misc.png", s.misc, 52, 4),
         "sheets/misc.png: 52 pictures; a set of these holds 53 to 160"},
        {"too many tiles", cells("terrain.png", s.tiles, 161, 7),
         "terrain.png: 161 pictures; a set of these holds 1 to 160"},
        {"a unit with too few frames", cells("sheets/units-4.png", s.guys[4], 120, 10),
         "sheets/units-4.png: 120 pictures; a set of these holds 130 to 160"},
        {"a unit type missing", [](const std::string &dir) { std::filesystem::remove(dir + "/sheets/units-5.png"); },
         "sheets: 5 unit sheets (units-0.png on); the game needs 6 to 255 unit types"},
    };
    for (const refused &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = modtest::exported();
        c.edit(dir);
        auto r = mod("import-sets " + dir + " " + dir + "/sets");
        expect_refused(r, dir + "/" + c.message);
        EXPECT_FALSE(std::filesystem::exists(dir + "/sets/vorntil.dat"));
    }

    // A picture whose size is no grid of whole squares.
    std::string dir = modtest::exported();
    std::string why;
    ASSERT_TRUE(mod::write_png(dir + "/objects.png", mod::picture(30, 20), colours, true, why)) << why;
    expect_refused(mod("import-sets " + dir + " " + dir + "/sets"),
                   dir + "/objects.png: is 30 x 20 pixels, not a grid of 20 x 20 pictures");
}

// A sheet saved in plain RGBA, by a paint program that drops the palette,
// reads back as the same bitmaps where the palette has one entry a colour.
TEST(ModSheets, RgbaPicturesTakeThePaletteColours)
{
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, fixture::map_file().unit(1, 1, 1).unit(5, 5, 2));
    auto r = mod("export --data " + dir + " " + dir + "/export");
    ASSERT_EQ(r.status, 0) << r.out;
    mod::sets s;
    std::string problem;
    ASSERT_TRUE(mod::read_sets(dir, s, problem)) << problem;
    const mod::palette8 colours = mod::eight_bit(s.dac);
    for (const char *file : {"export/objects.png", "export/sheets/units-3.png"}) {
        mod::picture pic;
        ASSERT_TRUE(mod::read_png(dir + "/" + file, colours, true, pic, problem)) << problem;
        write_rgba(dir + "/" + file, pic.w, pic.h, rgba_row_picture(pic, colours, true));
    }
    r = mod("import-sets " + dir + "/export " + dir + "/sets");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char *f : {"vorntil.dat", "vornobj.dat", "misc.dat", "vornguys.dat"})
        EXPECT_EQ(fixture::read_file(dir + "/sets/" + f), fixture::read_file(dir + "/" + f)) << f;
}

TEST(ModUsage, HelpAndBadArguments)
{
    auto r = mod("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("vorn-mod import-map MAP OUT.map [--data DIR]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("vorn-mod import-sets [--data DIR] EXPORTDIR OUTDIR"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--force            write over the files of an export already in OUTDIR"), std::string::npos)
        << r.out;
    struct bad {
        const char *args;
        const char *first_line;
    } cases[] = {
        {"", "usage: vorn-mod export [--data DIR] [--map FILE] [--force] OUTDIR"},
        {"unpack x", "vorn-mod: unknown command unpack"},
        {"export", "vorn-mod: export takes one folder, OUTDIR"},
        {"import-map a.tmx", "vorn-mod: import-map takes two files, MAP and OUT.map"},
        {"import-sets a b --map m", "vorn-mod: unknown option --map for import-sets"},
        {"import-sets --force a b", "vorn-mod: unknown option --force for import-sets"},
        {"import-sets a --data", "vorn-mod: --data needs a value (DIR)"},
        {"picture --data", "vorn-mod: --data needs a value (DIR)"},
        {"generate", "vorn-mod: generate takes a CODE and a folder, OUTDIR, or the folder alone"},
        {"generate --land moon x", "vorn-mod: --land needs one of field, woods, river, hills, village, fort, not moon"},
        {"generate --seed 4294967296 x", "vorn-mod: --seed needs a number from 0 to 4294967295, not 4294967296"},
        {"generate --seed 1 4J60-2D6R-VW3 x",
         "vorn-mod: a code holds the battle's choices and seed: give either CODE or the options"},
        {"generate 4J60-2D6R-VWX x", "vorn-mod: not a battle's code (a letter is wrong or two are swapped): a "
                                     "battle's code is 11 letters and digits such as 4J60-2D6R-VW3, from 0-9 and A-Z "
                                     "without I, L, O and U, as vorn-mod generate prints it"},
        {"generate --enemy centre --mirrored x",
         "vorn-mod: a mirrored battle has the enemy opposite, east or south, not in the centre"},
    };
    for (const bad &c : cases) {
        SCOPED_TRACE(c.args);
        r = mod(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.first_line);
    }
    // A map whose codes the sets cannot serve is not exported.
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, fixture::map_file().tile(3, 2, 9));
    expect_refused(mod("export --data " + dir + " " + dir + "/out"),
                   dir + "/vornmap.map, square 3,2: tile 9 beyond the 2 tiles of the set");
    EXPECT_FALSE(std::filesystem::exists(dir + "/out/battle.tmx"));
}

}
