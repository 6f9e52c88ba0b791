// The player's replay folder: where it is, what a new replay is called,
// that it is made for the user alone, and that the newest 100 are kept.
#include "fixtures.h"
#include "replay_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>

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
    std::fclose(f);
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
    std::fclose(f);
    EXPECT_EQ(path, folder + "/2026-12-18_20-15-03-2.vreplay");

    // A folder that cannot be made is said why.
    fixture::write_file(base + "/file", {'x'});
    EXPECT_EQ(session::new_replay(base + "/file/replays", start, path, why), nullptr);
    EXPECT_NE(why.find(base + "/file"), std::string::npos) << why;
}

TEST(ReplayFolder, TheNewestHundredAreKept)
{
    std::string folder = fixture::temp_dir();
    auto touch = [&](const std::string &name) { fixture::write_file(folder + "/" + name, {'#'}); };
    // 102 replays over three days, a second one in one second, and files
    // that are not replays.
    for (int i = 0; i < 102; i++) {
        char name[64];
        std::snprintf(name, sizeof name, "2026-12-%02d_10-%02d-00.vreplay", 16 + i / 50, i % 50);
        touch(name);
    }
    touch("2026-12-16_10-00-00-2.vreplay");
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

}
