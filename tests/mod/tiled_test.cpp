// The editor itself opens the exported project and saves it again, as JSON
// and as TMX, with its tilesets in files or in the map: each gives back
// the original map file byte for byte.
#include "tests/mod/support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

#include <unistd.h>

namespace {

TEST(ModTiled, MapsSavedByTiledImportUnchanged)
{
    if (fixture::run("command -v tiled").status != 0)
        GTEST_SKIP() << "Tiled is not installed";
    std::string dir = modtest::exported();
    const fixture::bytes original = fixture::read_file(fixture::build_data_dir() + "/vornmap.map");
    struct saved {
        const char *file, *options;
    } cases[] = {
        {"battle.json", ""},
        {"resaved.tmx", ""},
        {"embedded.json", "--embed-tilesets"},
    };
    for (const saved &c : cases) {
        SCOPED_TRACE(c.file);
        // Tiled needs no display for this, but a place for its settings.
        auto r = fixture::run("cd " + dir + " && HOME=" + dir + " XDG_RUNTIME_DIR=" + dir +
                              " QT_QPA_PLATFORM=offscreen timeout 60 tiled " + c.options + " --export-map battle.tmx " +
                              c.file);
        ASSERT_EQ(r.status, 0) << r.out;
        r = modtest::mod("import-map " + dir + "/" + c.file + " " + dir + "/back.map --data " +
                         fixture::build_data_dir());
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(fixture::read_file(dir + "/back.map"), original);
        unlink((dir + "/back.map").c_str());
    }
    // The editor keeps each tile's name as its type, which it shows.
    fixture::bytes saved = fixture::read_file(dir + "/embedded.json");
    nlohmann::json j = nlohmann::json::parse(saved.begin(), saved.end());
    std::map<std::string, std::string> tile10;
    for (const auto &ts : j["tilesets"])
        for (const auto &tile : ts["tiles"])
            if (tile["id"] == 10)
                tile10[ts["name"]] = tile["type"];
    EXPECT_EQ(tile10["terrain"], "stone floor");
    EXPECT_EQ(tile10["objects"], "wall, west to east");
}

}
