// Pictures of passes saved by vorn-sim --shot, read back with libpng: the
// visible page of that pass, in the game's palette scaled to 8 bits; and
// the briefing of a battle of our own held against its reference picture.
#include "session/front/minimap_marks.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct picture {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;   // 3 bytes a pixel, row by row
    bool paletted = false;
};

picture read_png(const std::string &path)
{
    picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return p;
    p.paletted = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.format = PNG_FORMAT_RGB;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    p.ok = png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) != 0;
    return p;
}

// Colour i of the fixture palette, (i mod 64, (i / 4) mod 64, 63 - i mod 64),
// as the picture must show it.
std::vector<int> fixture_rgb(int i)
{
    auto eight = [](int v) { return (v * 255 + 31) / 63; };
    return {eight(i % 64), eight((i / 4) % 64), eight(63 - i % 64)};
}

std::vector<int> at(const picture &p, int x, int y)
{
    size_t o = (static_cast<size_t>(y) * p.width + x) * 3;
    return {p.rgb[o], p.rgb[o + 1], p.rgb[o + 2]};
}

TEST(Shot, SavesTheVisiblePageOfEachPassAskedFor)
{
    std::string dir = fixture::temp_dir();
    fixture::map_file map;
    map.tile(0, 0, 1).unit(3, 3, 1).unit(50, 50, 1).unit(90, 90, 2);
    fixture::write_data_dir(dir, map);
    auto r = fixture::run("timeout 60 " + fixture::sim_path() + " --data " + dir +
                          " --seed 1 --passes 8 --shot 0:" + dir + "/first.png --shot 5:" + dir + "/fifth.png");
    ASSERT_EQ(r.status, 0) << r.out;

    picture first = read_png(dir + "/first.png");
    ASSERT_TRUE(first.ok);
    EXPECT_TRUE(first.paletted);
    ASSERT_EQ(first.width, 320);
    ASSERT_EQ(first.height, 240);
    struct {
        int x, y, colour;
    } first_frame[] = {
        {0, 0, 5},     {319, 239, 5},  {88, 10, 17},  {107, 29, 17},
        {108, 10, 16}, {307, 229, 16}, {150, 75, 16},   // units appear from the first pass on
        {11, 8, 17},   {12, 8, 16},    {80, 77, 16},
    };
    for (auto p : first_frame)
        EXPECT_EQ(at(first, p.x, p.y), fixture_rgb(p.colour)) << "pass 0 at " << p.x << "," << p.y;

    picture fifth = read_png(dir + "/fifth.png");
    ASSERT_TRUE(fifth.ok);
    struct {
        int x, y, colour;
    } fifth_frame[] = {
        {150, 75, 30},                                      // the player's unit on square (3, 3)
        {160, 120, 100}, {167, 127, 100}, {168, 127, 16},   // the pointer where the game put it
        {11, 8, 120},                                       // the view's frame on the mini-map
        {46, 43, 4},                                        // the dot of the unit on square (50, 50)
        {0, 0, 5},
    };
    for (auto p : fifth_frame)
        EXPECT_EQ(at(fifth, p.x, p.y), fixture_rgb(p.colour)) << "pass 5 at " << p.x << "," << p.y;
    std::filesystem::remove_all(dir);
}

TEST(Shot, TheFrontEndsMiniMapShowsTheSidesInTheirColours)
{
    // A battle begun from the title screen: the player's unit on (50, 50)
    // and the computer's on (90, 90), kept still, in colours of their own, the player's
    // on (3, 3) under the view's frame, which stays; with the setting off,
    // the game's red for both.
    fixture::map_file map;
    map.unit(3, 3, 1).unit(50, 50, 1).unit(90, 90, 2);
    auto rgb = [](std::uint32_t c) { return std::vector<int>{int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)}; };
    struct {
        const char *settings;
        std::vector<int> player, computer;
    } cases[] = {
        {"", rgb(session::PLAYER_DOT), rgb(session::COMPUTER_DOT)},
        {"minimap_sides = false\n", fixture_rgb(4), fixture_rgb(4)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        std::string dir = fixture::temp_dir();
        fixture::write_data_dir(dir, map);
        std::filesystem::create_directories(dir + "/config/vorn");
        fixture::write_file(dir + "/config/vorn/settings.toml",
                            fixture::bytes(c.settings, c.settings + strlen(c.settings)));
        // Enter briefs the battle, Enter begins it; I keeps the computer's
        // unit where it is.
        const std::string script = "1 type #13\n2 type #13\n3 type i\n";
        fixture::write_file(dir + "/input.txt", fixture::bytes(script.begin(), script.end()));
        auto r = fixture::run("XDG_CONFIG_HOME=" + dir + "/config XDG_STATE_HOME=" + dir + "/state timeout 60 " +
                              fixture::sim_path() + " --data " + dir + " --menu --seed 1 --passes 20 --input " + dir +
                              "/input.txt --shot 12:" + dir + "/shot.png");
        ASSERT_EQ(r.status, 0) << r.out;
        picture shot = read_png(dir + "/shot.png");
        ASSERT_TRUE(shot.ok);
        EXPECT_EQ(at(shot, 46, 43), c.player) << "the player's unit on (50, 50)";
        EXPECT_EQ(at(shot, 74, 71), c.computer) << "the computer's unit on (90, 90)";
        EXPECT_EQ(at(shot, 13, 10), fixture_rgb(120)) << "the view's frame over the unit on (3, 3)";
        std::filesystem::remove_all(dir);
    }
}

// A battle of the data folder's campaign chosen on the title screen, drawn
// by the game's own art: its name, level, medals, whole brief, objectives
// and armies, the map with their starts marked and the army in the panel.
// Esc goes back to the title screen as it was. With VORN_WRITE_REFERENCE
// set, the picture is written as the new reference.
TEST(Shot, TheBriefingAsItsReferencePicture)
{
    std::string art = fixture::default_data_dir();
    if (art.empty())
        GTEST_SKIP() << "the default data is not built";
    std::string dir = fixture::temp_dir();
    fixture::copy_data_files(art, dir);
    fixture::map_file map;
    // A river from north to south (water is object 1), with a ford.
    for (int y = 0; y < 100; y++)
        for (int x = 40; x < 48; x++)
            if (y < 50 || y > 54)
                map.object(x, y, 1);
    map.unit(10, 12, 1).unit(14, 12, 3).unit(18, 12, 5).unit(70, 80, 2).unit(76, 84, 4).unit(82, 80, 4);
    std::filesystem::create_directories(dir + "/battles");
    fixture::write_file(dir + "/battles/ford.map", map.contents());
    const std::string toml = "name = \"The ford\"\n"
                             "brief = \"Hold the ford until their column tires. The river is cold and their "
                             "archers are many.\"\n"
                             "[[objective]]\nkind = \"survive\"\nseconds = 90\n"
                             "[medals]\nquick = 60\nleft = 2\n";
    fixture::write_file(dir + "/battles/ford.toml", fixture::bytes(toml.begin(), toml.end()));
    const std::string ladder = "order = [\"ford\"]\n";
    fixture::write_file(dir + "/battles/ladder.toml", fixture::bytes(ladder.begin(), ladder.end()));
    const std::string script = "1 type #13\n4 type esc\n8 type esc\n";
    fixture::write_file(dir + "/input.txt", fixture::bytes(script.begin(), script.end()));
    auto r = fixture::run("XDG_CONFIG_HOME=" + dir + "/config XDG_STATE_HOME=" + dir + "/state XDG_DATA_HOME=" + dir +
                          "/share timeout 60 " + fixture::sim_path() + " --data " + dir + " --menu --seed 1 --input " +
                          dir + "/input.txt --shot 0:" + dir + "/title.png --shot 2:" + dir +
                          "/briefing.png --shot 6:" + dir + "/back.png");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string ref = std::string(VORN_REFERENCE_DIR) + "/briefing.png";
    if (std::getenv("VORN_WRITE_REFERENCE")) {
        std::filesystem::copy_file(dir + "/briefing.png", ref, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << ref;
    }
    picture shot = read_png(dir + "/briefing.png"), want = read_png(ref);
    ASSERT_TRUE(shot.ok && want.ok) << ref;
    EXPECT_TRUE(shot.rgb == want.rgb) << "the briefing differs from " << ref << "; the picture drawn is " << dir
                                      << "/briefing.png";
    EXPECT_TRUE(read_png(dir + "/back.png").rgb == read_png(dir + "/title.png").rgb) << "Esc did not go back";
}

}
