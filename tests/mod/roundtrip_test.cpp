// The default battle exported and read back: the map and the sets come
// back byte for byte, whichever way the map's layers are saved.
#include "tests/mod/support.h"

#include "tools/mod/battle_data.h"
#include "tools/mod/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using fixture::bytes;
using modtest::mod;

std::string data(const std::string &name) { return fixture::build_data_dir() + "/" + name; }

TEST(ModRoundTrip, ExportThenImportGivesTheSameFiles)
{
    std::string dir = modtest::exported();
    for (const char *f :
         {"battle.tmx", "terrain.tsx", "terrain.png", "objects.tsx", "objects.png", "units.tsx", "units.png",
          "sheets/misc.png", "sheets/units-0.png", "sheets/units-5.png", "sheets/palette.png", "sheets/palette.gpl"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + f)) << f;

    auto r = mod("import-map " + dir + "/battle.tmx " + dir + "/back.map --data " + fixture::build_data_dir());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "vorn-mod: wrote the map " + dir + "/back.map\n");
    EXPECT_EQ(fixture::read_file(dir + "/back.map"), fixture::read_file(data("vornmap.map")));

    r = mod("import-sets " + dir + " " + dir + "/sets");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char *f : {"vorntil.dat", "vornobj.dat", "misc.dat", "vornguys.dat"})
        EXPECT_EQ(fixture::read_file(dir + "/sets/" + f), fixture::read_file(data(f))) << f;
}

// The units tileset: one standing picture a map unit code, with its side.
TEST(ModRoundTrip, UnitsTilesetNamesEachSide)
{
    std::string dir = modtest::exported();
    pugi::xml_document doc = modtest::load(dir + "/units.tsx");
    pugi::xml_node ts = doc.child("tileset");
    EXPECT_EQ(ts.attribute("tilecount").as_int(), 6);
    const char *sides[] = {"player", "computer", "player", "computer", "player", "computer"};
    int i = 0;
    for (pugi::xml_node tile : ts.children("tile")) {
        ASSERT_LT(i, 6);
        EXPECT_EQ(tile.attribute("id").as_int(), i);
        EXPECT_STREQ(
            tile.child("properties").find_child_by_attribute("property", "name", "side").attribute("value").value(),
            sides[i]);
        i++;
    }
    EXPECT_EQ(i, 6);
}

// Tiled keeps layer data in several forms and tilesets in the map or in
// files of their own, numbered from any first gid; each reads the same.
TEST(ModRoundTrip, EveryLayerFormatReadsTheSame)
{
    std::string dir = modtest::exported();
    const bytes original = fixture::read_file(data("vornmap.map"));

    auto as_bytes = [](const std::vector<unsigned> &g) {
        std::vector<unsigned char> out;
        for (unsigned v : g)
            for (int k = 0; k < 4; k++)
                out.push_back(static_cast<unsigned char>(v >> (8 * k)));
        return out;
    };
    struct variant {
        const char *what;
        std::function<void(pugi::xml_document &)> change;
    } variants[] = {
        {"base64",
         [&](pugi::xml_document &doc) {
             for (const char *l : {"terrain", "objects", "units"}) {
                 pugi::xml_node d = modtest::layer_data(doc, l);
                 std::string text = "\n   " + modtest::base64(as_bytes(modtest::gids(d))) + "\n  ";
                 d.attribute("encoding").set_value("base64");
                 d.text().set(text.c_str());
             }
         }},
        {"base64 zlib and gzip",
         [&](pugi::xml_document &doc) {
             for (const char *l : {"terrain", "objects", "units"}) {
                 pugi::xml_node d = modtest::layer_data(doc, l);
                 bool gzip = std::string(l) == "objects";
                 std::string text = modtest::base64(modtest::deflated(as_bytes(modtest::gids(d)), gzip));
                 d.attribute("encoding").set_value("base64");
                 d.append_attribute("compression") = gzip ? "gzip" : "zlib";
                 d.text().set(text.c_str());
             }
         }},
        {"a tile element a square",
         [&](pugi::xml_document &doc) {
             pugi::xml_node d = modtest::layer_data(doc, "units");
             std::vector<unsigned> g = modtest::gids(d);
             d.remove_attribute("encoding");
             d.text().set("");
             d.remove_children();
             for (unsigned v : g)
                 d.append_child("tile").append_attribute("gid") = v;
         }},
        {"embedded tilesets, other first gids, layers in a group",
         [&](pugi::xml_document &doc) {
             pugi::xml_node map = doc.child("map");
             // Units from 1, terrain from 101, objects from 1001.
             const char *names[3] = {"terrain", "objects", "units"};
             const unsigned old_first[3] = {1, 25, 52}, new_first[3] = {101, 1001, 1};
             for (int k = 0; k < 3; k++) {
                 pugi::xml_node d = modtest::layer_data(doc, names[k]);
                 std::vector<unsigned> g = modtest::gids(d);
                 for (unsigned &v : g)
                     if (v)
                         v = v - old_first[k] + new_first[k];
                 modtest::set_gids(d, g);
             }
             int k = 0;
             for (pugi::xml_node ts = map.child("tileset"); ts; ts = ts.next_sibling("tileset"), k++) {
                 pugi::xml_document tsx = modtest::load(std::string(dir) + "/" + ts.attribute("source").value());
                 pugi::xml_node copy = map.insert_copy_before(tsx.child("tileset"), ts);
                 copy.prepend_attribute("firstgid") = new_first[k];
                 copy.child("image").attribute("source").set_value(ts.attribute("source").value());
             }
             while (pugi::xml_node ts = map.find_child_by_attribute("tileset", "source", "terrain.tsx"))
                 map.remove_child(ts);
             while (pugi::xml_node ts = map.find_child_by_attribute("tileset", "source", "objects.tsx"))
                 map.remove_child(ts);
             while (pugi::xml_node ts = map.find_child_by_attribute("tileset", "source", "units.tsx"))
                 map.remove_child(ts);
             pugi::xml_node group = map.append_child("group");
             group.append_attribute("name") = "all";
             for (const char *l : {"units", "objects"}) {
                 pugi::xml_node layer = map.find_child_by_attribute("layer", "name", l);
                 group.append_copy(layer);
                 map.remove_child(layer);
             }
         }},
        {"the layers 256 groups deep",
         [&](pugi::xml_document &doc) {
             pugi::xml_node map = doc.child("map"), inner = map;
             for (int i = 0; i < 256; i++)
                 inner = inner.append_child("group");
             while (pugi::xml_node l = map.child("layer")) {
                 inner.append_copy(l);
                 map.remove_child(l);
             }
         }},
        {"a hundred thousand more tilesets, in the map",
         [&](pugi::xml_document &doc) {
             pugi::xml_node map = doc.child("map"), first = map.child("layer");
             for (int i = 0; i < 100000; i++) {
                 pugi::xml_node ts = map.insert_child_before("tileset", first);
                 ts.append_attribute("firstgid") = 1000 + i;
                 ts.append_attribute("name") = ("more " + std::to_string(i)).c_str();
                 ts.append_attribute("tilecount") = 1;
             }
         }},
    };
    for (const variant &v : variants) {
        SCOPED_TRACE(v.what);
        pugi::xml_document doc = modtest::load(dir + "/battle.tmx");
        v.change(doc);
        modtest::save(doc, dir + "/variant.tmx");
        std::filesystem::remove(dir + "/variant.map");
        auto r = mod("import-map " + dir + "/variant.tmx " + dir + "/variant.map --data " + fixture::build_data_dir());
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(fixture::read_file(dir + "/variant.map"), original);
    }
}

// The world in one picture: each square's tile, its object over it, and
// its unit standing.
TEST(ModPicture, ShowsTheWholeWorld)
{
    std::string dir = fixture::temp_dir();
    auto r = mod("picture --data " + fixture::build_data_dir() + " " + dir + "/world.png");
    ASSERT_EQ(r.status, 0) << r.out;
    mod::sets s;
    std::string problem;
    ASSERT_TRUE(mod::read_sets(fixture::build_data_dir(), s, problem)) << problem;
    datafiles::map_layers map;
    ASSERT_TRUE(mod::read_map(data("vornmap.map"), s, map, problem)) << problem;
    mod::picture pic;
    ASSERT_TRUE(mod::read_png(dir + "/world.png", mod::eight_bit(s.dac), false, pic, problem)) << problem;
    ASSERT_EQ(pic.w, 2000);
    ASSERT_EQ(pic.h, 2000);
    int units = 0, objects = 0;
    for (int i = 0; i < 10000; i++) {
        const datafiles::disk_bitmap *top = &s.tiles[map.tiles[i]];
        if (map.units[i]) {
            top = &s.guys[map.units[i] - 1u][mod::STANDING_FRAME];
            units++;
        } else if (map.objects[i]) {
            top = &s.objects[map.objects[i] - 1u];
            objects++;
        }
        // A drawn pixel of the topmost picture shows in the square.
        int x = i % 100 * 20, y = i / 100 * 20;
        for (int p = 0; p < 400; p++)
            if ((*top)[p]) {
                ASSERT_EQ(pic.at(x + p % 20, y + p / 20), (*top)[p]) << "square " << i % 100 << "," << i / 100;
                break;
            }
    }
    EXPECT_EQ(units, 45);
    EXPECT_GT(objects, 100);
}

}
