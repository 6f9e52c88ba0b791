// What the front end keeps and reads: the settings and the progress in their
// folders, written whole through a new file, damaged ones met with one
// warning; the battles' ladder; and what a battle's map shows on the title
// screen.
#include "session/base/lines.h"
#include "session/campaign/ladder.h"
#include "session/draw/artwork.h"
#include "session/front/replay_list.h"
#include "session/replay/replay.h"
#include "session/run/script.h"
#include "session/store/progress.h"
#include "session/store/settings.h"
#include "session/store/store.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "game/vorn.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as "", so a test
// that must know whether a file is there asks fs::exists.
std::string text_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

// Replaces what the file held, but makes no folder for it. The stream is a temporary, closed by
// the end of the statement, so the next line can already read the file.
void put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// What a call printed on stderr.
template <class F>
std::string stderr_of(F f)
{
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// ---- Settings ------------------------------------------------------------------

TEST(Settings, WrittenAndReadBack)
{
    session::settings s;
    s.scale = 4;
    s.full_screen = true;
    s.keep_pointer = false;
    s.volume = 35;
    s.assist = false;
    s.right_orders = false;
    s.record_replays = false;
    s.level = 2;
    session::settings back;
    std::string warning;
    ASSERT_TRUE(session::settings_from_text(session::settings_text(s), back, warning)) << warning;
    EXPECT_EQ(back, s);
    // A missing key is its default, an unknown one is left alone.
    ASSERT_TRUE(session::settings_from_text("volume = 10\ncolour = \"red\"\n", back, warning));
    session::settings want;
    want.volume = 10;
    EXPECT_EQ(back, want);
}

// Every row of the table on its own, away from its default: written and read
// back, under a key of its own.
TEST(Settings, EveryRowIsWrittenAndReadBackAlone)
{
    std::set<std::string> keys;
    for (const session::setting_row &r : session::setting_rows()) {
        SCOPED_TRACE(r.key);
        EXPECT_TRUE(keys.insert(r.key).second) << "two settings under one key";
        session::settings s;
        int other = r.kind == session::setting_kind::flag ? !r.fallback : r.fallback == r.hi ? r.lo : r.hi;
        session::set_setting(r, s, other);
        session::settings back;
        std::string warning;
        ASSERT_TRUE(session::settings_from_text(session::settings_text(s), back, warning)) << warning;
        EXPECT_EQ(session::setting_value(r, back), other);
        EXPECT_EQ(back, s);
        EXPECT_NE(s, session::settings{});
    }
}

// A press on the Settings screen: a flag switches, a number moves by its
// step and stops at its ends, or goes round them where it wraps.
TEST(Settings, APressMovesASettingWithinItsRange)
{
    struct {
        const char *key;
        int from, by, to;
    } cases[] = {
        {"volume", 80, 1, 90},  {"volume", 100, 1, 100},  {"volume", 0, -1, 0},
        {"volume", 95, 1, 100}, {"scale", 0, -1, 8},      {"scale", 8, 1, 0},
        {"scale", 3, 1, 4},     {"full_screen", 0, 1, 1}, {"full_screen", 1, -1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.from) + " by " + std::to_string(c.by));
        const session::setting_row *r = session::setting_named(c.key);
        ASSERT_NE(r, nullptr);
        session::settings s;
        session::set_setting(*r, s, c.from);
        session::press_setting(*r, s, c.by);
        EXPECT_EQ(session::setting_value(*r, s), c.to);
    }
    session::settings s;
    EXPECT_EQ(session::setting_shown(*session::setting_named("scale"), s), "as large as fits");
    s.scale = 3;
    EXPECT_EQ(session::setting_shown(*session::setting_named("scale"), s), "3 times");
    EXPECT_EQ(session::setting_shown(*session::setting_named("assist"), s), "on");
}

// The manual's table of the settings has a row for each, with its label and
// default as the Settings screen shows them, and names its key in the file.
TEST(Settings, TheManualTellsEverySetting)
{
    std::ifstream in(VORN_MANUAL);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = text.find("## Settings and progress\n");
    ASSERT_NE(start, std::string::npos);
    std::string section = text.substr(start, text.find("\n## ", start + 1) - start);
    for (const session::setting_row &r : session::setting_rows()) {
        SCOPED_TRACE(r.key);
        std::string row = "\n| " + std::string(r.label) + " |";
        size_t at = section.find(row);
        ASSERT_NE(at, std::string::npos) << "no row for it in the manual";
        std::string line = section.substr(at + 1, section.find('\n', at + 1) - at - 1);
        std::string shown = "| " + session::setting_shown(r, session::settings{}) + " |";
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), shown.size())), shown) << line;
        EXPECT_NE(section.find("`" + std::string(r.key) + "`"), std::string::npos);
    }
}

TEST(Settings, AWrongSettingTakesItsDefaultAndTheRestStay)
{
    struct {
        const char *text, *names;
    } cases[] = {
        {"volume = 150\nassist = false\n", "volume"},
        {"volume = -1\nassist = false\n", "volume"},
        {"volume = 5.5\nassist = false\n", "volume"},
        {"scale = 9\nassist = false\n", "scale"},
        {"assist = false\nfull_screen = \"yes\"\n", "full_screen"},
        {"assist = false\nrecord_replays = 1\nkeep_pointer = []\n", "keep_pointer wants true or false, record_replays"},
        {"assist = false\nlevel = \"brutal\"\n", "level wants easy, normal or hard"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        session::settings s;
        std::string warning;
        EXPECT_FALSE(session::settings_from_text(c.text, s, warning));
        EXPECT_NE(warning.find(c.names), std::string::npos) << warning;
        EXPECT_FALSE(s.assist);
        EXPECT_EQ(s.volume, 80);
        EXPECT_EQ(s.scale, 0);
    }
}

// Text that is not valid TOML costs the whole file, not one key: in the last text, where a key is
// given twice, neither assist line counts.
TEST(Settings, ADamagedFileGivesOneWarningAndIsLeftAlone)
{
    std::string dir = fixture::temp_dir();
    session::FolderStore store(dir);
    for (const char *damaged : {"volume = \n", "[[[", "\xff\xfe", "assist = true\nassist = false\n"}) {
        SCOPED_TRACE(damaged);
        put(dir + "/settings.toml", damaged);
        session::settings s;
        std::string said = stderr_of([&] { s = session::load_settings(store); });
        EXPECT_EQ(s, session::settings{});
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("vorn: " + dir + "/settings.toml: "), std::string::npos) << said;
        EXPECT_EQ(text_of(dir + "/settings.toml"), damaged);
    }
    // A folder where the file should be: one warning, the defaults.
    fs::remove(dir + "/settings.toml");
    // The name exists but cannot be read as a file. That draws a warning, while the missing file
    // further down is silent.
    fs::create_directory(dir + "/settings.toml");
    std::string said = stderr_of([&] { EXPECT_EQ(session::load_settings(store), session::settings{}); });
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // None at all: the defaults, without a word.
    session::FolderStore empty(fixture::temp_dir() + "/not-yet");
    said = stderr_of([&] { EXPECT_EQ(session::load_settings(empty), session::settings{}); });
    EXPECT_EQ(said, "");
}

// The folder is made for the user alone; the text goes into a new file that
// replaces the old one, and never through a link that stands in the way.
TEST(Store, WritesWholeThroughANewFileAndNeverThroughALink)
{
    std::string base = fixture::temp_dir(), dir = base + "/config/vorn";
    session::FolderStore store(dir);
    std::string why;
    ASSERT_TRUE(store.write("settings.toml", "one\n", why)) << why;
    EXPECT_EQ(text_of(dir + "/settings.toml"), "one\n");
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir + "/settings.toml").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A link planted beside it under a name a writer might take, and the
    // file itself a link: what they point at stays as it was.
    put(base + "/elsewhere", "not yours\n");
    fs::create_symlink(base + "/elsewhere", dir + "/settings.toml.new");
    ASSERT_TRUE(store.write("settings.toml", "two\n", why)) << why;
    EXPECT_EQ(text_of(dir + "/settings.toml"), "two\n");
    fs::remove(dir + "/settings.toml");
    fs::create_symlink(base + "/elsewhere", dir + "/settings.toml");
    ASSERT_TRUE(store.write("settings.toml", "three\n", why)) << why;
    EXPECT_FALSE(fs::is_symlink(dir + "/settings.toml"));
    EXPECT_EQ(text_of(dir + "/settings.toml"), "three\n");
    EXPECT_EQ(text_of(base + "/elsewhere"), "not yours\n");
    // Nothing of the writer's own is left beside it.
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.toml", "settings.toml.new"}));

    session::settings s;
    s.volume = 20;
    ASSERT_TRUE(session::save_settings(store, session::settings{}, s));
    EXPECT_EQ(session::load_settings(store), s);

    // A folder that cannot be made: false, with why, and nothing else.
    put(base + "/file", "");
    session::FolderStore blocked(base + "/file/vorn");
    EXPECT_FALSE(blocked.write("settings.toml", "x", why));
    EXPECT_FALSE(why.empty());
}

TEST(Store, TheFoldersFollowTheDesktopsVariables)
{
    setenv("HOME", "/h", 1);
    setenv("XDG_CONFIG_HOME", "/c", 1);
    // The XDG rules accept absolute paths only, so this value is passed over and the state folder
    // falls back to the one under HOME.
    setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(session::config_folder(), "/c/vorn");
    EXPECT_EQ(session::state_folder(), "/h/.local/state/vorn");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(session::config_folder(), "/h/.config/vorn");
    // XDG_CONFIG_HOME is already unset, so nothing is left to build the folder from and the answer
    // is empty.
    unsetenv("HOME");
    EXPECT_EQ(session::config_folder(), "");
}

// ---- Progress ------------------------------------------------------------------

session::battle_result result(int winner, int left, long passes, int medals = 0, bool practice = false)
{
    return {winner, passes, winner > 0 ? left : 0, medals, practice};
}

TEST(Progress, KeepsEachBattlesBestResultAtEachLevel)
{
    using session::MARK_QUICK;
    using session::MARK_WON;
    session::Progress p;
    struct {
        int winner, left;
        long passes;
        int medals;
        bool practice, better;
        session::battle_best after;
    } steps[] = {
        {0, 20, 100, 0, false, false, {0, 0, 0, 0}},                          // left with Esc: no battle fought
        {-1, 17, 1463, 0, false, false, {1, 0, 0, 0}},                        // lost
        {1, 9, 900, MARK_WON, true, false, {2, 0, 0, 0, 0, 1}},               // won, but a practice
        {1, 5, 3000, MARK_WON, false, true, {3, 1, 3000, 5, MARK_WON, 1}},    // the first win
        {1, 3, 3600, MARK_WON, false, false, {4, 2, 3000, 5, MARK_WON, 1}},   // slower, fewer left
        {1, 9, 4000, MARK_WON, false, true, {5, 3, 3000, 9, MARK_WON, 1}},    // more left
        {1, 2, 2000, MARK_WON | MARK_QUICK, false, true, {6, 4, 2000, 9, MARK_WON | MARK_QUICK, 1}},   // faster
        {-1, 25, 600, 0, false, false, {7, 4, 2000, 9, MARK_WON | MARK_QUICK, 1}},                     // lost again
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.passes);
        EXPECT_EQ(p.record("siege", "normal", result(s.winner, s.left, s.passes, s.medals, s.practice)), s.better);
        EXPECT_EQ(p.of("siege", "normal"), s.after);
    }
    EXPECT_EQ(p.of("siege", "hard"), session::battle_best{});
    EXPECT_EQ(p.of("river", "normal"), session::battle_best{});

    session::Progress back;
    std::string why;
    p.record("river", "hard", result(1, 20, 60, MARK_WON));
    ASSERT_TRUE(back.from_text(p.text(), why)) << why << "\n" << p.text();
    EXPECT_EQ(back.all(), p.all());
}

// The record of a battle kept before levels, by its map, is its normal
// level's once its battle adopts it; until then it is kept as it was.
TEST(Progress, ARecordFromBeforeLevelsCarriesOverAsTheNormalLevels)
{
    session::Progress p;
    std::string why;
    ASSERT_TRUE(p.from_text("[battle.\"vornmap.map\"]\nplayed = 4\nwins = 2\nfastest_win = 1500\nmost_left = 9\n"
                            "[battle.\"battles/gone.map\"]\nplayed = 1\n"
                            "[battle.river.normal]\nplayed = 1\nwins = 1\nfastest_win = 1800\nmost_left = 12\n"
                            "medals = [\"won\"]\n",
                            why))
        << why;
    p.adopt("vornmap.map", "river", "normal");
    EXPECT_EQ(p.of("river", "normal"), (session::battle_best{5, 3, 1500, 12, session::MARK_WON, 0}));
    session::Progress back;
    ASSERT_TRUE(back.from_text(p.text(), why)) << why;
    EXPECT_EQ(back.all(), p.all());
    EXPECT_NE(p.text().find("battles/gone.map"), std::string::npos) << p.text();
    EXPECT_EQ(p.text().find("vornmap.map"), std::string::npos) << p.text();
}

TEST(Progress, ADamagedRecordIsKeptBesideAndStartsAfresh)
{
    const char *damaged[] = {
        "[battle.\"a.map\"\nplayed = 1\n",                               // not TOML
        "battle = 3\n",                                                  // no table of battles
        "[battle.\"a.map\"]\nplayed = -1\n",                             // not a count
        "[battle.\"a.map\"]\nplayed = \"one\"\n",                        //
        "[battle.\"a.map\"]\nplayed = 1\nwins = 2\nfastest_win = 9\n",   // more wins than battles
        "[battle.\"a.map\"]\nplayed = 1\nwins = 1\n",                    // a win without its time
        "[battle.a.normal]\nplayed = 1\npractice = 2\n",                 // more practices than battles
        "[battle.a.normal]\nplayed = 1\nwins = 1\nfastest_win = 9\nmedals = [\"gold\"]\n",   // no such mark
        "[battle.a]\nnormal = 3\n",   // a level that is not a table
    };
    for (const char *text : damaged) {
        SCOPED_TRACE(text);
        std::string dir = fixture::temp_dir();
        put(dir + "/progress", text);
        session::FolderStore store(dir);
        session::Progress p;
        std::string said = stderr_of([&] { p = session::load_progress(store); });
        EXPECT_TRUE(p.all().empty());
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("progress.bad"), std::string::npos) << said;
        EXPECT_EQ(text_of(dir + "/progress.bad"), text);
        EXPECT_FALSE(fs::exists(dir + "/progress"));
        // The next battle's record is written afresh.
        said = stderr_of([&] { session::record_battle(store, p, "river", "normal", result(1, 3, 90)); });
        EXPECT_EQ(said, "");
        session::Progress back = session::load_progress(store);
        EXPECT_EQ(back.of("river", "normal"), (session::battle_best{1, 1, 90, 3}));
    }
    // Where it cannot be kept beside (a folder in the way), the warning says
    // so instead of naming a copy that is not there, and it stays.
    std::string dir = fixture::temp_dir();
    put(dir + "/progress", damaged[0]);
    fs::create_directories(dir + "/progress.bad/full");
    session::FolderStore store(dir);
    std::string said = stderr_of([&] { EXPECT_TRUE(session::load_progress(store).all().empty()); });
    EXPECT_EQ(said.find("is kept as"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot be kept beside: " + dir + "/progress.bad: "), std::string::npos) << said;
    EXPECT_EQ(text_of(dir + "/progress"), damaged[0]);
}

// ---- The battles' ladder -----------------------------------------------------------

// A ladder's names and warnings reach the screen and the terminal: as one
// line of printable text each, and many warnings summed up.
TEST(Ladder, ItsNamesArePrintableAndManyWarningsSummedUp)
{
    struct {
        const char *name, *text, *shown;
    } cases[] = {
        {"a terminal's sequences", "\x1b]0;owned\x07\x1b[2JSiege", "?]0;owned??[2JSiege"},
        {"C1 controls",
         "a\xc2\x9b"
         "2Jb\xc2\x85",
         "a?2Jb?"},
        {"bytes that are not UTF-8", "a\xff\xc3(\xe2\x82",
         "a?"
         "?(??"},
        {"an encoded surrogate and an overlong slash", "\xed\xa0\x80/\xc0\xaf",
         "??"
         "?/??"},
        {"line ends and tabs", "a\tb\nc\rd\x7f", "a b c d?"},
        {"UTF-8 that prints",
         "\xc3\x9c"
         "berfall \xe2\x80\x94 \xf0\x9f\x8f\xb0",
         "\xc3\x9c"
         "berfall \xe2\x80\x94 \xf0\x9f\x8f\xb0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(session::printable(c.text, 1000), c.shown);
    }
    // Cut by characters, never inside one.
    EXPECT_EQ(session::printable("\xc3\x9c\xc3\x9c\xc3\x9c", 2), "\xc3\x9c\xc3\x9c");

    // A ladder naming 20 000 battles that are not there: a line each, summed
    // up for the terminal.
    std::string dir = fixture::temp_dir(), order = "order = [";
    fs::create_directories(dir + "/battles");
    for (int i = 0; i < 20000; i++)
        order += std::string(i ? ", " : "") + "\"gone" + std::to_string(i) + "\"";
    put(dir + "/battles/ladder.toml", order + "]\n");
    std::vector<std::string> warnings;
    session::battles_in(dir, "", warnings);
    EXPECT_EQ(warnings.size(), 20000u);
    EXPECT_EQ(session::summed_up(warnings), (std::vector<std::string>{warnings[0], warnings[1], "and 19998 more"}));
    std::vector<std::string> three(warnings.begin(), warnings.begin() + 3);
    EXPECT_EQ(session::summed_up(three), three);
}

// ---- A battle's map on the title screen ---------------------------------------------

TEST(MapSummary, TheArmiesAndAPictureAsTheMiniMapDrawsIt)
{
    std::string dir = fixture::temp_dir();
    fixture::map_file map;
    // Odd unit numbers are the player's and even ones the computer's; a type is the number less 1,
    // so 1, 3 and 5 give types 0, 2 and 4.
    map.unit(1, 1, 1).unit(2, 1, 3).unit(3, 1, 5).unit(50, 50, 2).unit(51, 50, 4);
    for (int y = 8; y <= 12; y++)
        for (int x = 8; x <= 12; x++)
            map.tile(x, y, 1);
    // The block starts on the very square that pixel 13 samples: 13 * 99 / 70 is 18 in whole
    // numbers. Sampling one square lower would miss it.
    for (int y = 18; y <= 21; y++)
        for (int x = 18; x <= 21; x++)
            map.object(x, y, 1);
    fixture::write_data_dir(dir, map);
    std::string here = fs::current_path();
    fs::current_path(dir);
    session::artwork art;
    art.load();
    session::map_summary m = session::summarise_map("vornmap.map", art);
    session::map_summary none = session::summarise_map("nosuch.map", art);
    fs::current_path(here);
    ASSERT_TRUE(art.have_palette);
    EXPECT_FALSE(none.readable);
    ASSERT_TRUE(m.readable);
    EXPECT_EQ(m.player, 3);
    EXPECT_EQ(m.computer, 2);
    EXPECT_EQ(m.player_types, (std::vector<int>{0, 2, 4}));
    ASSERT_EQ(m.thumbnail.size(), 70u * 70u);
    // Tile 0 is colour 16, tile 1 colour 17, object 1 colour 18: pixel i
    // samples square i * 99 / 70.
    auto at = [&](int x, int y) { return m.thumbnail[y * 70 + x]; };
    EXPECT_EQ(at(30, 30), art.colours[16]);
    EXPECT_EQ(at(7, 7), art.colours[17]);     // square 9
    EXPECT_EQ(at(10, 10), art.colours[16]);   // square 14
    EXPECT_EQ(at(13, 13), art.colours[18]);   // square 18
    // Pixel 35 samples square 35 * 99 / 70 = 49, where no unit stands. The unit's mark is expected
    // here all the same, in line with 50 * 70 / 99 = 35.
    EXPECT_NE(at(35, 35), at(30, 30));        // the computer's unit on (50, 50)
    EXPECT_NE(at(0, 0), at(35, 35));          // and the player's on (1, 1)
}

// ---- The replays the front end lists -----------------------------------------------

TEST(ReplayList, TheNewestFirstWithTheirBattleAndHowTheyEnded)
{
    std::string dir = fixture::temp_dir();
    fixture::map_file first, second;
    first.unit(1, 1, 1).unit(9, 9, 2);
    second.unit(2, 2, 1).unit(8, 8, 2);
    fixture::write_data_dir(dir, first);
    fs::create_directories(dir + "/battles");
    fixture::write_file(dir + "/battles/second.map", second.contents());
    std::string here = fs::current_path();
    fs::current_path(dir);
    auto header = [](const char *map) {
        // The header's map comes from this global, so it is set for the call and put back to the
        // default afterwards.
        vorn::mapfilename = map;
        session::replay_header h = session::header_for(1);
        h.program = "vorn test";
        vorn::mapfilename = "vornmap.map";
        return session::header_text(h);
    };
    fs::create_directories("replays");
    // Lengths count 60 passes to the second: 3000 passes are 0:50, 600 are 0:10 and 120 are 0:02.
    put("replays/2026-01-01_10-00-00.vreplay",
        header("vornmap.map") + "1 type a\n# last pass 3000\n# ended player won\n");
    put("replays/2026-01-02_10-00-00.vreplay", header("battles/second.map") + "# last pass 600\n# ended esc\n");
    // An unreadable replay is still listed, with the time from its name. It must come before the
    // one without "-2", which a plain reversed sort of whole file names would not give, as '-'
    // sorts before '.'.
    put("replays/2026-01-02_10-00-00-2.vreplay", "not a replay\n");
    // Without an "ended" line the replay counts as cut off, and its length comes from the last
    // pass noted.
    put("replays/2026-01-03_09-30-00.vreplay", header("battles/second.map") + "5 type m\n# pass 120\n");
    put("replays/notes.txt", "");
    std::vector<session::battle_entry> ladder = {{"vornmap.map", "First", ""}, {"battles/second.map", "Second", ""}};
    auto items = session::newest_replays("replays", 10, ladder);
    auto two = session::newest_replays("replays", 2, ladder);
    // This gives the map's file, where the list's items give the ladder's name for it.
    std::string of_second = session::replay_battle("replays/2026-01-02_10-00-00.vreplay", ladder);
    fs::current_path(here);

    ASSERT_EQ(items.size(), 4u);
    struct {
        const char *when, *battle, *outcome, *length;
    } want[] = {
        {"2026-01-03 09:30", "Second", "cut off", "0:02"},
        {"2026-01-02 10:00", "", "broken", ""},
        {"2026-01-02 10:00", "Second", "left", "0:10"},
        {"2026-01-01 10:00", "First", "won", "0:50"},
    };
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].when, want[i].when);
        EXPECT_EQ(items[i].battle, want[i].battle);
        EXPECT_EQ(items[i].outcome, want[i].outcome);
        EXPECT_EQ(items[i].length, want[i].length);
    }
    EXPECT_EQ(items[3].file, "replays/2026-01-01_10-00-00.vreplay");
    EXPECT_EQ(two.size(), 2u);
    EXPECT_EQ(of_second, "battles/second.map");
}

// ---- The script's host keys ---------------------------------------------------------

TEST(ScriptHostKeys, ReadAndWrittenBackByTheirNames)
{
    // The line written back must equal the line read, so the pass number, press or release and the
    // key's name all have to survive.
    for (const char *line :
         {"4 press f1", "4 release f1", "4 press pause", "4 press ctrl", "4 release ctrl", "4 press enter",
          "4 press esc", "4 press space", "4 press tab", "4 release backspace", "4 press up", "4 release lshift"}) {
        session::event e;
        std::string why;
        ASSERT_TRUE(session::parse_event(line, e, why)) << line << ": " << why;
        EXPECT_EQ(session::event_line(e), line);
    }
}

}
