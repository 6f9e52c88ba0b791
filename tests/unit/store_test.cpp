// What the player's stored files stand up to: texts nested or grown past
// what the game reads, the names and counts the game wrote itself read
// back as written, folders that someone else had a hand in, files that
// cannot be read, and several games at once keeping one record.
#include "session/campaign/ladder.h"
#include "session/program/start.h"
#include "session/store/progress.h"
#include "session/store/settings.h"
#include "session/store/store.h"
#include "session/store/toml_text.h"
#include "tests/support/fixtures.h"

#include "game/vorn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string text_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

void put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

template <class F>
std::string stderr_of(F f)
{
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

long lines_in(const std::string &s) { return std::count(s.begin(), s.end(), '\n'); }

std::string repeated(const std::string &part, int times)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += part;
    return out;
}

session::battle_result won(int left, long passes) { return {1, passes, left, 0, false}; }

session::battle_result lost() { return {-1, 900, 0, 0, false}; }

// ---- The bounds of a TOML text ---------------------------------------------------

TEST(TomlBounds, TextsNestedTooDeepOrTooLargeAreRefusedBeforeTheParser)
{
    const std::string deep = "keys and tables nested more than 32 deep", many = "more than 65536 keys";
    struct {
        std::string name, text, said;   // said: "" when the text is within the bounds
    } cases[] = {
        {"a header 50 000 keys deep", "[" + repeated("a.", 49999) + "a]\n", deep},
        {"an array of tables as deep", "[[" + repeated("a.", 49999) + "a]]\n", deep},
        {"a dotted key as deep", repeated("a.", 49999) + "a = 1\n", deep},
        {"a dotted key below a header", "[a.b]\n" + repeated("a.", 30) + "a = 1\n", deep},
        {"inline tables", "x = " + repeated("{a = ", 40) + "1" + repeated("}", 40) + "\n", deep},
        {"arrays", "x = " + repeated("[", 40) + repeated("]", 40) + "\n", deep},
        {"quoted keys", repeated("'a'.", 40) + "\"b\" = 1\n", deep},
        {"70 000 keys", repeated("k = 1\n", 70000), many},
        {"70 000 values", "x = [" + repeated("1,", 70000) + "]\n", many},
        {"32 deep", repeated("a.", 31) + "a = 1\n", ""},
        {"dots and brackets in strings",
         "s = \"" + repeated("[a.", 5000) + "\"\nt = '" + repeated("{.", 5000) + "'\nu = \"\\\"" + repeated(".[", 100) +
             "\"\n",
         ""},
        {"in strings over many lines",
         "s = \"\"\"\n" + repeated("[a.a.a.a]\n", 100) + "\"\"\"\nt = '''" + repeated("[[.", 100) + "'''\n", ""},
        {"in comments", "# " + repeated("a.", 5000) + "\nx = 1 # " + repeated("[", 5000) + "\n", ""},
        {"numbers and dates", "x = [1.5, 2e3, 1979-05-27T07:32:00.999Z, inf]\n", ""},
        {"a record of 5000 battles", repeated("[battle.'battles/a.map']\nplayed = 1\n", 5000), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(session::toml_within_bounds(c.text, why), c.said.empty()) << why;
        if (c.said.empty())
            continue;
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_EQ(why.rfind("line ", 0), 0u) << why;
        // Every reader refuses it with that word, and stands.
        toml::table t;
        std::string parsed, warning, damage;
        EXPECT_FALSE(session::parse_toml(c.text, t, parsed));
        session::settings s;
        EXPECT_FALSE(session::settings_from_text(c.text, s, warning));
        EXPECT_EQ(s, session::settings{});
        session::Progress p;
        EXPECT_FALSE(p.from_text(c.text, damage));
        session::battle_def battle;
        std::string refused;
        EXPECT_FALSE(session::battle_from_text("x", "battles/x.toml", c.text, battle, refused));
        for (const std::string &said : {parsed, warning, damage, refused})
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

// ---- What the game writes, it reads back ------------------------------------------

TEST(StoredText, NamesAndCountsTheGameWroteItselfReadBack)
{
    session::Progress p;
    for (const char *name :
         {"it's.map", "a\ttab.map", "a \"quote\".map", "back\\slash.map", "new\nline.map", "", "\x01\x7f", "[battle]",
          "a.b.c", "# not a comment",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one name, cut so that \xbc keeps off the b
          "\xc3\xbc"
          "berfall.map"})
        p.record(name, "normal", won(3, 600));
    const long long most = 2147483647;
    session::Progress full;
    std::string why;
    ASSERT_TRUE(full.from_text("[battle.'a.map'.normal]\nplayed = 2147483647\nwins = 2147483647\n"
                               "fastest_win = 2147483647\nmost_left = 2147483647\n",
                               why))
        << why;
    // The counts stop where the record stops reading them; a win at the
    // first pass, or one longer than the record holds, is still a win.
    full.record("a.map", "normal", won(1, 10'000'000'000L));
    full.record("a.map", "normal", lost());
    full.record("b.map", "normal", won(2, 0));
    full.record("c.map", "normal", won(2, 10'000'000'000L));
    EXPECT_EQ(full.of("a.map", "normal"), (session::battle_best{int(most), int(most), long(most), int(most)}));
    EXPECT_EQ(full.of("b.map", "normal"), (session::battle_best{1, 1, 1, 2}));
    EXPECT_EQ(full.of("c.map", "normal"), (session::battle_best{1, 1, long(most), 2}));

    for (const session::Progress *record : {&p, &full}) {
        session::Progress back;
        ASSERT_TRUE(back.from_text(record->text(), why)) << why << "\n" << record->text();
        EXPECT_EQ(back.all(), record->all());
    }
}

TEST(StoredText, WhatWouldNotReadBackIsNotWritten)
{
    std::string dir = fixture::temp_dir();
    session::FolderStore store(dir);
    session::Progress p;
    ASSERT_EQ(stderr_of([&] { session::record_battle(store, p, "vornmap.map", "normal", won(3, 600)); }), "");
    const std::string kept = text_of(dir + "/progress");
    // A name that is not UTF-8 cannot be written as TOML.
    std::string said = stderr_of([&] { session::record_battle(store, p, "\xff.map", "normal", won(3, 600)); });
    EXPECT_EQ(lines_in(said), 1) << said;
    EXPECT_NE(said.find("the progress is not kept: the record would not read back as written"), std::string::npos)
        << said;
    EXPECT_EQ(text_of(dir + "/progress"), kept);
    // This run still counts it.
    EXPECT_EQ(p.of("\xff.map", "normal").wins, 1);
}

// ---- The folders ----------------------------------------------------------------------

// The settings', the progress' and the log's folder is written only while
// it is a real folder, the player's own, and is made the player's alone.
TEST(StoredFolders, ALinkedOrSomeoneElsesFolderIsNotWrittenToAndAnOpenOneIsClosed)
{
    struct {
        const char *name;
        std::function<void(const std::string &vorn, const std::string &elsewhere)> make;
        const char *why;   // "" when it is written
    } cases[] = {
        {"a link", [](const std::string &v, const std::string &e) { fs::create_directory_symlink(e, v); },
         "a link, not a folder of your own"},
        {"someone else's",
         [](const std::string &v, const std::string &) {
             fs::create_directory(v);
             ASSERT_EQ(chown(v.c_str(), getuid() + 1, getgid()), 0);
         },
         "the folder belongs to someone else"},
        {"a file", [](const std::string &v, const std::string &) { put(v, ""); }, "not a folder"},
        {"open to all",
         [](const std::string &v, const std::string &) {
             fs::create_directory(v);
             fs::permissions(v, fs::perms::all);
         },
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "someone else's" && getuid() != 0)
            continue;   // only the superuser gives a folder away
        std::string base = fixture::temp_dir(), vorn = base + "/vorn", elsewhere = base + "/elsewhere";
        fs::create_directory(elsewhere);
        c.make(vorn, elsewhere);
        session::FolderStore store(vorn);
        std::string why;
        session::Progress p;
        session::settings louder;
        louder.volume = 90;
        bool wrote = store.write("settings.toml", "volume = 10\n", why);
        std::string said = stderr_of([&] {
            session::save_settings(store, session::settings{}, louder);
            session::record_battle(store, p, "vornmap.map", "normal", won(3, 600));
        });
        session::run_folders folders;
        folders.looked_up = true;
        setenv("XDG_STATE_HOME", base.c_str(), 1);
        vorn::logfilename = "debug.log";
        session::place_log(folders);
        unsetenv("XDG_STATE_HOME");
        std::string log = vorn::logfilename;
        vorn::logfilename = "debug.log";
        EXPECT_TRUE(fs::is_empty(elsewhere));
        if (*c.why) {
            EXPECT_FALSE(wrote);
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_EQ(lines_in(said), 2) << said;
            EXPECT_NE(said.find("vorn: the settings are not kept: " + vorn + ": " + c.why), std::string::npos) << said;
            EXPECT_NE(said.find("vorn: the progress is not kept: " + vorn + ": " + c.why), std::string::npos) << said;
            EXPECT_EQ(log, "debug.log");
            continue;
        }
        EXPECT_TRUE(wrote) << why;
        EXPECT_EQ(said, "");
        EXPECT_EQ(fs::status(vorn).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(session::load_settings(store), louder);
        EXPECT_EQ(session::load_progress(store).of("vornmap.map", "normal").wins, 1);
        EXPECT_EQ(log, vorn + "/debug.log");
    }
}

// ---- Files that cannot be read ---------------------------------------------------------

// They are told of once, with their path once, and left as they are: not
// set aside as damaged, and not written over by the next battle.
TEST(StoredFiles, AProgressThatCannotBeReadIsToldOfAndLeftAsItIs)
{
    struct {
        const char *name;
        std::string folder;   // below the case's own folder
        std::function<void(const std::string &base)> make;
        const char *why;
    } cases[] = {
        {"a folder where the progress is", "/vorn",
         [](const std::string &b) { fs::create_directories(b + "/vorn/progress"); }, "progress: not a regular file"},
        {"a file where the folder is", "/vorn", [](const std::string &b) { put(b + "/vorn", "mine\n"); },
         "progress: Not a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string base = fixture::temp_dir(), dir = base + c.folder, path = dir + "/progress";
        c.make(base);
        session::FolderStore store(dir);
        session::Progress p;
        std::string said = stderr_of([&] { p = session::load_progress(store); });
        EXPECT_EQ(said, "vorn: the progress cannot be read: " + dir + "/" + c.why + "; it is left as it is\n");
        EXPECT_TRUE(p.all().empty());
        EXPECT_FALSE(fs::exists(path + ".bad"));
        said = stderr_of([&] { session::record_battle(store, p, "vornmap.map", "normal", won(3, 600)); });
        EXPECT_EQ(lines_in(said), 1) << said;
        EXPECT_EQ(said.rfind("vorn: the progress is not kept: ", 0), 0u) << said;
        EXPECT_EQ(said.find(dir + "/progress: " + dir), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(path + ".bad"));
        EXPECT_EQ(p.of("vornmap.map", "normal").wins, 1);
    }
    // The file where the folder should be is still the player's.
    std::string base = fixture::temp_dir();
    put(base + "/vorn", "mine\n");
    session::FolderStore store(base + "/vorn");
    session::Progress p;
    stderr_of([&] { session::record_battle(store, p, "vornmap.map", "normal", won(3, 600)); });
    EXPECT_EQ(text_of(base + "/vorn"), "mine\n");
}

// ---- Several games at once ---------------------------------------------------------

// Each game loaded the record at its start and keeps playing: every battle
// of every one of them is in the record at the end.
TEST(StoredFiles, SeveralGamesAtOnceLoseNoBattle)
{
    constexpr int GAMES = 6, BATTLES = 30, ROUNDS = 3;
    for (int round = 0; round < ROUNDS; round++) {
        SCOPED_TRACE(round);
        std::string dir = fixture::temp_dir() + "/vorn", log = fixture::temp_dir();
        std::vector<pid_t> games;
        for (int g = 0; g < GAMES; g++) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // Whatever a game says goes to a file of its own.
                std::FILE *said = std::freopen((log + "/" + std::to_string(g)).c_str(), "w", stderr);
                session::FolderStore store(dir);
                session::Progress p = session::load_progress(store);
                for (int b = 0; b < BATTLES; b++)
                    session::record_battle(store, p, b % 2 ? "battles/a.map" : "vornmap.map", "normal",
                                           b % 3 ? lost() : won(1 + g, 600 + b));
                (void)std::fflush(said);   // what it said reaches its log, or the test reads less
                _exit(0);
            }
            games.push_back(pid);
        }
        for (pid_t pid : games) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (int g = 0; g < GAMES; g++)
            EXPECT_EQ(text_of(log + "/" + std::to_string(g)), "") << "game " << g;
        session::FolderStore store(dir);
        session::Progress p = session::load_progress(store);
        session::battle_best one = p.of("vornmap.map", "normal"), other = p.of("battles/a.map", "normal");
        EXPECT_EQ(one.played + other.played, GAMES * BATTLES);
        EXPECT_EQ(one.wins + other.wins, GAMES * (BATTLES / 3));
        EXPECT_EQ(one.fastest_win, 600);
        EXPECT_EQ(one.most_left, GAMES);
        for (const auto &e : fs::directory_iterator(dir))
            EXPECT_TRUE(e.path().filename() == "progress" || e.path().filename() == "progress.lock") << e.path();
    }
}

// A game's record and settings take in what another game wrote meanwhile.
TEST(StoredFiles, AGameKeepsWhatAnotherWroteMeanwhile)
{
    std::string dir = fixture::temp_dir();
    session::FolderStore store(dir);
    session::Progress window = session::load_progress(store), headless = session::load_progress(store);
    session::record_battle(store, window, "vornmap.map", "normal", won(4, 900));
    session::record_battle(store, headless, "battles/siege.map", "normal", lost());
    EXPECT_EQ(headless.of("vornmap.map", "normal").wins, 1);
    session::record_battle(store, window, "vornmap.map", "normal", lost());
    session::Progress stored = session::load_progress(store);
    EXPECT_EQ(stored.of("vornmap.map", "normal"), (session::battle_best{2, 1, 900, 4}));
    EXPECT_EQ(stored.of("battles/siege.map", "normal"), (session::battle_best{1, 0, 0, 0}));
    EXPECT_EQ(window.all(), stored.all());

    // Each game changes one setting of the two that both began with.
    session::settings at_start = session::load_settings(store), louder = at_start, larger = at_start;
    louder.volume = 30;
    larger.scale = 2;
    ASSERT_TRUE(session::save_settings(store, at_start, louder));
    ASSERT_TRUE(session::save_settings(store, at_start, larger));
    session::settings both = at_start;
    both.volume = 30;
    both.scale = 2;
    EXPECT_EQ(session::load_settings(store), both);
}

}
