// A replay knows the map its battle was played on: recorded on a shipped
// battle, it plays without --map; a map that is missing or another is
// refused, saying what to do; a replay names no map outside the data folder;
// and the replays written before maps were named still play as they did.
#include "tests/scenario/sim_support.h"

#include "game/vorn.h"
#include "kit/host.h"
#include "session/replay/datahash.h"
#include "session/replay/recording.h"
#include "session/replay/replay.h"
#include "session/replay/replay_map.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string text_of(const std::string &path)
{
    fixture::bytes b = fixture::read_file(path);
    return std::string(b.begin(), b.end());
}

void write_text(const std::string &path, const std::string &text)
{
    fixture::write_file(path, fixture::bytes(text.begin(), text.end()));
}

// The line of the text that begins with `start`, without its line end; ""
// when there is none.
std::string line_of(const std::string &text, const std::string &start)
{
    size_t at = text.find("\n" + start);
    if (at == std::string::npos)
        return "";
    at++;
    return text.substr(at, text.find('\n', at) - at);
}

// The first of the shipped battles, by name.
std::string a_shipped_battle()
{
    std::vector<std::string> names;
    if (DIR *d = opendir((fixture::build_data_dir() + "/battles").c_str())) {
        while (dirent *e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".map") == 0)
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names.empty() ? "" : "battles/" + names[0];
}

// The data folder of the build, with its battles, copied where a test may
// change it.
std::string shipped_data()
{
    std::string dir = fixture::temp_dir();
    fixture::copy_data_files(fixture::build_data_dir(), dir);
    mkdir((dir + "/battles").c_str(), 0755);
    std::string battle = a_shipped_battle();
    if (!battle.empty())
        fixture::write_file(dir + "/" + battle, fixture::read_file(fixture::build_data_dir() + "/" + battle));
    return dir;
}

// Plays a battle in this process as the window records it: through the
// pass driver with the recording watching, on the map `map` (as the
// program names it, from inside the data folder `dir`), the script played
// into the game, stopped after pass `last`.
void record(const std::string &dir, const std::string &map, const std::string &replay, const std::string &script,
            long last)
{
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::vector<session::event> events;
    std::string problem;
    write_text("script.txt", script);
    ASSERT_TRUE(session::read_script("script.txt", events, problem)) << problem;
    session::Driver driver;
    session::Recording recording;
    recording.record(session::Recording::to::file, replay, 11);
    driver.watch(&recording);
    driver.play(std::move(events));
    driver.stop_after(last);
    vorn::mapfilename = map.c_str();
    session::run_battle(driver, 11);
    vorn::mapfilename = vorn::format::MAP_FILE;
    (void)std::fflush(stdout);   // the game's count line, before the test's own words
    ASSERT_EQ(chdir(here), 0);
}

const char *const SCRIPT = "20 mouse 134 136\n20 buttons 1\n21 buttons 0\n40 type a\n45 mouse 200 150\n"
                           "45 buttons 1\n46 buttons 0\n";

fixture::run_result sim(const std::string &dir, const std::string &args)
{
    return fixture::run("timeout 60 " + fixture::sim_path() + " --data " + dir + " " + args);
}

TEST(ReplayMaps, AShippedBattleIsFoundByItsName)
{
    std::string battle = a_shipped_battle();
    ASSERT_FALSE(battle.empty()) << "the build ships no battles";
    std::string dir = shipped_data();
    // The map as ./play names it, and as a name inside the data folder:
    // the replay names it the same.
    for (const std::string &map : {dir + "/" + battle, battle}) {
        SCOPED_TRACE(map);
        std::string replay = dir + "/battle.vreplay";
        record(dir, map, replay, SCRIPT, 300);
        std::string text = text_of(replay);
        std::string hash = line_of(text, "# data vornmap.map ").substr(19);
        EXPECT_EQ(hash.size(), 64u);
        // After the program line, where a reader that does not know it
        // takes it for a comment.
        EXPECT_NE(text.find("\n# program vorn " VORN_VERSION "\n# map " + battle + " " + hash + "\n"),
                  std::string::npos)
            << text;

        auto watched = sim(dir, "--replay " + replay + " --trace " + dir + "/watched.trace");
        EXPECT_EQ(watched.status, 0) << watched.out;
        auto played = sim(dir, "--map " + dir + "/" + battle + " --seed 11 --input " + replay + " --trace " + dir +
                                   "/played.trace");
        EXPECT_EQ(played.status, 0) << played.out;
        EXPECT_EQ(text_of(dir + "/watched.trace"), text_of(dir + "/played.trace"));
        EXPECT_NE(text_of(dir + "/watched.trace").find("\npass 300 "), std::string::npos);
    }

    // The default map is named by its data line alone.
    std::string replay = dir + "/default.vreplay";
    record(dir, vorn::format::MAP_FILE, replay, SCRIPT, 60);
    EXPECT_EQ(text_of(replay).find("\n# map "), std::string::npos) << text_of(replay);
    auto watched = sim(dir, "--replay " + replay);
    EXPECT_EQ(watched.status, 0) << watched.out;
}

TEST(ReplayMaps, AMissingOrChangedMapIsRefusedSayingWhatToDo)
{
    std::string battle = a_shipped_battle();
    ASSERT_FALSE(battle.empty()) << "the build ships no battles";
    std::string dir = shipped_data();
    std::string replay = dir + "/battle.vreplay";
    record(dir, battle, replay, SCRIPT, 120);
    std::string kept = fixture::temp_dir() + "/the-map.map";
    fixture::write_file(kept, fixture::read_file(dir + "/" + battle));
    fixture::bytes changed = fixture::read_file(kept);
    changed[5000] ^= 1;

    ASSERT_EQ(std::remove((dir + "/" + battle).c_str()), 0);
    auto missing = sim(dir, "--replay " + replay);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "vorn-sim: " + replay + " was played on " + battle +
                               ", which the data folder does not hold: give it with --map FILE\n");
    // Given, it plays.
    auto given = sim(dir, "--replay " + replay + " --map " + kept);
    EXPECT_EQ(given.status, 0) << given.out;

    fixture::write_file(dir + "/" + battle, changed);
    auto other = sim(dir, "--replay " + replay);
    EXPECT_EQ(other.status, 2);
    EXPECT_EQ(other.out, "vorn-sim: " + replay + " was played on another " + battle +
                             " than the data folder's: give the one it was played on with --map FILE\n");
    fixture::write_file(dir + "/changed.map", changed);
    auto given_other = sim(dir, "--replay " + replay + " --map " + dir + "/changed.map");
    EXPECT_EQ(given_other.status, 2);
    EXPECT_EQ(given_other.out,
              "vorn-sim: " + replay + " was played on " + battle + ", and " + dir + "/changed.map is another map\n");
}

// The map line names a map in the data folder and nothing else; the reader
// refuses every other name before anything is opened.
TEST(ReplayMaps, AReplayNamesNoMapOutsideTheDataFolder)
{
    std::string dir = shipped_data();
    std::string replay = dir + "/battle.vreplay";
    record(dir, vorn::format::MAP_FILE, replay, SCRIPT, 30);
    std::string good = text_of(replay);
    std::string hash(64, 'a');
    size_t after_program = good.find('\n', good.find("\n# program ") + 1) + 1;
    const int map_line = 11;
    struct {
        std::string line, why;
    } cases[] = {
        {"# map ../vornmap.map " + hash, "not the name of a map in the data folder: ../vornmap.map"},
        {"# map battles/../../x.map " + hash, "not the name of a map in the data folder: battles/../../x.map"},
        {"# map /etc/passwd " + hash, "not the name of a map in the data folder: /etc/passwd"},
        {"# map battles//x.map " + hash, "not the name of a map in the data folder: battles//x.map"},
        {"# map ./x.map " + hash, "not the name of a map in the data folder: ./x.map"},
        {"# map battles/ " + hash, "not the name of a map in the data folder: battles/"},
        {"# map x\x01.map " + hash, "not the name of a map in the data folder: x\\x01.map"},
        {"# map x.map 12ab", "not a SHA-256 for the map x.map: 12ab"},
        {"# map " + hash, "a map line without the map's name and SHA-256: " + hash},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        write_text(dir + "/bad.vreplay", good.substr(0, after_program) + c.line + "\n" + good.substr(after_program));
        auto r = sim(dir, "--replay " + dir + "/bad.vreplay");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "vorn-sim: " + dir + "/bad.vreplay:" + std::to_string(map_line) + ": " + c.why + "\n");
    }
    // Once, and in the header only.
    std::string line = "# map x.map " + hash + "\n";
    write_text(dir + "/twice.vreplay", good.substr(0, after_program) + line + line + good.substr(after_program));
    auto twice = sim(dir, "--replay " + dir + "/twice.vreplay");
    EXPECT_EQ(twice.out,
              "vorn-sim: " + dir + "/twice.vreplay:" + std::to_string(map_line + 1) + ": a second map line\n");
    write_text(dir + "/late.vreplay",
               good.substr(0, after_program) + "1 mouse 3 4\n" + line + good.substr(after_program));
    auto late = sim(dir, "--replay " + dir + "/late.vreplay");
    EXPECT_EQ(late.out,
              "vorn-sim: " + dir + "/late.vreplay:" + std::to_string(map_line + 1) + ": a map line after the header\n");

    // Names a replay may give.
    for (const char *name : {"vornmap.map", "battles/siege.map", "my battle.map", "a/b/c.map", ".hidden.map"})
        EXPECT_TRUE(session::plain_map_name(name)) << name;
}

// The map a replay names, or the one given for it, must be a map: no other
// data file of the game is loaded as one, and a file of another size is
// refused before it is hashed.
TEST(ReplayMaps, AReplaysMapIsAMapAndNothingElse)
{
    std::string dir = shipped_data();
    std::string replay = dir + "/battle.vreplay";
    record(dir, vorn::format::MAP_FILE, replay, SCRIPT, 30);
    std::string good = text_of(replay);
    size_t after_program = good.find('\n', good.find("\n# program ") + 1) + 1;
    fixture::bytes longer = fixture::read_file(dir + "/vornmap.map");
    longer.resize(40000);
    fixture::write_file(dir + "/longer.map", longer);
    struct {
        std::string named, given, said;
    } cases[] = {
        {"glorm.pal", "", ": glorm.pal is not a map: a map has 30000 bytes, and it has 768"},
        {"longer.map", "", ": longer.map is not a map: a map has 30000 bytes, and it has 40000"},
        {"longer.map", dir + "/glorm.pal",
         ", and " + dir + "/glorm.pal is not a map: a map has 30000 bytes, and it has 768"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named + " " + c.given);
        std::string line = "# map " + c.named + " " + session::sha256_file(dir + "/" + c.named) + "\n";
        write_text(dir + "/bad.vreplay", good.substr(0, after_program) + line + good.substr(after_program));
        auto r = sim(dir, "--replay " + dir + "/bad.vreplay" + (c.given.empty() ? "" : " --map " + c.given));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "vorn-sim: " + dir + "/bad.vreplay was played on " + c.named + c.said + "\n");
    }
}

// The data the window tests play on (tests/e2e/e2e_helper.cpp): one player
// swordsman on (1, 5), one of the computer's on (90, 90), or with the duel
// on (4, 5); grass in the first view, the other tile east of it.
fixture::map_file window_test_map(bool duel)
{
    fixture::map_file map;
    for (int y = 0; y < 100; y++)
        for (int x = 11; x < 100; x++)
            map.tile(x, y, 1);
    map.unit(1, 5, 1);
    if (duel)
        map.unit(4, 5, 2);
    else
        map.unit(90, 90, 2);
    return map;
}

// Replays recorded in the window before maps were named: one of the data
// folder's own battle, one of a battle played with --map.
TEST(ReplayMaps, ReplaysFromBeforeMapsWereNamedPlayAsTheyDid)
{
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, window_test_map(false));
    fixture::write_file(dir + "/duel.map", window_test_map(true).contents());
    const std::string kept = VORN_TEST_REPLAYS;

    std::string own = kept + "/before-maps.vreplay";
    auto watched = sim(dir, "--replay " + own + " --trace " + dir + "/watched.trace");
    EXPECT_EQ(watched.status, 0) << watched.out;
    auto played = sim(dir, "--seed 3 --input " + own + " --trace " + dir + "/played.trace");
    EXPECT_EQ(text_of(dir + "/watched.trace"), text_of(dir + "/played.trace"));

    // A battle played with --map: without it, the refusal says how to give
    // it; with it, it plays to its recorded end.
    std::string mapped = kept + "/before-maps-with-map.vreplay";
    auto refused = sim(dir, "--replay " + mapped);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "vorn-sim: " + mapped +
                               " was recorded on other data: vornmap.map differs from the data folder's (a battle "
                               "played on another map is watched with --map FILE)\n");
    auto given = sim(dir, "--replay " + mapped + " --map " + dir + "/duel.map");
    EXPECT_EQ(given.status, 0) << given.out;
    EXPECT_NE(given.out.find("vorn-sim: defeat after 0:02, at pass 127 "), std::string::npos) << given.out;
}

// Stopping a replay early is what was asked for, not a battle out of step.
TEST(ReplayMaps, AReplayStoppedEarlyEndsWell)
{
    std::string dir = shipped_data();
    std::string replay = dir + "/battle.vreplay";
    record(dir, vorn::format::MAP_FILE, replay, SCRIPT, 200);
    for (long n : {0L, 1L, 100L, 200L, 5000L}) {
        SCOPED_TRACE(n);
        auto r = sim(dir, "--replay " + replay + " --passes " + std::to_string(n) + " --trace " + dir + "/t.trace");
        EXPECT_EQ(r.status, 0) << r.out;
        long last = std::min(n, 200L);
        EXPECT_NE(r.out.find(", at pass " + std::to_string(last) + " \u2014 "), std::string::npos) << r.out;
        std::string trace = text_of(dir + "/t.trace");
        EXPECT_NE(trace.find("pass " + std::to_string(last) + " "), std::string::npos);
        EXPECT_EQ(trace.find("pass " + std::to_string(last + 1) + " "), std::string::npos);
    }
}

}
