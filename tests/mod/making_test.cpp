// A map maker's round: export, edit in the editor, import, play. The
// tilesets say what every tile is, an edited export is not written over
// unasked, and import-sets can make a whole data folder that plays.
#include "tests/mod/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using modtest::mod;

// Each tile's type and "name" property, in the order of their ids.
std::vector<std::string> tile_names(const std::string &tsx)
{
    pugi::xml_document doc = modtest::load(tsx);
    std::vector<std::string> names;
    for (pugi::xml_node tile : doc.child("tileset").children("tile")) {
        EXPECT_EQ(tile.attribute("id").as_int(), static_cast<int>(names.size())) << tsx;
        std::string type = tile.attribute("type").value();
        std::string name =
            tile.child("properties").find_child_by_attribute("property", "name", "name").attribute("value").value();
        EXPECT_EQ(type, name) << tsx << " tile " << names.size();
        names.push_back(type);
    }
    return names;
}

TEST(ModExport, TilesetsNameEveryTile)
{
    std::string dir = modtest::exported();
    struct tileset {
        const char *file;
        size_t count;
        std::vector<std::pair<size_t, const char *>> some;
    } tilesets[] = {
        {"terrain.tsx", 24, {{0, "grass"}, {9, "gravel"}, {10, "stone floor"}, {11, "ford"}}},
        {"objects.tsx", 27, {{0, "water"}, {3, "oak"}, {10, "wall, west to east"}, {20, "tower"}}},
        {"units.tsx",
         6,
         {{0, "swordsman (yours)"}, {1, "swordsman (enemy)"}, {4, "caster (yours)"}, {5, "caster (enemy)"}}},
    };
    for (const tileset &t : tilesets) {
        SCOPED_TRACE(t.file);
        std::vector<std::string> names = tile_names(dir + "/" + t.file);
        ASSERT_EQ(names.size(), t.count);
        // Every tile its own name: no two look alike in the editor.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), t.count);
        for (const auto &n : t.some)
            EXPECT_EQ(names[n.first], n.second);
    }
}

TEST(ModExport, WritesOverAnExportOnlyWithForce)
{
    std::string data = fixture::build_data_dir();
    using setup = std::function<void(const std::string &dir)>;
    auto edited = setup([&](const std::string &dir) {
        ASSERT_EQ(mod("export --data " + data + " " + dir).status, 0);
        fixture::write_file(dir + "/battle.tmx", {'m', 'i', 'n', 'e'});
    });
    struct folder {
        const char *what;
        setup before;
        bool force;
        std::string refusal;   // empty: exported
    } cases[] = {
        {"an edited export", edited, false,
         "/battle.tmx: already there; give --force to write the export over the "
         "files of the one there"},
        {"a palette of an export alone",
         [](const std::string &dir) {
             fs::create_directories(dir + "/sheets");
             fixture::write_file(dir + "/sheets/palette.gpl", {'x'});
         },
         false, "/sheets/palette.gpl: already there; give --force to write the export over the files of the one there"},
        {"other files", [](const std::string &dir) { fixture::write_file(dir + "/notes.txt", {'x'}); }, false, ""},
        {"an edited export, with --force", edited, true, ""},
    };
    for (const folder &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = fixture::temp_dir() + "/mine";
        fs::create_directories(dir);
        c.before(dir);
        fixture::bytes before =
            fs::exists(dir + "/battle.tmx") ? fixture::read_file(dir + "/battle.tmx") : fixture::bytes{};
        bool had_pictures = fs::exists(dir + "/terrain.png");
        auto r = mod("export --data " + data + (c.force ? " --force " : " ") + dir);
        if (c.refusal.empty()) {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(modtest::load(dir + "/battle.tmx").child("map").attribute("width").as_int(), 100);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "vorn-mod: " + dir + c.refusal + "\n");
            // Nothing of the folder was touched.
            EXPECT_EQ(fs::exists(dir + "/battle.tmx") ? fixture::read_file(dir + "/battle.tmx") : fixture::bytes{},
                      before);
            EXPECT_EQ(fs::exists(dir + "/terrain.png"), had_pictures);
        }
    }
}

TEST(ModImportSets, DataMakesAWholeDataFolderThatPlays)
{
    std::string data = fixture::build_data_dir();
    std::string dir = modtest::exported();
    auto r = mod("import-sets --data " + data + " " + dir + " " + dir + "/whole");
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> files = {"glorm.pal",    "vorntil.dat", "vornobj.dat", "misc.dat",
                                      "vornguys.dat", "vornmap.map", "bkgrnd.pcx"};
    // The battles, the sounds and the music go along.
    for (const char *sub : {"battles", "sounds", "music"})
        for (const auto &e : fs::directory_iterator(data + "/" + sub))
            files.push_back(std::string(sub) + "/" + e.path().filename().string());
    EXPECT_GT(files.size(), 30u);
    for (const std::string &f : files)
        EXPECT_EQ(fixture::read_file(dir + "/whole/" + f), fixture::read_file(data + "/" + f)) << f;
    r = fixture::run(fixture::sim_path() + " --data " + dir + "/whole --passes 20 --seed 1");
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(ModImportSets, DataFolderNeverWrittenOver)
{
    // A data folder of two tiles, with a battle whose tile 9 they lack.
    std::string data = fixture::temp_dir() + "/data";
    fs::create_directories(data + "/battles");
    fixture::write_data_dir(data, fixture::map_file());
    fixture::write_file(data + "/battles/wide.map", fixture::map_file().tile(3, 2, 9).contents());
    std::string dir = fixture::temp_dir() + "/export";
    ASSERT_EQ(mod("export --data " + data + " " + dir).status, 0);
    std::string linked = fixture::temp_dir() + "/linked";
    fs::create_directory_symlink(data, linked);
    std::string battles_linked = fixture::temp_dir() + "/out";
    fs::create_directories(battles_linked);
    fs::create_directory_symlink(data + "/battles", battles_linked + "/battles");

    struct refused {
        const char *what;
        std::string out, message;
    } cases[] = {
        {"the data folder itself", data,
         data + ": the same folder as " + data + " of --data; name a new folder for the whole data set"},
        {"a link to it", linked,
         linked + ": the same folder as " + data + " of --data; name a new folder for the whole data set"},
        {"battles a link to its battles", battles_linked,
         battles_linked + "/battles: the same folder as " + data +
             "/battles of --data; name a new folder for the whole data set"},
        {"a battle that does not fit the sets", dir + "/whole",
         data + "/battles/wide.map, square 3,2: tile 9 beyond the 2 tiles of the set"},
    };
    std::map<std::string, fixture::bytes> before;
    for (const auto &e : fs::recursive_directory_iterator(data))
        if (e.is_regular_file())
            before[e.path().string()] = fixture::read_file(e.path().string());
    for (const refused &c : cases) {
        SCOPED_TRACE(c.what);
        auto r = mod("import-sets --data " + data + " " + dir + " " + c.out);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "vorn-mod: " + c.message + "\n");
    }
    for (const auto &f : before)
        EXPECT_EQ(fixture::read_file(f.first), f.second) << f.first;
    EXPECT_FALSE(fs::exists(dir + "/whole"));
    EXPECT_FALSE(fs::exists(battles_linked + "/vorntil.dat"));
}

}

namespace {

TEST(ModGenerate, ACodeMakesItsBattleAgainToEditAndImport)
{
    std::string data = fixture::build_data_dir(), dir = fixture::temp_dir();
    auto r = mod("generate --data " + data + " --land fort --size medium --enemy east --seed 12 " + dir + "/first");
    ASSERT_EQ(r.status, 0) << r.out;
    // "vorn-mod: wrote the battle CODE in DIR (...)", then its name and brief.
    std::string said = "vorn-mod: wrote the battle ";
    ASSERT_EQ(r.out.rfind(said, 0), 0u) << r.out;
    std::string code = r.out.substr(said.size(), 13);
    EXPECT_NE(r.out.find("The enemy holds a walled fort"), std::string::npos) << r.out;

    r = mod("generate --data " + data + " " + code + " " + dir + "/again");
    ASSERT_EQ(r.status, 0) << r.out;
    fixture::bytes map = fixture::read_file(dir + "/first/battle.map");
    ASSERT_EQ(map.size(), 30000u);
    EXPECT_EQ(fixture::read_file(dir + "/again/battle.map"), map);
    // The export beside it imports as the same map.
    ASSERT_EQ(mod("import-map " + dir + "/again/battle.tmx " + dir + "/back.map --data " + data).status, 0);
    EXPECT_EQ(fixture::read_file(dir + "/back.map"), map);
    // And a battle made there is not written over unasked.
    r = mod("generate --data " + data + " --seed 13 " + dir + "/again");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(fixture::read_file(dir + "/again/battle.map"), map);
    EXPECT_EQ(mod("generate --data " + data + " --force --seed 13 " + dir + "/again").status, 0);
    EXPECT_NE(fixture::read_file(dir + "/again/battle.map"), map);
}

}
