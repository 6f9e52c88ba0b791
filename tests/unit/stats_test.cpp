// The battle's figures: the rules they are counted by, the world as they
// keep it from the first frame, the statistics screen of a fixed battle held
// against its reference picture, and the report written whole or not at all.
#include "session/campaign/battle.h"
#include "session/campaign/compose.h"
#include "session/figures/events.h"
#include "session/figures/report.h"
#include "session/figures/stats.h"
#include "session/figures/stats_screen.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"
#include "tests/support/fixtures.h"

#include "game/screen/layout.h"
#include "game/vorn.h"
#include "kit/xkit.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace {

using session::battle_event;
using session::battle_figures;
using session::happening;

battle_event event(happening kind, long pass, int unit, int other = -1)
{
    battle_event e{kind, pass};
    e.unit = unit;
    e.other = other;
    return e;
}

// A swordsman of the player's on (1, 0), and two of the computer's: a
// swordsman on (2, 0) and an archer on (3, 0).
battle_figures three_units()
{
    battle_figures f;
    f.begin({{3, 3, vorn::COMPUTER, 3, 0}, {1, 0, vorn::PLAYER, 1, 0}, {2, 1, vorn::COMPUTER, 2, 0}});
    return f;
}

TEST(BattleFigures, AUnitFallsOnceToTheBlowThatTookItsLastHealth)
{
    battle_figures f = three_units();
    EXPECT_EQ(f.units.front().id, 1);   // in the order of their names
    f.pass_over(0);
    // Both strike the player's swordsman in pass 40; the archer's blow, with
    // its shot, takes the last health.
    f.take(event(happening::blow, 40, 2, 1));
    f.take(event(happening::shot, 40, 3, 1));
    f.take(event(happening::blow, 40, 3, 1));
    battle_event fall = event(happening::fall, 40, 1, 3);
    fall.x = 1, fall.y = 1;
    f.take(fall);
    f.pass_over(40);
    // Told again, it changes nothing.
    f.take(event(happening::fall, 41, 1, 2));
    f.pass_over(41);
    f.finish(-1, session::ending::wiped_out, 60);

    const session::unit_figures *fallen = f.unit(1), *archer = f.unit(3), *swordsman = f.unit(2);
    ASSERT_TRUE(fallen && archer && swordsman);
    EXPECT_EQ(fallen->died_at, 40);
    EXPECT_EQ(fallen->killed_by, 3);
    EXPECT_EQ(fallen->blows_taken, 2);
    EXPECT_EQ(archer->kills, 1);
    EXPECT_EQ(archer->shots, 1);
    EXPECT_EQ(swordsman->kills, 0);
    EXPECT_EQ(swordsman->blows, 1);
    ASSERT_EQ(f.falls.size(), 1u);
    EXPECT_EQ(f.falls[0].x, 1);
    EXPECT_EQ(f.falls[0].by, 3);
    EXPECT_EQ(f.first_blow, 40);
    EXPECT_EQ(f.last_fell[vorn::PLAYER], 40);
    EXPECT_EQ(f.last_fell[vorn::COMPUTER], -1);
    EXPECT_EQ(f.losses(vorn::PLAYER, 0), 1);
    EXPECT_EQ(f.losses(vorn::COMPUTER, 0), 0);
    ASSERT_EQ(f.alive.size(), 2u);
    EXPECT_EQ(f.alive[1].pass, 40);
    EXPECT_EQ(f.alive[1].standing[vorn::PLAYER], 0);
    EXPECT_EQ(f.alive[1].standing[vorn::COMPUTER], 2);
    EXPECT_EQ(f.left[vorn::COMPUTER], 2);
    EXPECT_EQ(f.winner, -1);
    EXPECT_EQ(f.ended_at, 60);

    // A run stopped before a side was wiped out has no winner.
    battle_figures stopped = three_units();
    stopped.finish(1, session::ending::esc, 10);
    EXPECT_EQ(stopped.winner, 0);
}

TEST(BattleFigures, ActionsAMinuteInWindowsOfTenSeconds)
{
    struct {
        long ended_at;
        std::vector<long> at;
        std::vector<int> a_minute;
        int average;
    } cases[] = {
        {0, {}, {}, 0},
        {600, {1, 600}, {12}, 12},            // one whole window
        {1200, {1, 600, 601}, {12, 6}, 9},    // the first pass of the next window
        {900, {1, 700, 900}, {6, 24}, 12},    // the last window is 300 passes long
        {1801, {1801}, {0, 0, 0, 3600}, 1},   // one pass of a fourth
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ended_at);
        battle_figures f = three_units();
        for (long p : c.at)
            f.take(event(happening::selection, p, -1));
        f.finish(0, session::ending::esc, c.ended_at);
        EXPECT_EQ(f.actions_a_minute(), c.a_minute);
        EXPECT_EQ(f.average_actions_a_minute(), c.average);
    }
}

// ---- Battles played here ----------------------------------------------------

struct played {
    battle_figures figures;
    session::battle_world world;
    std::vector<unsigned char> mini_map;   // the game's mini-map of the first frame, 70 x 70
    std::vector<std::uint32_t> colours;    // and the palette then
};

class FirstFrame : public session::Watcher {
public:
    played *into;
    void after_flip(long pass, const std::string &) override
    {
        if (pass != 0)
            return;
        for (int y = 0; y < vorn::MINIMAP_SIZE; y++)
            for (int x = 0; x < vorn::MINIMAP_SIZE; x++)
                into->mini_map.push_back(x_get_pix(vorn::MINIMAP_LEFT + x, vorn::MINIMAP_TOP + y, vorn::SAVED_FRAME));
    }
};

// Plays the battle in `dir` to its end (or `stop`) in this process.
played play(const std::string &dir, const std::string &map, const std::string &script, long stop = 20000)
{
    played out;
    char home[4096];
    EXPECT_TRUE(getcwd(home, sizeof home));
    EXPECT_EQ(chdir(dir.c_str()), 0);
    session::Driver driver;
    std::vector<session::event> events;
    std::string problem;
    if (!script.empty()) {
        EXPECT_TRUE(session::read_script(script, events, problem)) << problem;
    }
    driver.play(std::move(events));
    session::BattleEvents happenings;
    session::BattleStats stats(happenings);
    FirstFrame first;
    first.into = &out;
    driver.watch(&happenings);
    driver.watch(&stats);
    driver.watch(&first);
    driver.stop_after(stop);
    if (!map.empty())
        vorn::mapfilename = map.c_str();
    testing::internal::CaptureStdout();   // the count line
    session::run_battle(driver, 1);
    testing::internal::GetCapturedStdout();
    vorn::mapfilename = vorn::format::MAP_FILE;
    EXPECT_EQ(chdir(home), 0);
    out.figures = stats.figures();
    out.world = stats.world();
    return out;
}

std::string reference(const std::string &name) { return std::string(VORN_REFERENCE_DIR) + "/" + name; }

TEST(BattleWorld, IsTheWorldAsTheFilesDrawItAndTheMiniMapAsTheGameShowsIt)
{
    std::string data = fixture::default_data_dir();
    if (data.empty())
        GTEST_SKIP() << "the default data is not built";
    std::string map = data + "/battles/field.map";
    played p = play(data, map, "", 1);

    // The captured sets and layers draw the same world as the files do.
    auto read_set = [&](const char *name) {
        std::vector<datafiles::disk_bitmap> set;
        std::string problem;
        EXPECT_TRUE(datafiles::read_set_file(fixture::read_file(data + "/" + name), set, problem)) << problem;
        return set;
    };
    std::vector<std::vector<datafiles::disk_bitmap>> guys;
    std::string problem;
    ASSERT_TRUE(datafiles::read_guy_file(fixture::read_file(data + "/vornguys.dat"), guys, problem)) << problem;
    std::vector<session::square_bitmap> standing;
    for (const auto &block : guys)
        standing.push_back(block[session::STANDING_FRAME]);
    datafiles::map_layers layers;
    ASSERT_TRUE(datafiles::read_map_file(fixture::read_file(map), layers));
    std::vector<unsigned char> from_files =
        session::draw_world(read_set("vorntil.dat"), read_set("vornobj.dat"), standing,
                            {layers.tiles.data(), layers.objects.data(), layers.units.data()});
    EXPECT_TRUE(session::world_pixels(p.world) == from_files);

    // Each pixel of the game's mini-map shows the colour of the square it
    // samples, as the mini picture has it.
    std::vector<std::uint32_t> mini = session::mini_picture(p.world);
    ASSERT_EQ(p.mini_map.size(), 70u * 70u);
    int wrong = 0;
    for (int y = 0; y < 70; y++)
        for (int x = 0; x < 70; x++) {
            int square = vorn::minimap_sample(y) * 100 + vorn::minimap_sample(x);
            wrong += mini[static_cast<size_t>(square)] !=
                     p.world.colours[p.mini_map[static_cast<size_t>(y) * 70 + static_cast<size_t>(x)]];
        }
    EXPECT_EQ(wrong, 0);
}

// ---- The statistics screen --------------------------------------------------

bool write_rgb_png(const std::string &path, const std::vector<std::uint32_t> &pixels, int w, int h)
{
    std::vector<unsigned char> rgb;
    for (std::uint32_t c : pixels) {
        rgb.push_back(static_cast<unsigned char>(c >> 16));
        rgb.push_back(static_cast<unsigned char>(c >> 8));
        rgb.push_back(static_cast<unsigned char>(c));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool read_rgb_png(const std::string &path, std::vector<std::uint32_t> &pixels, int &w, int &h)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return false;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    pixels.clear();
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(rgb[i]) << 16 |
                         static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
    return true;
}

// The field battle won by the army gathered in its corner. With
// VORN_WRITE_REFERENCE set, the picture is written as the new reference.
TEST(StatsScreen, DrawsTheWonFieldBattleAsItsReferencePicture)
{
    std::string data = fixture::default_data_dir();
    if (data.empty())
        GTEST_SKIP() << "the default data is not built";
    played p = play(data, data + "/battles/field.map", reference("field-won.script"));
    ASSERT_EQ(p.figures.winner, 1);

    session::StatsScreen screen(p.figures, session::mini_picture(p.world), true);
    std::vector<std::uint32_t> picture(320 * 240, 0);
    screen.draw(picture.data());
    std::string ref = reference("stats-screen.png");
    if (std::getenv("VORN_WRITE_REFERENCE")) {
        ASSERT_TRUE(write_rgb_png(ref, picture, 320, 240));
        GTEST_SKIP() << "wrote " << ref;
    }
    std::vector<std::uint32_t> expected;
    int w = 0, h = 0;
    ASSERT_TRUE(read_rgb_png(ref, expected, w, h)) << ref;
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 240);
    int differ = 0;
    for (size_t i = 0; i < picture.size(); i++)
        differ += (picture[i] | 0xFF000000u) != expected[i];
    if (differ) {
        std::string shown = fixture::temp_dir() + "/stats-screen.png";
        write_rgb_png(shown, picture, 320, 240);
        ADD_FAILURE() << differ << " pixels differ from " << ref << "; the picture drawn is " << shown;
    }

    // What became of the report shows at the foot; without a place for a
    // report, R leaves the screen like any other key.
    EXPECT_EQ(screen.key('r'), session::StatsScreen::action::write_report);
    EXPECT_EQ(screen.key('R'), session::StatsScreen::action::write_report);
    EXPECT_EQ(screen.key(0), session::StatsScreen::action::leave);
    EXPECT_EQ(session::StatsScreen(p.figures, {}, false).key('r'), session::StatsScreen::action::leave);
    std::vector<std::uint32_t> with_note(picture.size());
    screen.reported(false, "no report: /nowhere/x.html: No such file or directory");
    screen.draw(with_note.data());
    EXPECT_NE(with_note, picture);
}

// The same battle begun from the title screen: the banner's Statistics (S,
// or Enter on the choice) shows its screen, with nothing but its title,
// which names the battle and its level under it, and its foot line told
// apart (vorn-sim writes no report from there); a key or a click goes back
// to the banner.
TEST(StatsScreen, IsReachedFromTheMenusBannerWithTheBattlesFigures)
{
    std::string data = fixture::default_data_dir();
    if (data.empty())
        GTEST_SKIP() << "the default data is not built";
    std::string dir = fixture::temp_dir(), script = reference("field-won.script");
    std::string env = "XDG_CONFIG_HOME=" + dir + "/config XDG_STATE_HOME=" + dir + "/state ";
    // The title screen plays the variant its seed picks: a seed that picks
    // the one where the armies stand as the map has them.
    fixture::bytes text = fixture::read_file(data + "/battles/field.toml");
    session::battle_def field;
    std::string problem;
    ASSERT_TRUE(session::battle_from_text("field", "field.toml", std::string(text.begin(), text.end()), field, problem))
        << problem;
    int as_map = 0;
    while (as_map < static_cast<int>(field.variants.size()) &&
           (field.variants[as_map].sets_player || field.variants[as_map].sets_computer))
        as_map++;
    ASSERT_LT(as_map, static_cast<int>(field.variants.size())) << "no variant stands as the map has it";
    unsigned seed = 1;
    while (session::variant_for_seed(seed, static_cast<int>(field.variants.size())) != as_map)
        seed++;
    const std::string seeded = " --seed " + std::to_string(seed);
    // Where the battle ends, as the runner tells it.
    fixture::run_result plain = fixture::run(fixture::sim_path() + " --data " + data + " --map " + data +
                                             "/battles/field.map" + seeded + " --input " + script + " 2>&1");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(plain.out, m, std::regex("victory after [0-9:]+, at pass ([0-9]+)"))) << plain.out;
    const long end = 5 + std::stol(m[1]);   // the battle begins at frame 5 of the menu
    // The field battle is the ladder's fourth: Down three times, Enter for
    // its briefing, Enter.
    std::ofstream menu(dir + "/menu.script");
    menu << "1 press down\n2 press down\n3 press down\n4 type #13\n5 type #13\n";
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            menu << std::stol(line) + 5 << line.substr(line.find(' ')) << "\n";
    auto at = [&](long after, const std::string &what) { menu << end + after << " " << what << "\n"; };
    at(40, "type s");
    at(50, "type r");   // nowhere to write a report: back
    at(60, "press enter");
    at(70, "buttons 1");
    at(71, "buttons 0");
    at(80, "type esc");
    at(85, "type esc");
    menu.close();
    auto shot = [&](long after) { return dir + "/frame-" + std::to_string(after) + ".png"; };
    std::string shots;
    for (long after : {45, 55, 65, 75})
        shots += " --shot " + std::to_string(end + after) + ":" + shot(after);
    fixture::run_result r = fixture::run(env + fixture::sim_path() + " --data " + data + " --menu" + seeded +
                                         " --input " + dir + "/menu.script" + shots + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;

    std::vector<std::uint32_t> want, stats, after_r, again, after_click;
    int w = 0, h = 0;
    ASSERT_TRUE(read_rgb_png(reference("stats-screen.png"), want, w, h));
    ASSERT_TRUE(read_rgb_png(shot(45), stats, w, h)) << r.out;
    ASSERT_TRUE(read_rgb_png(shot(55), after_r, w, h));
    ASSERT_TRUE(read_rgb_png(shot(65), again, w, h));
    ASSERT_TRUE(read_rgb_png(shot(75), after_click, w, h));
    // Under the title and above the foot line, where the window's says that
    // R writes a report.
    constexpr size_t TITLE = 22 * 320, FOOT = 224 * 320;
    int differ = 0, titled = 0;
    for (size_t i = 0; i < FOOT; i++)
        (i < TITLE ? titled : differ) += stats[i] != want[i];
    EXPECT_EQ(differ, 0) << "pixels differ from the reference; the picture is " << shot(45);
    EXPECT_GT(titled, 0) << "the title does not name the battle";
    EXPECT_NE(after_r, stats) << "R did not go back to the banner";
    EXPECT_EQ(again, stats) << "Enter on the banner's Statistics did not show them";
    EXPECT_EQ(after_click, after_r) << "a click did not go back to the banner";
}

// ---- Writing --------------------------------------------------------------------

TEST(Report, IsWrittenWholeInPlaceOrNotAtAll)
{
    namespace fs = std::filesystem;
    std::string dir = fixture::temp_dir(), problem;
    auto files_in = [&] {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    // A report replaces what was there; a link is replaced, not followed.
    battle_figures f = three_units();
    std::string json = session::report_json(f, {});
    fixture::write_file(dir + "/old.json", {'o', 'l', 'd'});
    fs::create_symlink(dir + "/elsewhere", dir + "/link.json");
    ASSERT_TRUE(session::write_report(dir + "/old.json", f, {}, {}, problem)) << problem;
    ASSERT_TRUE(session::write_report(dir + "/link.json", f, {}, {}, problem)) << problem;
    EXPECT_EQ(fixture::read_file(dir + "/old.json"), fixture::bytes(json.begin(), json.end()));
    EXPECT_FALSE(fs::is_symlink(dir + "/link.json"));
    EXPECT_FALSE(fs::exists(dir + "/elsewhere"));
    EXPECT_EQ(files_in(), (std::vector<std::string>{"link.json", "old.json"}));

    // A folder that is not there, a file where the folder should be, or a
    // folder where the report should be.
    fs::create_directory(dir + "/folder.json");
    struct {
        std::string path, reason;
    } refused[] = {
        {dir + "/none/r.json", "No such file or directory"},
        {dir + "/old.json/r.json", "Not a directory"},
        {dir + "/folder.json", "a folder, not a regular file"},
    };
    for (const auto &r : refused) {
        EXPECT_FALSE(session::write_report(r.path, f, {}, {}, problem));
        EXPECT_EQ(problem, r.path + ": " + r.reason);
    }
    fs::remove(dir + "/folder.json");
    EXPECT_FALSE(session::write_report(dir + "/r.txt", f, {}, {}, problem));
    EXPECT_EQ(problem, dir + "/r.txt: a report is FILE.html or FILE.json");
    EXPECT_EQ(files_in(), (std::vector<std::string>{"link.json", "old.json"}));

    struct {
        const char *path;
        session::report_kind kind;
    } kinds[] = {{"a.html", session::report_kind::html},
                 {"A.HTM", session::report_kind::html},
                 {"b.json", session::report_kind::json},
                 {".json", session::report_kind::none},
                 {"c.png", session::report_kind::none}};
    for (const auto &k : kinds)
        EXPECT_EQ(session::report_kind_of(k.path), k.kind) << k.path;
    EXPECT_EQ(session::report_beside("/r/2026-12-18_20-15-03.vreplay"), "/r/2026-12-18_20-15-03.html");
    EXPECT_EQ(session::report_beside("/r/mine"), "/r/mine.html");
}

}
