// Data files that the game cannot use: each stops the game with its message
// on the screen and status 255, before anything reads outside what was
// loaded. Every case opens the game and a battle on the standard data
// folder with one file changed.
#include "screen_support.h"

#include <cstdio>
#include <cstring>

using namespace vorn;
using fixture::bytes;

namespace {

// What the screen shows, as a regular expression: the whole of the last
// lines printed.
std::string exactly(const std::string &text)
{
    std::string re = "(^|\n)";
    for (char ch : text) {
        if (std::string(".[]()*+?{}|^$\\").find(ch) != std::string::npos)
            re += '\\';
        re += ch;
    }
    return re + "$";
}

bytes cut(const bytes &b, size_t n) { return bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }

bytes guys_with(const std::vector<int> &declared, const std::vector<int> &present, int types_field = -1)
{
    int types = types_field >= 0 ? types_field : static_cast<int>(declared.size());
    bytes out{static_cast<unsigned char>(types & 0xFF), static_cast<unsigned char>((types >> 8) & 0xFF)};
    for (size_t k = 0; k < declared.size(); k++) {
        std::vector<fixture::bitmap> block(static_cast<size_t>(present[k]), fixture::solid(30));
        auto b = fixture::set_file_declaring(declared[k], block);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

std::vector<fixture::bitmap> solids(int n) { return std::vector<fixture::bitmap>(static_cast<size_t>(n), fixture::solid(16)); }

struct bad_case {
    const char *what;
    const char *file;     // the file changed
    bytes contents;
    bool missing;         // the file is removed instead
    std::string printed;  // what the game prints last
};

void expect_refused(const bad_case &c)
{
    SCOPED_TRACE(c.what);
    screen::replacements files;
    if (!c.missing)
        files[c.file] = c.contents;
    fixture::map_file map;
    map.unit(1, 1, 1).unit(5, 5, 6);
    const char *gone = c.missing ? c.file : nullptr;
    EXPECT_EXIT(
        {
            dup2(2, 1);
            if (gone) {
                // The standard folder without this file: written, then
                // the file taken away before the game starts.
                std::string dir = fixture::temp_dir();
                fixture::write_data_dir(dir, map);
                std::remove((dir + "/" + gone).c_str());
                if (chdir(dir.c_str()) != 0)
                    std::exit(1);
                opengame();
                openrt();
            } else {
                screen::open_battle battle(map, files);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), exactly(c.printed));
}

class BadFiles : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(BadFiles, GraphicSets)
{
    const bytes tiles = fixture::standard_tiles();
    const bad_case cases[] = {
        {"no tile file", "vorntil.dat", {}, true, "Error opening a tile file.\n"},
        {"empty tile file", "vorntil.dat", {}, false, "Error reading from obj file.\n"},
        {"one byte of count", "vorntil.dat", {2}, false, "Error reading from obj file.\n"},
        {"only the count", "vorntil.dat", cut(tiles, 2), false, "Error reading obj file 1.\n"},
        {"first bitmap cut short", "vorntil.dat", cut(tiles, 300), false, "Error reading obj file 1.\n"},
        {"5 declared, 4 present", "vornobj.dat", fixture::set_file_declaring(5, solids(4)), false,
         "Error reading obj file 2.\n"},
        {"count 0", "vorntil.dat", fixture::set_file_declaring(0, solids(2)), false,
         "Error bad bitmap count in obj file.\n"},
        {"count -1", "vornobj.dat", fixture::set_file_declaring(-1, solids(2)), false,
         "Error bad bitmap count in obj file.\n"},
        {"count -32768", "misc.dat", fixture::set_file_declaring(-32768, solids(60)), false,
         "Error bad bitmap count in obj file.\n"},
        {"no misc file", "misc.dat", {}, true, "Error opening a tile file.\n"},
        {"misc set of 52", "misc.dat", fixture::set_file(solids(52)), false, "Error too few bitmaps in misc file.\n"},
    };
    for (const auto &c : cases)
        expect_refused(c);
}

TEST_F(BadFiles, UnitSprites)
{
    const std::vector<int> six(6, 130);
    const bad_case cases[] = {
        {"no unit file", "vornguys.dat", {}, true, "Error opening guy file.\n"},
        {"empty unit file", "vornguys.dat", {}, false, "Error reading guy file.\n"},
        {"half a type count", "vornguys.dat", {6}, false, "Error reading guy file.\n"},
        {"five types", "vornguys.dat", guys_with({130, 130, 130, 130, 130}, {130, 130, 130, 130, 130}), false,
         "Error too few guy types in guy file.\n"},
        {"no types", "vornguys.dat", guys_with({}, {}), false, "Error too few guy types in guy file.\n"},
        {"256 types, read as 0", "vornguys.dat", guys_with(six, six, 256), false,
         "Error too few guy types in guy file.\n"},
        {"six types declared, five blocks", "vornguys.dat", guys_with({130, 130, 130, 130, 130}, {130, 130, 130, 130, 130}, 6),
         false, "Error reading from obj file.\n"},
        {"a block cut inside its first bitmap", "vornguys.dat",
         cut(guys_with(six, six), 2 + 2 * (2 + 130 * 400) + 2 + 399), false, "Error reading obj file 3.\n"},
        {"a block cut inside a later bitmap", "vornguys.dat", cut(guys_with(six, six), 2 + 2 + 130 * 400 - 1),
         false, "Error reading obj file 4.\n"},
        {"a block of 129", "vornguys.dat", guys_with({130, 130, 129, 130, 130, 130}, {130, 130, 129, 130, 130, 130}),
         false, "Error too few bitmaps in guy file.\n"},
        {"a block of count 0", "vornguys.dat", guys_with({130, 0, 130, 130, 130, 130}, {130, 1, 130, 130, 130, 130}),
         false, "Error bad bitmap count in obj file.\n"},
        {"the file ends inside the surplus of a block of 170", "vornguys.dat", guys_with({170}, {165}, 6), false,
         "Error reading from obj file.\n"},
    };
    for (const auto &c : cases)
        expect_refused(c);
}

TEST_F(BadFiles, MapsThatNameWhatTheSetsLack)
{
    fixture::map_file good;
    good.unit(1, 1, 1);
    auto with = [&](const std::function<void(fixture::map_file &)> &change) {
        fixture::map_file m = good;
        change(m);
        return m.contents();
    };
    const bytes full = good.contents();
    const bad_case cases[] = {
        {"tile code 2 of two tiles", "vornmap.map", with([](fixture::map_file &m) { m.tile(99, 99, 2); }), false,
         "Error tile code beyond the tile set in map file.\n"},
        {"tile code 255", "vornmap.map", with([](fixture::map_file &m) { m.tile(0, 0, 255); }), false,
         "Error tile code beyond the tile set in map file.\n"},
        {"object code 3 of two objects", "vornmap.map", with([](fixture::map_file &m) { m.object(40, 60, 3); }),
         false, "Error object code beyond the object set in map file.\n"},
        {"unit byte 7", "vornmap.map", with([](fixture::map_file &m) { m.unit(9, 9, 7); }), false,
         "Error unknown guy type in map file.\n"},
        {"unit byte 255", "vornmap.map", with([](fixture::map_file &m) { m.unit(9, 9, 255); }), false,
         "Error unknown guy type in map file.\n"},
        {"no map", "vornmap.map", {}, true, "Error opening map file.\n"},
        {"empty map", "vornmap.map", {}, false, "Error reading tile map file.\n"},
        {"15000 bytes", "vornmap.map", cut(full, 15000), false, "Error reading object map file.\n"},
        {"29999 bytes", "vornmap.map", cut(full, 29999), false, "Error reading guy map file.\n"},
    };
    for (const auto &c : cases)
        expect_refused(c);
}

TEST_F(BadFiles, PaletteAndBackground)
{
    const bytes background = fixture::standard_background();
    const bad_case cases[] = {
        {"no palette", "glorm.pal", {}, true, "Error opening glorm.pal.\n"},
        {"767 bytes of palette", "glorm.pal", cut(fixture::palette_file(), 767), false,
         "Error reading from glorm.pal\n\n"},
        {"no background", "bkgrnd.pcx", {}, true, "Error opening PCX.\n"},
        {"background cut inside its header", "bkgrnd.pcx", cut(background, 127), false, "Error reading pcx header.\n"},
        {"background of 896 bytes", "bkgrnd.pcx", cut(background, 896), false, "Error reading compressed data.\n"},
    };
    for (const auto &c : cases)
        expect_refused(c);
}

TEST(GoodFiles, EdgesOfWhatTheSetsServe)
{
    // The highest codes the standard sets serve, a longer map file and a
    // palette with bytes to spare all load.
    fixture::map_file map;
    map.tile(99, 99, 1).object(98, 98, 2).unit(0, 0, 6);
    bytes long_map = map.contents();
    long_map.resize(31000, 0xFF);
    bytes long_palette = fixture::palette_file();
    long_palette.resize(800, 0xFF);
    screen::open_battle battle(map, {{"vornmap.map", long_map}, {"glorm.pal", long_palette}});
    EXPECT_EQ(nguys, 1);
    EXPECT_EQ(tilemap[99 * 100 + 99], 1);
    EXPECT_EQ(objmap[98 * 100 + 98], 2);
    EXPECT_EQ(0, std::memcmp(DacPalette, fixture::palette_file().data(), 768));
}

}
