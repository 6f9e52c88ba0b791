// The world's layers and the map file: what a file places where, the order
// of the units it makes, and the files the loader refuses.
#include "tests/support/battle.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace vorn;
using fixture::bytes;

namespace {

// Each test gets a fresh battle and a folder of its own. The helpers chain: load() clears the
// units of the map before, hands the bytes to write(), and passes the path on to load_maps, which
// fills the global layers and the unit list that the tests then read.
class Maps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dying child must see this test's own folder: fork it from here.
        style = GTEST_FLAG_GET(death_test_style);
        // The flag holds for the whole process, so the value saved just above goes back in
        // TearDown. In the "threadsafe" style the child would run the test program again, and with
        // it SetUp.
        GTEST_FLAG_SET(death_test_style, "fast");
        fixture::fresh_battle();
        dir = fixture::temp_dir();
    }
    void TearDown() override
    {
        // Nothing of this test's world is left for the next one.
        free_guys(guys);
        // The list head would otherwise point at freed units; the counts go to zero with it.
        guys = nullptr;
        nguys = pguys = cguys = 0;
        GTEST_FLAG_SET(death_test_style, style);
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(dir, ignored);
    }
    // Returns the full path. The default name is part of what BadFilesAreFatal expects on stderr,
    // so the two change together.
    std::string write(const bytes &contents, const char *name = "vornmap.map")
    {
        std::string path = dir + "/" + name;
        fixture::write_file(path, contents);
        return path;
    }
    // May be called more than once in a test. Units and counts of the earlier map go first, so
    // that nguys, pguys and cguys afterwards speak of the new file alone.
    void load(const bytes &contents)
    {
        free_guys(guys);
        guys = nullptr;
        nguys = pguys = cguys = 0;
        load_maps(write(contents).c_str());
    }
    std::string dir, style;
};

TEST_F(Maps, LayersComeFromTheirThirdsOfTheFile)
{
    // Each layer is 10000 bytes, one per square, row by row: square (x, y) lies at y * 100 + x
    // within its layer. Object (3, 4) is thus byte 10000 + 403. The corners are filled to catch a
    // layer that starts or ends one byte off.
    fixture::map_file map;
    map.tile(0, 0, 1).tile(99, 99, 1).object(3, 4, 2).object(99, 0, 1);
    map.unit(7, 5, 1).unit(0, 99, 2).unit(99, 99, 6);
    load(map.contents());
    for (int i = 0; i < 10000; i++) {
        ASSERT_EQ(tilemap[i], map.tiles[i]) << "square " << i;
        ASSERT_EQ(objmap[i], map.objects[i]) << "square " << i;
        // guymap holds pointers, not codes, so only whether a unit stands there can be compared;
        // the types are checked below.
        ASSERT_EQ(guymap[i] != nullptr, map.units[i] != 0) << "square " << i;
    }

    // Unit byte 1 at 20000 + 5 * 100 + 7: a unit of type 0 on (7, 5), the
    // player's, whole and idle.
    guy_type *g = guymap[5 * 100 + 7];
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type, 0);
    EXPECT_EQ(g->x, 7);
    EXPECT_EQ(g->y, 5);
    EXPECT_EQ(g->control, PLAYER);
    EXPECT_EQ(g->health, 50);
    EXPECT_EQ(g->action, STAND);
    EXPECT_EQ(g->destx, 7);
    EXPECT_EQ(g->desty, 5);
    // A unit byte is the type plus one, since 0 means an empty square: byte 2 gives type 1 and
    // byte 6 type 5.
    EXPECT_EQ(guymap[99 * 100 + 0]->type, 1);
    EXPECT_EQ(guymap[99 * 100 + 99]->type, 5);
    EXPECT_EQ(nguys, 3);
    // Of the three units only the one of type 0 counts as the player's; types 1 and 5 count for
    // the other side.
    EXPECT_EQ(pguys, 1);
    EXPECT_EQ(cguys, 2);
}

TEST_F(Maps, LaterSquaresComeFirstInTheList)
{
    fixture::map_file map;
    // The units are placed out of order on purpose: the squares must decide the list, not the
    // order of these calls.
    map.unit(10, 0, 1).unit(20, 0, 2).unit(0, 1, 3).unit(99, 99, 4).unit(0, 0, 5);
    load(map.contents());
    std::vector<int> order;
    // Turns each unit back into its square number, so (0, 1) becomes 100. The expected list is the
    // squares in falling order.
    for (guy_type *g = guys; g; g = g->next)
        order.push_back(g->y * 100 + g->x);
    EXPECT_EQ(order, (std::vector<int>{9999, 100, 20, 10, 0}));
}

TEST_F(Maps, ALongerFileLoadsTheSameWorld)
{
    fixture::map_file map;
    map.tile(5, 5, 1).object(6, 6, 2).unit(7, 7, 3);
    bytes longer = map.contents();
    longer.resize(30000 + 4096, 0x07);   // a unit byte beyond the map if it were read
    load(longer);
    EXPECT_EQ(tilemap[505], 1);
    EXPECT_EQ(objmap[606], 2);
    EXPECT_EQ(nguys, 1);
    EXPECT_NE(guymap[707], nullptr);
}

TEST_F(Maps, ASecondMapLeavesNoStalePointers)
{
    // Square (50, 50) is used by both maps with different types, (1, 1) and (98, 98) only by the
    // first. So the second load must replace one pointer and clear the others.
    fixture::map_file first, second;
    first.unit(1, 1, 1).unit(50, 50, 2).unit(98, 98, 3);
    second.unit(50, 50, 4).unit(2, 2, 1);
    load(first.contents());
    // Only shows that the first load placed a unit. It must not be followed after the second load,
    // which frees that unit.
    guy_type *old_square = guymap[1 * 100 + 1];
    ASSERT_NE(old_square, nullptr);
    load(second.contents());
    int units = 0;
    for (int i = 0; i < 10000; i++) {
        if (second.units[i]) {
            ASSERT_NE(guymap[i], nullptr);
            // The unit must also know itself to be on this square.
            EXPECT_EQ(guymap[i]->y * 100 + guymap[i]->x, i);
            units++;
        } else {
            EXPECT_EQ(guymap[i], nullptr) << "square " << i;
        }
    }
    EXPECT_EQ(units, 2);
    EXPECT_EQ(guymap[50 * 100 + 50]->type, 3);
    int listed = 0;
    // The list is counted apart from the squares: a unit could be in one and not in the other.
    for (guy_type *g = guys; g; g = g->next)
        listed++;
    EXPECT_EQ(listed, 2);
}

TEST_F(Maps, TheHighestCodesTheSetsServeLoad)
{
    // The battle fixture serves two tiles, two objects and six unit types.
    fixture::map_file map;
    // Tile codes start at 0, so two tiles end at code 1; object codes start at 1, so two objects
    // end at 2. One more in any layer is refused in BadFilesAreFatal.
    map.tile(0, 0, 1).object(0, 0, 2).unit(0, 0, 6);
    load(map.contents());
    EXPECT_EQ(guymap[0]->type, 5);
}

TEST_F(Maps, BadFilesAreFatal)
{
    fixture::map_file good;
    good.unit(3, 3, 1);
    const bytes full = good.contents();
    // The first n bytes of the good file; n may not exceed its length.
    auto cut = [&](size_t n) { return bytes(full.begin(), full.begin() + static_cast<long>(n)); };
    // A copy of the good file with one byte changed, so that byte is its only fault. The offset
    // counts from the start of the file: 10000 + 4321 is the object on (21, 43), as 4321 = 43 *
    // 100 + 21.
    auto with = [&](int offset, unsigned char value) {
        bytes b = full;
        b[static_cast<size_t>(offset)] = value;
        return b;
    };
    // The line on stderr that names the file and what is wrong, then the
    // message on the screen.
    struct {
        const char *what;
        bytes contents;
        // Both this and the message are pieces of a regular expression, which is why brackets and
        // full stops are escaped.
        const char *detail;
        const char *message;
    } cases[] = {
        {"empty", {}, "the map ends after 0 of 30000 bytes, in the tile layer", "Error reading tile map file\\."},
        {"15000 bytes", cut(15000), "the map ends after 15000 of 30000 bytes, in the object layer",
         "Error reading object map file\\."},
        {"29999 bytes", cut(29999), "the map ends after 29999 of 30000 bytes, in the unit layer",
         "Error reading guy map file\\."},
        {"tile 2 of two", with(9999, 2), "tile code 2 on square \\(99, 99\\); the tile set holds 0 to 1",
         "Error tile code beyond the tile set in map file\\."},
        {"object 3 of two", with(10000 + 4321, 3), "object code 3 on square \\(21, 43\\); the object set holds 1 to 2",
         "Error object code beyond the object set in map file\\."},
        {"unit byte 7", with(20000 + 9999, 7), "unit byte 7 on square \\(99, 99\\); the unit types are 1 to 6",
         "Error unknown guy type in map file\\."},
        {"unit byte 255", with(20000, 255), "unit byte 255 on square \\(0, 0\\); the unit types are 1 to 6",
         "Error unknown guy type in map file\\."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = write(c.contents);
        // A death test matches stderr alone, so the child first sends its stdout there too. Should
        // load_maps return, the child exits with 0 and the test fails. The pattern is anchored at
        // both ends, so any further output fails it as well.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                load_maps(path.c_str());
                std::exit(0);
            },
            ::testing::ExitedWithCode(255),
            std::string("^vorn: [^\n]*/vornmap\\.map: ") + c.detail + "\n" + c.message + "\n$");
    }
}

TEST_F(Maps, AMissingFileIsLoggedThenFatal)
{
    // The log is appended to, never started afresh.
    write({'e', 'a', 'r', 'l', 'i', 'e', 'r', '\n'}, "debug.log");
    std::string here = dir;
    // Only the child changes folder, so the log it writes lands in this test's folder and the
    // parent stays where it was. Exit code 1 tells a failed chdir from the expected 255.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            if (chdir(here.c_str()) != 0)
                std::exit(1);
            load_maps("nomap.map");
            std::exit(0);
        },
        ::testing::ExitedWithCode(255),
        "^vorn: nomap\\.map: cannot open it: No such file or directory\nError opening map file\\.\n$");
    // Read after the child has died: the line must have reached the file although the load ended
    // the program.
    bytes log = fixture::read_file(dir + "/debug.log");
    EXPECT_EQ(std::string(log.begin(), log.end()), "earlier\nFilename = [nomap.map]\n");
}

}
