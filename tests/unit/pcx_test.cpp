// The background picture loader: pictures written by an independent encoder
// (ImageMagick) decoded pixel for pixel, hand-made files for the corners of
// the run-length code, and the files it refuses.
#include "game/vorn.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The encoder is run from this fixed path, and only one test needs it; that test skips itself when
// the program cannot be executed.
const char *const CONVERT = "/usr/bin/convert";

using fixture::bytes;

// Covers the four planes in one go, so the pages next to the one under test are marked too; sizeof
// gives the full size because VideoPlanes is an array here.
void fill_planes(unsigned char value) { std::memset(VideoPlanes, value, sizeof VideoPlanes); }

// The 320 x 240 pixels of the page at offset `page`, row by row.
std::vector<unsigned char> page_pixels(unsigned page)
{
    // Reading back through x_get_pix gives plain row order, so the tests can compare pixels
    // without knowing how they are spread over the planes.
    std::vector<unsigned char> px(320 * 240);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            px[y * 320 + x] = x_get_pix(x, y, page);
    return px;
}

// True when every byte of the planes outside the page at `page` still holds
// `value`.
bool untouched_outside(unsigned page, unsigned char value)
{
    // Offsets count bytes within one plane. A page holds 320 * 240 / 4 = 19200 bytes in each of
    // the four planes, so for page 19200 the offsets 19200..38399 are passed over.
    for (int p = 0; p < 4; p++)
        for (unsigned i = 0; i < XKIT_PLANE_SIZE; i++)
            if ((i < page || i >= page + 19200) && VideoPlanes[p][i] != value)
                return false;
    return true;
}

// A PCX file: header for xmin..xmax, ymin..ymax, the given data bytes, then
// the palette marker and a palette.
bytes pcx_with_data(const bytes &data, int xmin = 0, int xmax = 319, int ymin = 0, int ymax = 239,
                    unsigned char palette_seed = 0)
{
    datafiles::pcx_fields header;
    // Both ends of the rectangle are inclusive: 0..319 is 320 pixels wide.
    header.xmin = xmin;
    header.xmax = xmax;
    header.ymin = ymin;
    header.ymax = ymax;
    datafiles::palette pal;
    // The values stay in 0..63. Seeds 0 and 33 give palettes that differ in every byte, since 33
    // is not a multiple of 64.
    for (int i = 0; i < 768; i++)
        pal[i] = static_cast<unsigned char>((i * 5 + palette_seed) % 64);
    return datafiles::pcx_file(datafiles::pcx_header(header), data, pal);
}

class Pcx : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fixture::temp_dir();
        // 0xEE means "not drawn" in the checks. This fill serves only the first picture of a test;
        // tests that draw several fill the planes again before the next one.
        fill_planes(0xEE);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string file(const std::string &name) const { return dir_ + "/" + name; }
    // Returns the path so that a call can sit inside the draw_pcx call. The temporary string, and
    // with it the c_str() pointer, lives until that whole statement ends.
    std::string write(const std::string &name, const bytes &contents) const
    {
        fixture::write_file(file(name), contents);
        return file(name);
    }
    std::string dir_;
};

// ---- Files written by ImageMagick --------------------------------------

struct rgb {
    unsigned char r, g, b;
    bool operator==(const rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// 256 distinct colours, so that ImageMagick keeps every one in its palette.
rgb colour(int i)
{
    // 37 is odd, so i * 37 % 256 takes a different value for each i in 0..255 and red alone tells
    // the colours apart. Colour 1 is (37, 104, 60).
    return {static_cast<unsigned char>(i * 37 % 256), static_cast<unsigned char>((i * 91 + 13) % 256),
            static_cast<unsigned char>((i * 53 + 7) % 256)};
}

bytes ppm(const std::vector<int> &indices)
{
    // The size is fixed in the header, so `indices` must hold exactly 320 * 240 entries; three raw
    // bytes follow for each.
    std::string head = "P6\n320 240\n255\n";
    bytes out(head.begin(), head.end());
    for (int i : indices) {
        rgb c = colour(i);
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
    return out;
}

TEST_F(Pcx, PicturesFromAnIndependentEncoderDecodePixelForPixel)
{
    if (access(CONVERT, X_OK) != 0)
        GTEST_SKIP() << CONVERT << " is not installed (Debian package imagemagick)";
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    struct picture {
        const char *what;
        std::vector<int> indices;
    };
    std::vector<picture> pictures(3);
    pictures[0].what = "runs longer than 63, lone pixels of colours above 191, rows alike at their ends";
    pictures[1].what = "noise in all 256 colours";
    pictures[2].what = "one colour";
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            // Three kinds of row take turns. Row 3 has bands of 70 equal pixels (colour 3, then 4
            // from x = 70), more than one run can hold. In row 4 neighbours differ by 7, so there
            // are no runs. Row 5 has runs of five and ends in two pixels of 200, a colour that
            // needs a run byte even when alone.
            int a = y % 3 == 0 ? (x / 70 + y) % 256 : y % 3 == 1 ? (x * 7 + y) % 256 : x >= 318 ? 200 : x / 5;
            pictures[0].indices.push_back(y == 0 && x < 256 ? x : a);   // every colour at least once
            pictures[1].indices.push_back(y == 0 && x < 256 ? x : static_cast<int>(rng() % 256));
            pictures[2].indices.push_back(y == 0 && x < 256 ? x : 193);
        }
    for (const auto &pic : pictures) {
        SCOPED_TRACE(pic.what);
        std::string src = write("source.ppm", ppm(pic.indices));
        std::string pcx = file("picture.pcx");
        // The options ask for an indexed picture of up to 256 colours, the form whose palette sits
        // at the end of the file.
        auto r = fixture::run(std::string(CONVERT) + " " + src + " -type Palette -colors 256 " + pcx);
        ASSERT_EQ(r.status, 0) << r.out;
        bytes contents = fixture::read_file(pcx);
        // 897 is 128 header bytes, the marker and 768 palette bytes, so a larger file has at least
        // one byte of picture data. The indexing from the end below relies on this.
        ASSERT_GT(contents.size(), 897u);
        ASSERT_EQ(contents[contents.size() - 769], 12) << "the palette marker";
        const unsigned char *palette = &contents[contents.size() - 768];

        fill_planes(0xEE);
        vorn::draw_pcx(pcx.c_str(), 19200);
        auto shown = page_pixels(19200);
        for (int i = 0; i < 320 * 240; i++) {
            // The encoder may number its palette in an order of its own, so the drawn index is
            // looked up in the file's palette and the colours are compared, not the indices.
            rgb want = colour(pic.indices[i]);
            rgb got{palette[shown[i] * 3], palette[shown[i] * 3 + 1], palette[shown[i] * 3 + 2]};
            ASSERT_TRUE(got == want) << "pixel " << i % 320 << "," << i / 320 << " index " << int(shown[i]);
        }
        EXPECT_TRUE(untouched_outside(19200, 0xEE));
    }
}

// ---- Hand-made files ---------------------------------------------------

TEST_F(Pcx, RunLengthCodeAndItsCorners)
{
    // These values are all below 0xC0, so each byte is one pixel. They fill row 0 up to x = 317,
    // which gets 317 % 100 = 17.
    bytes lone_318;
    for (int i = 0; i < 318; i++)
        lone_318.push_back(static_cast<unsigned char>(i % 100));
    struct probe {
        int x, y, colour;
    };
    // A byte from 0xC1 up is a run: its low six bits are the length and the next byte is the
    // colour, so 0xC5 is five pixels and 0xFF is 63. Probes that expect 0xEE check that drawing
    // stopped there.
    struct code_case {
        const char *what;
        bytes data;
        std::vector<probe> probes;
    } cases[] = {
        {"0xC5 7 draws five pixels of colour 7", {0xC5, 7, 1}, {{0, 0, 7}, {4, 0, 7}, {5, 0, 1}, {6, 0, 0xEE}}},
        {"0xC0 draws one pixel of colour 192", {0xC0, 3}, {{0, 0, 192}, {1, 0, 3}, {2, 0, 0xEE}}},
        {"a run of one carries a colour above 192",
         {0xC1, 0xC1, 0xC2, 0xFF},
         {{0, 0, 0xC1}, {1, 0, 0xFF}, {2, 0, 0xFF}, {3, 0, 0xEE}}},
        {"a run of 63", {0xFF, 9}, {{62, 0, 9}, {63, 0, 0xEE}}},
        {"a run byte just before the marker takes the marker as its colour",
         {0xC3},
         {{0, 0, 12}, {2, 0, 12}, {3, 0, 0xEE}}},
        {"a run two pixels before a row end carries on in the next row",
         lone_318,
         {{317, 0, 17}, {318, 0, 9}, {319, 0, 9}, {0, 1, 9}, {2, 1, 9}, {3, 1, 0xEE}}},
    };
    // Index 5 is the row-end case, so it must keep its place in the list. The run of five covers x
    // = 318 and 319, then 0..2 of row 1.
    cases[5].data.push_back(0xC5);
    cases[5].data.push_back(9);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fill_planes(0xEE);
        vorn::draw_pcx(write("code.pcx", pcx_with_data(c.data)).c_str(), 0);
        for (auto p : c.probes)
            EXPECT_EQ(x_get_pix(p.x, p.y, 0), p.colour) << p.x << "," << p.y;
        EXPECT_EQ(x_get_pix(319, 239, 0), 0xEE) << "pixels the data does not reach are left alone";
        EXPECT_TRUE(untouched_outside(0, 0xEE));
    }
}

TEST_F(Pcx, ThePaletteMarkerIsNeverDrawn)
{
    // A picture one pixel short: the marker would land on the last pixel.
    bytes data;
    // 76799 pixels make 1219 runs of 63 and a last run of 2. The data ends exactly at (318, 239),
    // and the next byte in the file is the marker, 12.
    for (int n = 0; n < 320 * 240 - 1; n += 63) {
        int run = std::min(63, 320 * 240 - 1 - n);
        data.push_back(static_cast<unsigned char>(192 + run));
        data.push_back(40);
    }
    vorn::draw_pcx(write("short.pcx", pcx_with_data(data)).c_str(), 19200);
    EXPECT_EQ(x_get_pix(318, 239, 19200), 40);
    EXPECT_EQ(x_get_pix(319, 239, 19200), 0xEE);
}

TEST_F(Pcx, OnlyTheSizeOfTheHeaderRectangleCountsAndTheFilesPaletteIsIgnored)
{
    std::vector<unsigned char> pixels(320 * 240);
    // The value rises by 3 along a row and by 1 down a column, modulo 256, so a picture shifted by
    // one pixel or one row would not match. Pixel (100, 10) is 310 - 256 = 54.
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = static_cast<unsigned char>((i % 320) * 3 + i / 320);
    bytes standard = fixture::pcx_file(pixels);
    // Cuts off the 128-byte header and the 769 bytes of marker and palette, leaving compressed
    // data that can go under other headers.
    bytes data(standard.begin() + 128, standard.end() - 769);

    vorn::draw_pcx(write("a.pcx", pcx_with_data(data)).c_str(), 19200);
    auto reference = page_pixels(19200);
    EXPECT_TRUE(reference == pixels);

    unsigned char dac[768];
    std::memcpy(dac, DacPalette, sizeof dac);
    struct {
        // The first two rectangles are moved but keep their size: 329 - 10 + 1 = 320, 314 + 5 + 1
        // = 320 and 246 - 7 + 1 = 240. The third changes only the palette.
        int xmin, xmax, ymin, ymax;
        unsigned char palette_seed;
    } variants[] = {
        {10, 329, 0, 239, 0},
        {-5, 314, 7, 246, 0},
        {0, 319, 0, 239, 33},
    };
    for (auto v : variants) {
        fill_planes(0xEE);
        vorn::draw_pcx(write("b.pcx", pcx_with_data(data, v.xmin, v.xmax, v.ymin, v.ymax, v.palette_seed)).c_str(),
                       19200);
        EXPECT_TRUE(page_pixels(19200) == reference) << v.xmin << " " << v.ymin << " palette " << int(v.palette_seed);
    }
    EXPECT_EQ(0, std::memcmp(dac, DacPalette, sizeof dac)) << "the file's palette never reaches the display";
}

TEST_F(Pcx, DataBeyondTheLastRowIsIgnored)
{
    // 241 rows of colour 9, then a long tail of single pixels.
    bytes data;
    // Each pass adds 63 + 1 = 64 pixels, and five passes make a row, so 1205 passes give exactly
    // 241 rows.
    for (int n = 0; n < 320 * 241; n += 64) {
        data.push_back(0xC0 + 63);
        data.push_back(9);
        data.push_back(9);
    }
    // Colour 1 differs from both 9 and 0xEE, so a tail pixel drawn on the page or beyond it would
    // show.
    data.insert(data.end(), 30000, 1);
    for (unsigned page : {0u, 19200u, 38400u}) {
        fill_planes(0xEE);
        vorn::draw_pcx(write("long.pcx", pcx_with_data(data)).c_str(), page);
        auto px = page_pixels(page);
        EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](unsigned char c) { return c == 9; })) << page;
        EXPECT_TRUE(untouched_outside(page, 0xEE)) << "page " << page;
    }
}

// ---- Files refused -----------------------------------------------------

TEST_F(Pcx, BadFilesStopWithTheirMessage)
{
    // In this style the child process starts the test program anew and repeats the test up to the
    // statement being checked, so the files are written again there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    bytes good = pcx_with_data({0xC5, 7});
    bytes short_header(good.begin(), good.begin() + 100);
    bytes no_data = pcx_with_data({});
    // With no data the marker sits right behind the header, at offset 128. Removing it leaves 128
    // + 768 bytes.
    no_data.erase(no_data.begin() + 128);   // header and palette only: 896 bytes
    bytes tiny(good.begin(), good.begin() + 500);
    struct {
        const char *what;
        bytes contents;
        // The pattern lets other lines come before the message, but the message must be a whole
        // line and the last thing printed.
        const char *message;
    } cases[] = {
        {"header cut short", short_header, "(^|\n)Error reading pcx header\\.\n$"},
        {"320 x 200", pcx_with_data({0xC5, 7}, 0, 319, 0, 199), "(^|\n)Wrong size PCX\\.\n$"},
        {"321 x 240", pcx_with_data({0xC5, 7}, 0, 320, 0, 239), "(^|\n)Wrong size PCX\\.\n$"},
        {"no picture data", no_data, "(^|\n)Error reading compressed data\\.\n$"},
        {"shorter than header and palette", tiny, "(^|\n)Error reading compressed data\\.\n$"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = write("bad.pcx", c.contents);
        // EXPECT_EXIT matches only what the child writes to standard error, so dup2 first sends
        // standard output there as well.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                vorn::draw_pcx(path.c_str(), 0);
            },
            ::testing::ExitedWithCode(255), c.message);
    }
    // Only the name is built; nothing is written under it, so the open itself must fail.
    std::string missing = file("missing.pcx");
    EXPECT_EXIT(
        {
            dup2(2, 1);
            vorn::draw_pcx(missing.c_str(), 0);
        },
        ::testing::ExitedWithCode(255), "(^|\n)Error opening PCX\\.\n$");
}

}
