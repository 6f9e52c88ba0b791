// The graphic set loaders: counts, the 160-bitmap limit, the planar form of
// what they store, the unit sprite blocks, and unit files with more types
// than the type table describes.
#include "tests/unit/screen_support.h"

#include <filesystem>

using namespace vorn;

namespace {

// Bitmap n of a test set: colour 40 + n everywhere but pixel (5, 1), which
// holds n.
fixture::bitmap numbered(int n)
{
    // Pixels lie row by row, 20 to a row, so (5, 1) is byte 25. The largest set here has 200
    // bitmaps, and 40 + 199 = 239 still fits in a byte.
    fixture::bitmap b = fixture::solid(static_cast<unsigned char>(40 + n));
    b[1 * 20 + 5] = static_cast<unsigned char>(n);
    return b;
}

std::vector<fixture::bitmap> numbered_set(int count)
{
    std::vector<fixture::bitmap> set;
    for (int n = 0; n < count; n++)
        set.push_back(numbered(n));
    return set;
}

// Pixel (x, y) of bitmap n of a loaded set.
int pixel(const unsigned char *set, int n, int x, int y) { return set[n * 402 + 2 + (x % 4) * 100 + y * 5 + x / 4]; }

class Sets : public ::testing::Test {
protected:
    void SetUp() override { dir_ = fixture::temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const fixture::bytes &contents)
    {
        // The name is the same on each call, so a new file replaces the last one and must be
        // loaded before the next is written.
        std::string path = dir_ + "/set.dat";
        fixture::write_file(path, contents);
        return path;
    }
    std::string dir_;
};

TEST_F(Sets, LoadsTheDeclaredBitmapsUpTo160)
{
    // In the last two cases 200 are declared and 160 loaded. The very last holds no more than
    // those 160, so the loader may not insist on bytes it would drop anyway.
    struct {
        int declared, present, loaded;
    } cases[] = {{3, 3, 3}, {1, 1, 1}, {160, 160, 160}, {200, 200, 160}, {200, 160, 160}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.declared << " declared, " << c.present << " present");
        unsigned char *set = nullptr;
        int number = -1;
        unsigned result =
            loadtiles(write(fixture::set_file_declaring(c.declared, numbered_set(c.present))).c_str(), &set, &number);
        EXPECT_EQ(result, static_cast<unsigned>(c.loaded));
        EXPECT_EQ(number, c.loaded);
        // A stored bitmap takes 402 bytes: two header bytes, then four planes of 100, with pixel x
        // in plane x % 4. Pixel (5, 1) is therefore at 2 + 100 + 5 + 1 = 108, and (19, 19) at 2 +
        // 300 + 95 + 4 = 401, the last byte of the record.
        for (int n = 0; n < c.loaded; n++) {
            ASSERT_EQ(set[n * 402], 5);
            ASSERT_EQ(set[n * 402 + 1], 20);
            ASSERT_EQ(pixel(set, n, 5, 1), n) << "bitmap " << n;
            ASSERT_EQ(pixel(set, n, 19, 19), 40 + n) << "bitmap " << n;
            ASSERT_EQ(set[n * 402 + 108], n) << "pixel (5, 1) at byte 108";
        }
        myfree(set);
    }
}

// Unit files: per type a block of its own count; type k, bitmap n is
// colour 30 + k with n in pixel (0, 0).
TEST_F(Sets, UnitBlocksAreReadEachFromItsOwnCount)
{
    // The colour tells the type and the corner pixel the bitmap, so a block read from the wrong
    // place gives a wrong value in one or the other. The number wraps above 255 in the block of
    // 300, which does no harm as the checks stop at 129.
    auto picture = [](int k, int n) {
        fixture::bitmap b = fixture::solid(static_cast<unsigned char>(30 + k));
        b[0] = static_cast<unsigned char>(n);
        return b;
    };
    struct {
        const char *what;
        int high_byte;
        std::vector<int> declared, present;
    } cases[] = {
        {"six blocks of 130", 0, {130, 130, 130, 130, 130, 130}, {130, 130, 130, 130, 130, 130}},
        {"the count's high byte is ignored", 1, {130, 131, 132, 133, 134, 135}, {130, 131, 132, 133, 134, 135}},
        {"a block of more than 160 is cut and its surplus skipped",
         0,
         {130, 170, 130, 300, 130, 140},
         {130, 170, 130, 300, 130, 140}},
        {"the last block's surplus may be missing", 0, {130, 130, 130, 130, 130, 200}, {130, 130, 130, 130, 130, 160}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int types = static_cast<int>(c.declared.size());
        // The type count takes two bytes, low byte first. With a high byte of 1 the pair would
        // make 262 types, but the loader must still see 6.
        fixture::bytes file{static_cast<unsigned char>(types), static_cast<unsigned char>(c.high_byte)};
        for (int k = 0; k < types; k++) {
            std::vector<fixture::bitmap> block;
            for (int n = 0; n < c.present[k]; n++)
                block.push_back(picture(k, n));
            // A block declaring 170 carries 10 bitmaps too many. If they were not skipped, the
            // next block's count would be read out of the middle of picture data.
            auto b = fixture::set_file_declaring(c.declared[k], block);
            file.insert(file.end(), b.begin(), b.end());
        }
        loadguys(write(file).c_str());
        ASSERT_EQ(guytypes, types);
        // This is neither a sum nor a maximum: blocks of 130, 170, 130, 300, 130 and 140 must give
        // 140, and a last block of 200 gives 160.
        EXPECT_EQ(totalguys, std::min(c.declared.back(), 160)) << "the last block's count";
        // The smallest block has 130 bitmaps, so the numbers tried, up to 129, exist in each block
        // of each case.
        for (int k = 0; k < types; k++)
            for (int n : {0, 9, 80, 125, 129}) {
                EXPECT_EQ(pixel(guydata[k], n, 0, 0), n) << "type " << k << " bitmap " << n;
                EXPECT_EQ(pixel(guydata[k], n, 7, 3), 30 + k) << "type " << k << " bitmap " << n;
            }
        // The blocks go first, since their pointers live in the guydata array that is freed after
        // them. The global is then cleared so that nothing later follows a dead pointer.
        for (int k = 0; k < types; k++)
            myfree(guydata[k]);
        myfree(guydata);
        guydata = nullptr;
    }
}

// A unit file of seven types: the seventh has sprites but no attributes.
screen::replacements seven_types()
{
    return {{"vornguys.dat", fixture::guy_file(7, 130, [](int k, int n) {
                 fixture::bitmap b = fixture::solid(static_cast<unsigned char>(30 + k));
                 b[0] = static_cast<unsigned char>(n);
                 return b;
             })}};
}

TEST(UnitTypes, AUnitFileWithMoreTypesPlaysWithTheSixDefinedOnes)
{
    fixture::map_file map;
    for (int kind = 1; kind <= 6; kind++)
        map.unit(kind, 1, static_cast<unsigned char>(kind));
    screen::open_battle battle(map, seven_types());
    EXPECT_EQ(guytypes, 7);
    EXPECT_EQ(nguys, 6);
    EXPECT_EQ(pguys, 3);
    EXPECT_EQ(cguys, 3);
    selectguy(screen::unit_at(6, 1));
    // The pointer is put well away from the two pixels read below, (213, 35) and (16, 92).
    MouseX = 20;
    MouseY = 200;
    screen::draw_pass(0, 0);
    // Kind 6 in the map is type 5 in the file, hence colour 30 + 5 = 35. Reading 5 pixels into the
    // sprite avoids its corner, which holds the bitmap number and would vary with the picture
    // shown.
    EXPECT_EQ(screen::shown(208 + 5, 30 + 5), 35);   // type 5 on square (6, 1)
    EXPECT_EQ(screen::shown(11 + 5, 87 + 5), 35);    // and in the panel
}

TEST(UnitTypes, AMapUnitOfATypeWithoutAttributesIsRefused)
{
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // bare fork, so it does not inherit a half-copied state if threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fixture::map_file map;
    map.unit(1, 1, 1).unit(50, 50, 7);
    // A death test matches only standard error, so the child first points standard output there.
    // The pattern's closing anchor makes the message the last thing printed before the exit.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            screen::open_battle battle(map, seven_types());
        },
        ::testing::ExitedWithCode(255), "(^|\n)Error unknown guy type in map file\\.\n$");
}

}
