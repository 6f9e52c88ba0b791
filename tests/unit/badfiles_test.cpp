// Data files that the game cannot use: each stops the game with its message
// on the screen and status 255, before anything reads outside what was
// loaded, and says on stderr just before which file it is and what is wrong
// with it. Every case opens the game and a battle on the standard data
// folder with one file changed.
#include "tests/unit/screen_support.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace vorn;
using fixture::bytes;

namespace {

// What the screen shows, as a regular expression: the whole of the last
// lines printed.
std::string exactly(const std::string &text)
{
    // The pattern must begin at the start of a line and run to the end of the output, so extra
    // text after the expected message fails the case, while lines printed earlier do not matter.
    std::string re = "(^|\n)";
    for (char ch : text) {
        // Messages hold characters with a meaning in regular expressions. Unescaped, the brackets
        // in "square (99, 99)" would form a group and match the text without them.
        if (std::string(".[]()*+?{}|^$\\").find(ch) != std::string::npos)
            re += '\\';
        re += ch;
    }
    return re + "$";
}

// A length beyond the end gives the whole file instead of reading past it.
bytes cut(const bytes &b, size_t n) { return bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }

// Builds a unit file whose counts may disagree with its data: block k announces declared[k]
// bitmaps but holds present[k], so both lists need the same length. types_field replaces the
// number of types in the header, and -1 keeps the true number of blocks.
bytes guys_with(const std::vector<int> &declared, const std::vector<int> &present, int types_field = -1)
{
    int types = types_field >= 0 ? types_field : static_cast<int>(declared.size());
    // The type count is written low byte first: 6 becomes 6, 0 and 256 becomes 0, 1.
    bytes out{static_cast<unsigned char>(types & 0xFF), static_cast<unsigned char>((types >> 8) & 0xFF)};
    for (size_t k = 0; k < declared.size(); k++) {
        std::vector<fixture::bitmap> block(static_cast<size_t>(present[k]), fixture::solid(30));
        auto b = fixture::set_file_declaring(declared[k], block);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

std::vector<fixture::bitmap> solids(int n)
{
    return std::vector<fixture::bitmap>(static_cast<size_t>(n), fixture::solid(16));
}

enum file_change { CONTENTS, MISSING, FOLDER };

// One broken file and the refusal expected for it. contents counts only with CONTENTS; the MISSING
// and FOLDER cases leave it empty.
struct bad_case {
    const char *what;
    const char *file;   // the file changed
    bytes contents;
    file_change change;    // new contents, or the file removed, or a folder in its place
    std::string detail;    // the line on stderr, after "vorn: FILE: "
    std::string printed;   // what the game prints last
};

// Opens a battle with the one changed file in a child process and checks its exit status and last
// lines. New contents go through screen::replacements; a missing file or a folder in its place is
// arranged by hand in a folder the child makes.
void expect_refused(const bad_case &c)
{
    SCOPED_TRACE(c.what);
    screen::replacements files;
    if (c.change == CONTENTS)
        files[c.file] = c.contents;
    fixture::map_file map;
    map.unit(1, 1, 1).unit(5, 5, 6);
    const char *changed = c.change != CONTENTS ? c.file : nullptr;
    const bool folder = c.change == FOLDER;
    // The death test compares only what the child writes to stderr, so stdout is pointed there too
    // and the screen's message can be checked along with the detail line. If the game accepts the
    // bad file, the child reaches the exit with 0 and the case fails.
    EXPECT_EXIT(
        {
            // The screen's text after the line on stderr, each in its
            // order: nothing of the child's own start may wait in stdout.
            (void)std::fflush(stdout);
            dup2(2, 1);
            if (changed) {
                // The standard folder without this file: written, then
                // the file taken away (or a folder put there) before the
                // game starts.
                std::string dir = fixture::temp_dir();
                fixture::write_data_dir(dir, map);
                std::string path = dir + "/" + changed;
                // Trouble in preparing the folder ends with 1, not 255, so it cannot pass for a
                // refusal by the game.
                if (std::remove(path.c_str()) != 0)
                    std::exit(1);
                if ((folder && mkdir(path.c_str(), 0755) != 0) || chdir(dir.c_str()) != 0)
                    std::exit(1);
                opengame();
                openrt();
            } else {
                // The refusal is expected while this object is being constructed, so nothing is
                // done with it afterwards.
                screen::open_battle battle(map, files);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), exactly("vorn: " + std::string(c.file) + ": " + c.detail + "\n" + c.printed));
}

// The second half is the C library's text for ENOENT, so these cases depend on its messages being
// in English.
const std::string no_such_file = "cannot open it: No such file or directory";

class BadFiles : public ::testing::Test {
protected:
    // In this style the test program is started afresh for each death test instead of only being
    // forked, so a child does not inherit game state left by tests that ran earlier.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(BadFiles, GraphicSets)
{
    // Two count bytes and two bitmaps of 400 bytes make 802 bytes. Cut to 300, the file leaves 298
    // bytes of the first bitmap, the number the message must give.
    const bytes tiles = fixture::standard_tiles();
    // The number in "Error reading obj file" tells where the set ran out: 1 for the first bitmap,
    // 2 for a later one. The bad counts come with bitmaps behind them, so it is the count that
    // gets refused and not a short file. The set of 52 is well formed but one bitmap below what is
    // needed.
    const bad_case cases[] = {
        {"no tile file", "vorntil.dat", {}, MISSING, no_such_file, "Error opening a tile file.\n"},
        {"empty tile file", "vorntil.dat", {}, CONTENTS, "the file is empty", "Error reading from obj file.\n"},
        {"one byte of count",
         "vorntil.dat",
         {2},
         CONTENTS,
         "the file ends inside the bitmap count",
         "Error reading from obj file.\n"},
        {"only the count", "vorntil.dat", cut(tiles, 2), CONTENTS, "the set ends after 0 of 2 bitmaps",
         "Error reading obj file 1.\n"},
        {"first bitmap cut short", "vorntil.dat", cut(tiles, 300), CONTENTS,
         "the set ends after 0 of 2 bitmaps, 298 bytes into bitmap 1", "Error reading obj file 1.\n"},
        {"5 declared, 4 present", "vornobj.dat", fixture::set_file_declaring(5, solids(4)), CONTENTS,
         "the set ends after 4 of 5 bitmaps", "Error reading obj file 2.\n"},
        {"count 0", "vorntil.dat", fixture::set_file_declaring(0, solids(2)), CONTENTS,
         "the set declares 0 bitmaps; it needs at least one", "Error bad bitmap count in obj file.\n"},
        {"count -1", "vornobj.dat", fixture::set_file_declaring(-1, solids(2)), CONTENTS,
         "the set declares -1 bitmaps; it needs at least one", "Error bad bitmap count in obj file.\n"},
        {"count -32768", "misc.dat", fixture::set_file_declaring(-32768, solids(60)), CONTENTS,
         "the set declares -32768 bitmaps; it needs at least one", "Error bad bitmap count in obj file.\n"},
        {"no misc file", "misc.dat", {}, MISSING, no_such_file, "Error opening a tile file.\n"},
        {"misc set of 52", "misc.dat", fixture::set_file(solids(52)), CONTENTS,
         "52 bitmaps; the miscellaneous set needs at least 53", "Error too few bitmaps in misc file.\n"},
        {"a folder for the object set",
         "vornobj.dat",
         {},
         FOLDER,
         "cannot read it: Is a directory",
         "Error reading from obj file.\n"},
    };
    for (const auto &c : cases)
        expect_refused(c);
}

TEST_F(BadFiles, UnitSprites)
{
    const std::vector<int> six(6, 130);
    // A block takes 2 + 130 * 400 = 52002 bytes, after 2 bytes for the type count. The first cut
    // keeps two blocks, the third one's count and 399 bytes, one short of a bitmap. The second
    // stops one byte before block 1 ends, so 129 bitmaps are whole. The third ends exactly after
    // bitmap 112 of block 3. In the last case 165 bitmaps get past the 160th but not to the 170
    // declared.
    const bad_case cases[] = {
        {"no unit file", "vornguys.dat", {}, MISSING, no_such_file, "Error opening guy file.\n"},
        {"empty unit file", "vornguys.dat", {}, CONTENTS, "the file is empty", "Error reading guy file.\n"},
        {"half a type count",
         "vornguys.dat",
         {6},
         CONTENTS,
         "the file ends inside the number of unit types",
         "Error reading guy file.\n"},
        {"five types", "vornguys.dat", guys_with({130, 130, 130, 130, 130}, {130, 130, 130, 130, 130}), CONTENTS,
         "5 unit types; the game needs at least 6", "Error too few guy types in guy file.\n"},
        {"no types", "vornguys.dat", guys_with({}, {}), CONTENTS, "0 unit types; the game needs at least 6",
         "Error too few guy types in guy file.\n"},
        {"256 types, read as 0", "vornguys.dat", guys_with(six, six, 256), CONTENTS,
         "0 unit types (of the count 256 only the low byte counts); the game needs at least 6",
         "Error too few guy types in guy file.\n"},
        {"six types declared, five blocks", "vornguys.dat",
         guys_with({130, 130, 130, 130, 130}, {130, 130, 130, 130, 130}, 6), CONTENTS,
         "the file ends before unit block 6 of 6", "Error reading from obj file.\n"},
        {"a block cut inside its first bitmap", "vornguys.dat",
         cut(guys_with(six, six), 2 + 2 * (2 + 130 * 400) + 2 + 399), CONTENTS,
         "unit block 3 ends after 0 of 130 bitmaps, 399 bytes into bitmap 1", "Error reading obj file 3.\n"},
        {"a block cut inside a later bitmap", "vornguys.dat", cut(guys_with(six, six), 2 + 2 + 130 * 400 - 1), CONTENTS,
         "unit block 1 ends after 129 of 130 bitmaps, 399 bytes into bitmap 130", "Error reading obj file 4.\n"},
        {"a block cut between bitmaps", "vornguys.dat",
         cut(guys_with(six, six), 2 + 2 * (2 + 130 * 400) + 2 + 112 * 400), CONTENTS,
         "unit block 3 ends after 112 of 130 bitmaps", "Error reading obj file 4.\n"},
        {"a block of 129", "vornguys.dat", guys_with({130, 130, 129, 130, 130, 130}, {130, 130, 129, 130, 130, 130}),
         CONTENTS, "unit block 3 of 6 holds 129 bitmaps; a unit needs 130", "Error too few bitmaps in guy file.\n"},
        {"a block of count 0", "vornguys.dat", guys_with({130, 0, 130, 130, 130, 130}, {130, 1, 130, 130, 130, 130}),
         CONTENTS, "unit block 2 declares 0 bitmaps; it needs at least one", "Error bad bitmap count in obj file.\n"},
        {"the file ends inside the surplus of a block of 170", "vornguys.dat", guys_with({170}, {165}, 6), CONTENTS,
         "the file ends inside the bitmaps past the 160th of unit block 1", "Error reading from obj file.\n"},
    };
    for (const auto &c : cases)
        expect_refused(c);
}

TEST_F(BadFiles, MapsThatNameWhatTheSetsLack)
{
    fixture::map_file good;
    good.unit(1, 1, 1);
    // Each change is made to a copy of good, so a case differs from a loadable map in one square
    // only.
    auto with = [&](const std::function<void(fixture::map_file &)> &change) {
        fixture::map_file m = good;
        change(m);
        return m.contents();
    };
    // The map is three layers of 10000 bytes: tiles, objects, units. A cut at 15000 therefore
    // falls in the object layer, and one at 29999 leaves the unit layer a single byte short.
    const bytes full = good.contents();
    // Tile codes count from 0 and object codes from 1, so with two bitmaps in each set the first
    // codes refused are 2 and 3. Square (99, 99) is the last of its layer and (0, 0) the first, so
    // a check that misses either end shows up. The 255 cases would slip through a comparison that
    // took the byte as signed.
    const bad_case cases[] = {
        {"tile code 2 of two tiles", "vornmap.map", with([](fixture::map_file &m) { m.tile(99, 99, 2); }), CONTENTS,
         "tile code 2 on square (99, 99); the tile set holds 0 to 1",
         "Error tile code beyond the tile set in map file.\n"},
        {"tile code 255", "vornmap.map", with([](fixture::map_file &m) { m.tile(0, 0, 255); }), CONTENTS,
         "tile code 255 on square (0, 0); the tile set holds 0 to 1",
         "Error tile code beyond the tile set in map file.\n"},
        {"object code 3 of two objects", "vornmap.map", with([](fixture::map_file &m) { m.object(40, 60, 3); }),
         CONTENTS, "object code 3 on square (40, 60); the object set holds 1 to 2",
         "Error object code beyond the object set in map file.\n"},
        {"unit byte 7", "vornmap.map", with([](fixture::map_file &m) { m.unit(9, 9, 7); }), CONTENTS,
         "unit byte 7 on square (9, 9); the unit types are 1 to 6", "Error unknown guy type in map file.\n"},
        {"unit byte 255", "vornmap.map", with([](fixture::map_file &m) { m.unit(9, 9, 255); }), CONTENTS,
         "unit byte 255 on square (9, 9); the unit types are 1 to 6", "Error unknown guy type in map file.\n"},
        {"no map", "vornmap.map", {}, MISSING, no_such_file, "Error opening map file.\n"},
        {"empty map",
         "vornmap.map",
         {},
         CONTENTS,
         "the map ends after 0 of 30000 bytes, in the tile layer",
         "Error reading tile map file.\n"},
        {"a folder for the map",
         "vornmap.map",
         {},
         FOLDER,
         "cannot read it: Is a directory",
         "Error reading tile map file.\n"},
        {"15000 bytes", "vornmap.map", cut(full, 15000), CONTENTS,
         "the map ends after 15000 of 30000 bytes, in the object layer", "Error reading object map file.\n"},
        {"29999 bytes", "vornmap.map", cut(full, 29999), CONTENTS,
         "the map ends after 29999 of 30000 bytes, in the unit layer", "Error reading guy map file.\n"},
    };
    for (const auto &c : cases)
        expect_refused(c);
}

TEST_F(BadFiles, PaletteAndBackground)
{
    const bytes background = fixture::standard_background();
    // Several sizes are one byte short of a limit: 767 of the palette's 256 * 3, 127 of the
    // 128-byte header, and 896 where 128 + 1 + 768 = 897 is the least. The 320 x 200 picture is
    // complete in itself and fails on its height alone.
    const bad_case cases[] = {
        {"no palette", "glorm.pal", {}, MISSING, no_such_file, "Error opening glorm.pal.\n"},
        {"767 bytes of palette", "glorm.pal", cut(fixture::palette_file(), 767), CONTENTS,
         "the palette ends after 767 of 768 bytes", "Error reading from glorm.pal\n\n"},
        {"a folder for the palette",
         "glorm.pal",
         {},
         FOLDER,
         "cannot read it: Is a directory",
         "Error reading from glorm.pal\n\n"},
        {"no background", "bkgrnd.pcx", {}, MISSING, no_such_file, "Error opening PCX.\n"},
        {"background cut inside its header", "bkgrnd.pcx", cut(background, 127), CONTENTS,
         "the file ends after 127 of the header's 128 bytes", "Error reading pcx header.\n"},
        {"background of 896 bytes", "bkgrnd.pcx", cut(background, 896), CONTENTS,
         "896 bytes, too short for the header, picture data and palette (at least 897)",
         "Error reading compressed data.\n"},
        {"a 320 x 200 background", "bkgrnd.pcx", fixture::pcx_file(std::vector<unsigned char>(320 * 200, 5), 320, 200),
         CONTENTS, "the picture is 320 x 200; the background must be 320 x 240", "Wrong size PCX.\n"},
    };
    for (const auto &c : cases)
        expect_refused(c);
}

TEST(GoodFiles, EdgesOfWhatTheSetsServe)
{
    // The highest codes the standard sets serve, a longer map file and a
    // palette with bytes to spare all load.
    fixture::map_file map;
    // Tile 1, object 2 and unit 6 are the last codes allowed; one more of each is refused in the
    // tests above.
    map.tile(99, 99, 1).object(98, 98, 2).unit(0, 0, 6);
    bytes long_map = map.contents();
    // The filler is 0xFF because that value is refused as a tile or unit code: were the extra 1000
    // bytes taken for map data, the battle would not open.
    long_map.resize(31000, 0xFF);
    bytes long_palette = fixture::palette_file();
    long_palette.resize(800, 0xFF);
    // Opened in this process and not in a child, since it should succeed and the game's globals
    // are examined next.
    screen::open_battle battle(map, {{"vornmap.map", long_map}, {"glorm.pal", long_palette}});
    EXPECT_EQ(nguys, 1);
    EXPECT_EQ(tilemap[99 * 100 + 99], 1);
    EXPECT_EQ(objmap[98 * 100 + 98], 2);
    // Only the first 768 bytes are compared; the 32 spare ones must not have shifted the palette.
    EXPECT_EQ(0, std::memcmp(DacPalette, fixture::palette_file().data(), 768));
}

}
