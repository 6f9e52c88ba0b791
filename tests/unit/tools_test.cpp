// Every program of the project answers --help, and refuses what it cannot
// use with a clear message and status 2 before doing anything.
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<std::string> programs()
{
    std::vector<std::string> p = {fixture::sim_path(), VORN_MKDATA_PATH};
    for (const char *path : {VORN_GAME_PATH, VORN_PACING_PATH, VORN_E2E_PATH})
        if (*path)
            p.push_back(path);
    return p;
}

// Runs a command with no display to open a window on, and with its
// standard output and error apart.
struct split_result {
    int status;
    std::string out, err;
};
split_result headless(const std::string &command, const std::string &where = ".")
{
    std::string dir = fixture::temp_dir();
    // The player's settings and progress are the run's own.
    auto r =
        fixture::run("(cd " + where +
                     " && env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER " +
                     "XDG_CONFIG_HOME=" + dir + "/config XDG_STATE_HOME=" + dir + "/state " + command + " >" + dir +
                     "/out 2>" + dir + "/err)");
    auto text = [&](const char *name) {
        fixture::bytes b = fixture::read_file(dir + "/" + name);
        return std::string(b.begin(), b.end());
    };
    return {r.status, text("out"), text("err")};
}

TEST(Tools, EveryOneAnswersHelp)
{
    for (const std::string &p : programs())
        for (const char *opt : {"--help", "-h"}) {
            SCOPED_TRACE(p + " " + opt);
            auto r = headless(p + " " + opt);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out.find("usage: "), 0u) << r.out;
            EXPECT_EQ(r.err, "");
        }
}

// Help that cannot be written is a failure, told on stderr, not a success.
TEST(Tools, AHelpThatCannotBeWrittenFails)
{
    std::vector<std::string> programs = {fixture::sim_path(), VORN_MKDATA_PATH};
    if (*VORN_GAME_PATH)
        programs.push_back(VORN_GAME_PATH);
    for (const std::string &p : programs) {
        SCOPED_TRACE(p);
        auto r = fixture::run("(" + p + " --help >/dev/full)");
        EXPECT_EQ(r.status, 1);
        std::string name = std::filesystem::path(p).filename().string();
        EXPECT_EQ(r.out, name + ": standard output: No space left on device\n");
    }
}

TEST(Tools, TheGameRefusesBadOptionsBeforeAnyWindow)
{
    if (!*VORN_GAME_PATH)
        GTEST_SKIP() << "the game is not built here";
    const std::string vorn = VORN_GAME_PATH;
    std::string dir = fixture::temp_dir();
    fixture::write_file(dir + "/bad.vreplay", {'n', 'o', '\n'});
    struct {
        std::string args, said;
    } cases[] = {
        {"--bogus", "vorn: unknown option --bogus\nusage: vorn "},
        {"--seed", "vorn: --seed needs a number from 0 to 4294967295\nusage: vorn "},
        {"--seed 12x", "vorn: --seed needs a number from 0 to 4294967295, not 12x\nusage: vorn "},
        {"--timedemo", "vorn: --timedemo needs --replay FILE\nusage: vorn "},
        {"--data " + dir + "/none", "vorn: cannot change into " + dir + "/none: No such file or directory\n"},
        {"--trace " + dir + "/none/t.txt",
         "vorn: cannot write trace " + dir + "/none/t.txt: No such file or directory\n"},
        {"--replay " + dir + "/none.vreplay",
         "vorn: cannot read replay " + dir + "/none.vreplay: No such file or directory\n"},
        {"--replay " + dir, "vorn: cannot read replay " + dir + ": it is a folder\n"},
        {"--replay " + dir + "/bad.vreplay",
         "vorn: " + dir + "/bad.vreplay:1: not a replay: it does not begin with '# vorn replay 1'\n"},
        {"--map " + dir + "/none.map",
         "vorn: cannot read map " + dir + "/none.map: No such file or directory\nusage: vorn "},
        {"--map " + dir + "/pipe", "vorn: cannot read map " + dir + "/pipe: not a regular file\nusage: vorn "},
    };
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        auto r = headless(vorn + " " + c.args);
        // Status 1 would mean it looked for a display first.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.find(c.said), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    auto v = headless(vorn + " --version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.find("vorn "), 0u);
}

// A file or a folder named by an empty word is a usage error in every
// program, never the working folder or nothing at all taken for it.
TEST(Tools, AnEmptyFileOrFolderIsAUsageError)
{
    const std::string data = fixture::build_data_dir(), sim = fixture::sim_path(), mod = VORN_MOD_PATH,
                      lab = VORN_LAB_PATH, map = data + "/vornmap.map";
    std::vector<std::string> cases = {
        sim + " --replay ''",
        sim + " --input ''",
        sim + " --map ''",
        sim + " --trace ''",
        sim + " --data ''",
        sim + " --report ''",
        sim + " --shot 3:",
        sim + " ''",
        lab + " --data '' " + map,
        lab + " --out '' " + map,
        lab + " --data " + data + " ''",
        mod + " export --data " + data + " ''",
        mod + " export --map '' out",
        mod + " import-map '' out.map",
        mod + " import-map in.tmx ''",
        mod + " import-sets '' out",
        mod + " import-sets in ''",
        mod + " picture --data " + data + " ''",
    };
    if (*VORN_GAME_PATH)
        for (const char *o : {"--replay", "--record", "--map", "--data", "--trace"})
            cases.push_back(std::string(VORN_GAME_PATH) + " " + o + " ''");
    std::string here = fixture::temp_dir();
    for (const std::string &c : cases) {
        SCOPED_TRACE(c);
        auto r = headless(c, here);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: "), std::string::npos) << r.err;
        EXPECT_TRUE(std::filesystem::is_empty(here));
    }
}

// Without a display the game says so in one line of its own.
TEST(Tools, TheGameWithoutADisplaySaysSoOnce)
{
    if (!*VORN_GAME_PATH)
        GTEST_SKIP() << "the game is not built here";
    auto r = headless(VORN_GAME_PATH, fixture::build_data_dir());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vorn: no display to open a window on (no X or Wayland display)\n");
    EXPECT_EQ(r.out, "");
}

// Nothing the runner is given waits on a named pipe, whatever it is given
// as; and nothing it writes is reported written when it was not.
TEST(Tools, TheRunnerNeitherWaitsOnAPipeNorHidesAFailedWrite)
{
    std::string dir = fixture::temp_dir();
    std::string data = dir + "/data";
    std::filesystem::create_directory(data);
    fixture::copy_data_files(fixture::build_data_dir(), data);
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    const std::string sim = fixture::sim_path() + " --data " + data + " --seed 1 --passes 5 ";
    struct {
        std::string args, said;
        int status;
    } cases[] = {
        {"--map " + dir + "/pipe", "vorn-sim: cannot read map " + dir + "/pipe: not a regular file", 2},
        {"--input " + dir + "/pipe", "vorn-sim: cannot read input script " + dir + "/pipe: not a regular file", 2},
        {"--trace /dev/full", "vorn-sim: cannot write trace /dev/full: No space left on device", 2},
        {"--shot 3:/dev/full", "vorn-sim: cannot write /dev/full", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        auto r = headless("timeout 20 " + sim + c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    // A data file that is a pipe is refused by its name.
    std::filesystem::remove(data + "/vornobj.dat");
    ASSERT_EQ(mkfifo((data + "/vornobj.dat").c_str(), 0600), 0);
    auto r = headless("timeout 20 " + sim);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find("vorn: vornobj.dat: cannot open it: not a regular file"), std::string::npos) << r.err;
}

// The log goes with the data folder that is the player's (the working
// folder, or one named), and to the player's state folder when an installed
// game's data was looked up; never through a link planted in its place.
TEST(Tools, TheLogIsWrittenWhereItBelongs)
{
    std::string dir = fixture::temp_dir();
    std::string home = dir + "/share", state = dir + "/state";
    std::filesystem::create_directories(home + "/vorn");
    fixture::copy_data_files(fixture::build_data_dir(), home + "/vorn");
    std::filesystem::remove(home + "/vorn/vornmap.map");
    const std::string env = "XDG_DATA_HOME=" + home + " XDG_DATA_DIRS=/nonexistent XDG_STATE_HOME=" + state + " ";
    // A map that cannot be opened writes its name to the log.
    auto looked_up = headless(env + fixture::sim_path() + " --seed 1", dir);
    EXPECT_EQ(looked_up.status, 255);
    EXPECT_TRUE(std::filesystem::exists(state + "/vorn/debug.log"));
    EXPECT_FALSE(std::filesystem::exists(home + "/vorn/debug.log"));
    struct stat st;
    ASSERT_EQ(stat((state + "/vorn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // In a data folder of the player's own, beside the data as ever; a link
    // there is not written through.
    std::string victim = dir + "/victim";
    fixture::write_file(victim, {'v'});
    std::filesystem::create_symlink(victim, home + "/vorn/debug.log");
    auto named = headless(env + fixture::sim_path() + " --seed 1 --data " + home + "/vorn");
    EXPECT_EQ(named.status, 255);
    EXPECT_EQ(fixture::read_file(victim), fixture::bytes{'v'});
}

TEST(Tools, TheGeneratorMakesItsFolders)
{
    std::string dir = fixture::temp_dir();
    std::string out = dir + "/a/b/data", sheets = dir + "/c/sheets";
    auto r = fixture::run(std::string(VORN_MKDATA_PATH) + " " + out + " --sheets " + sheets);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(out + "/vornmap.map"));
    EXPECT_TRUE(std::filesystem::exists(sheets + "/misc.png"));
    // A file where the folder should be is reported, not written through.
    fixture::write_file(dir + "/file", {'x'});
    auto bad = fixture::run(std::string(VORN_MKDATA_PATH) + " " + dir + "/file");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("vorn-mkdata: cannot make the folder " + dir + "/file"), std::string::npos) << bad.out;
}

// The generator writes over its own files only: one changed by hand since,
// or one it finds there that it never wrote, is left as it is, with a word.
TEST(Tools, TheGeneratorLeavesAFileItDidNotWriteAlone)
{
    std::string out = fixture::temp_dir() + "/data";
    std::string mkdata = std::string(VORN_MKDATA_PATH) + " " + out + " 2>&1";
    ASSERT_EQ(fixture::run(mkdata).status, 0);
    fixture::bytes ladder = fixture::read_file(out + "/battles/ladder.toml");
    fixture::bytes lesson = fixture::read_file(out + "/battles/lesson.map");
    // The player's own order, and a map changed by hand.
    fixture::bytes mine = {'o', 'r', 'd', 'e', 'r', ' ', '=', ' ', '[', ']', '\n'};
    fixture::write_file(out + "/battles/ladder.toml", mine);
    fixture::bytes changed = lesson;
    changed[15000] ^= 1;
    fixture::write_file(out + "/battles/lesson.map", changed);
    // The generator's own, changed since only by the generator: written again.
    fixture::write_file(out + "/battles/siege.toml", fixture::bytes{'x'});
    auto again = fixture::run(mkdata);
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(fixture::read_file(out + "/battles/ladder.toml"), mine);
    EXPECT_EQ(fixture::read_file(out + "/battles/lesson.map"), changed);
    EXPECT_NE(again.out.find("vorn-mkdata: " + out +
                             "/battles/ladder.toml was not written by vorn-mkdata, or was "
                             "changed since: it is left as it is"),
              std::string::npos)
        << again.out;
    EXPECT_NE(again.out.find(out + "/battles/lesson.map was not written"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find(out + "/battles/siege.toml was not written"), std::string::npos) << again.out;
    // Put back as it wrote them, they are its own again.
    fixture::write_file(out + "/battles/ladder.toml", ladder);
    fixture::write_file(out + "/battles/lesson.map", lesson);
    std::filesystem::remove(out + "/battles/siege.toml");
    auto back = fixture::run(mkdata);
    EXPECT_EQ(back.out.find("was not written"), std::string::npos) << back.out;
    EXPECT_TRUE(std::filesystem::exists(out + "/battles/siege.toml"));
    // In a folder it never wrote into, a battle's file of someone else's
    // under one of its names stays.
    std::string other = fixture::temp_dir();
    std::filesystem::create_directories(other + "/battles");
    fixture::bytes theirs = {'n', 'a', 'm', 'e', ' ', '=', ' ', '"', 'M', 'i', 'n', 'e', '"', '\n'};
    fixture::write_file(other + "/battles/siege.toml", theirs);
    auto fresh = fixture::run(std::string(VORN_MKDATA_PATH) + " " + other + " 2>&1");
    EXPECT_EQ(fresh.status, 0) << fresh.out;
    EXPECT_EQ(fixture::read_file(other + "/battles/siege.toml"), theirs);
}

}
