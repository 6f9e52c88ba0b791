// The player's replay folder: where it is, what a new replay is called,
// that it is made for the user alone, and that the newest 100 are kept.
#include "session/replay/replay_dir.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test; unset with null.
void set_env(const char *name, const char *value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(ReplayFolder, FromTheDataHomeOrTheHome)
{
    struct {
        const char *data_home, *home, *folder;
    } cases[] = {
        {"/d", "/h", "/d/vorn/replays"},
        {nullptr, "/h", "/h/.local/share/vorn/replays"},
        {"", "/h", "/h/.local/share/vorn/replays"},
        {"relative/path", "/h", "/h/.local/share/vorn/replays"},
    };
    for (const auto &c : cases) {
        set_env("XDG_DATA_HOME", c.data_home);
        set_env("HOME", c.home);
        std::string folder, why;
        EXPECT_TRUE(session::replay_folder(folder, why));
        EXPECT_EQ(folder, c.folder);
    }
    set_env("XDG_DATA_HOME", nullptr);
    set_env("HOME", nullptr);
    std::string folder, why;
    EXPECT_FALSE(session::replay_folder(folder, why));
    EXPECT_FALSE(why.empty());
}

TEST(ReplayFolder, NewReplaysAreTheUsersOwnAndNamedByTheirStart)
{
    set_env("TZ", "UTC");
    tzset();
    const std::time_t start = 1797624903;   // 2026-12-18 20:15:03 UTC
    EXPECT_EQ(session::replay_name(start), "2026-12-18_20-15-03.vreplay");

    std::string base = fixture::temp_dir();
    std::string folder = base + "/share/vorn/replays";
    std::string path, why;
    std::FILE *f = session::new_replay(folder, start, path, why);
    ASSERT_TRUE(f) << why;
    ASSERT_EQ(std::fclose(f), 0);
    EXPECT_EQ(path, folder + "/2026-12-18_20-15-03.vreplay");
    for (const std::string &made : {base + "/share", base + "/share/vorn", folder}) {
        struct stat st;
        ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second battle in the same second gets a name of its own.
    f = session::new_replay(folder, start, path, why);
    ASSERT_TRUE(f) << why;
    ASSERT_EQ(std::fclose(f), 0);
    EXPECT_EQ(path, folder + "/2026-12-18_20-15-03-2.vreplay");

    // A folder that cannot be made is said why.
    fixture::write_file(base + "/file", {'x'});
    EXPECT_EQ(session::new_replay(base + "/file/replays", start, path, why), nullptr);
    EXPECT_NE(why.find(base + "/file"), std::string::npos) << why;
}

// A file written `age` seconds before the others.
void write_aged(const std::string &path, long age)
{
    fixture::write_file(path, {'#'});
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = 1797624903 - age;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TEST(ReplayFolder, TheNewestHundredAreKept)
{
    std::string folder = fixture::temp_dir();
    // Each replay written when its name says.
    auto touch = [&](const std::string &name, long age = 0) { write_aged(folder + "/" + name, age); };
    // 102 replays over three days, a second one in one second, and files
    // that are not replays.
    for (int i = 0; i < 102; i++) {
        char name[64];
        (void)std::snprintf(name, sizeof name, "2026-12-%02d_10-%02d-00.vreplay", 16 + i / 50, i % 50);
        touch(name, 1000 - i * 2);
    }
    touch("2026-12-16_10-00-00-2.vreplay", 999);
    touch("notes.txt");
    touch("2026-12-16_10-00-00.vreplay.bak");
    fs::create_directory(folder + "/2026-12-15_10-00-00.vreplay");

    session::prune_replays(folder, 100);
    int replays = 0;
    for (const auto &e : fs::directory_iterator(folder))
        replays += e.is_regular_file() && e.path().extension() == ".vreplay";
    EXPECT_EQ(replays, 100);
    // The oldest three went: 10-00-00, its -2, and 10-01-00 of the first day.
    EXPECT_FALSE(fs::exists(folder + "/2026-12-16_10-00-00.vreplay"));
    EXPECT_FALSE(fs::exists(folder + "/2026-12-16_10-00-00-2.vreplay"));
    EXPECT_FALSE(fs::exists(folder + "/2026-12-16_10-01-00.vreplay"));
    EXPECT_TRUE(fs::exists(folder + "/2026-12-16_10-02-00.vreplay"));
    EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
    EXPECT_TRUE(fs::exists(folder + "/2026-12-16_10-00-00.vreplay.bak"));
    EXPECT_TRUE(fs::is_directory(folder + "/2026-12-15_10-00-00.vreplay"));
}

// Names say nothing of when a replay was written: a clock set back, or
// files from another machine. The battle just begun is never pruned, links
// are not the game's, and the oldest written go first.
TEST(ReplayFolder, PruningGoesByWhenTheReplaysWereWritten)
{
    std::string folder = fixture::temp_dir();
    // 100 replays named in the future, written a while ago.
    for (int i = 0; i < 100; i++) {
        char name[64];
        (void)std::snprintf(name, sizeof name, "2099-01-01_10-%02d-%02d.vreplay", i / 60, i % 60);
        write_aged(folder + "/" + name, 500 + i);
    }
    std::string victim = fixture::temp_dir() + "/elsewhere.txt";
    fixture::write_file(victim, {'x'});
    fs::create_symlink(victim, folder + "/2000-01-01_00-00-00.vreplay");
    // The battle of now, named by a clock that was set back.
    std::string path, why;
    std::FILE *f = session::new_replay(folder, 946684800 + 60, path, why);   // 2000-01-01 00:01:00
    ASSERT_TRUE(f) << why;
    ASSERT_EQ(std::fclose(f), 0);
    EXPECT_TRUE(fs::exists(path));
    int replays = 0;
    for (const auto &e : fs::directory_iterator(folder))
        replays += e.is_regular_file() && !e.is_symlink();
    EXPECT_EQ(replays, 100);
    // The one written longest ago went; the link and what it points at stay.
    EXPECT_FALSE(fs::exists(folder + "/2099-01-01_10-01-39.vreplay"));
    EXPECT_TRUE(fs::exists(folder + "/2099-01-01_10-00-00.vreplay"));
    EXPECT_TRUE(fs::is_symlink(folder + "/2000-01-01_00-00-00.vreplay"));
    EXPECT_TRUE(fs::exists(victim));
}

// The folders the game names itself must be the player's own: a link in
// their place is not followed, and one open to others is closed.
TEST(ReplayFolder, OnlyAFolderOfThePlayersOwnIsUsed)
{
    std::string base = fixture::temp_dir();
    std::string other = fixture::temp_dir();
    write_aged(other + "/2026-12-01_10-00-00.vreplay", 0);
    struct {
        const char *what;
        std::string link_at;   // replaced by a link to `other`
        bool used;
    } cases[] = {
        {"the replays folder a link", "/a/vorn/replays", false},
        {"the vorn folder a link", "/b/vorn", false},
        {"a link above the game's folders", "/c", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string link = base + c.link_at;
        fs::create_directories(fs::path(link).parent_path());
        fs::create_directory_symlink(other, link);
        std::string folder = base + std::string(c.link_at).substr(0, 2) + "/vorn/replays", path, why;
        std::FILE *f = session::new_replay(folder, 1797624903, path, why);
        EXPECT_EQ(f != nullptr, c.used) << why;
        if (f)
            EXPECT_EQ(std::fclose(f), 0);
        else
            EXPECT_NE(why.find("link"), std::string::npos) << why;
    }
    // Nothing was pruned or written in the other folder through a link.
    EXPECT_TRUE(fs::exists(other + "/2026-12-01_10-00-00.vreplay"));

    std::string wide = base + "/d/vorn/replays";
    fs::create_directories(wide);
    chmod(wide.c_str(), 0777);
    std::string path, why;
    std::FILE *f = session::new_replay(wide, 1797624903, path, why);
    ASSERT_TRUE(f) << why;
    ASSERT_EQ(std::fclose(f), 0);
    struct stat st;
    ASSERT_EQ(stat(wide.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Someone else's folder (only root can make one here to try).
    if (getuid() == 0) {
        std::string theirs = base + "/e/vorn/replays";
        fs::create_directories(theirs);
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_EQ(session::new_replay(theirs, 1797624903, path, why), nullptr);
        EXPECT_NE(why.find("someone else"), std::string::npos) << why;
    }
}

}
