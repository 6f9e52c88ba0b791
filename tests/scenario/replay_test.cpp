// Replays: a battle recorded as the window host records it replays exactly
// in the runner, also when it was cut off, and a replay that does not fit
// the data, or is not well formed, is refused before anything runs.
#include "tests/scenario/sim_support.h"

#include "game/vorn.h"
#include "kit/console.h"
#include "kit/dos.h"
#include "kit/host.h"
#include "kit/xkit.h"
#include "session/replay/recorder.h"
#include "session/replay/replay.h"
#include "session/run/playback.h"
#include "session/run/run_battle.h"
#include "session/run/trace.h"

#include <gtest/gtest.h>

#include <regex>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using scenario::pointer_x;
using scenario::pointer_y;

// The player, as the window host hands the keyboard and the mouse to the
// game between two passes: scan codes through the keyboard interrupt (the
// trap and the system's own handler see them), the pointer and buttons
// into the kit.
struct player_act {
    long pass;   // before this pass
    std::function<void()> act;
};

void code(unsigned char c) { dos::keyboard_interrupt(c); }
void tap(unsigned char make)
{
    code(make);
    code(static_cast<unsigned char>(make | 0x80));
}
void point(int x, int y)
{
    MouseX = x;
    MouseY = y;
}

constexpr unsigned char KEY_A = 0x1E, KEY_M = 0x32, KEY_I = 0x17, RSHIFT = 0x36, LSHIFT = 0x2A, UP = 0x48, CAPS = 0x3A,
                        ESC = 0x01;

// The window host's way of recording, without the window.
class RecordingHost : public kit::Host {
public:
    std::vector<player_act> acts;
    std::FILE *trace = nullptr, *replay = nullptr;
    unsigned int seed = 0;
    session::Recorder recorder;
    long last = 0;

    void page_flipped() override
    {
        long pass = flips++;
        if (pass == 0) {
            session::name_units();
            kit::console_keep_reads(true);
            recorder.start(replay, seed, "vorn test");
        }
        for (const auto &a : acts)
            if (a.pass == pass + 1)
                a.act();
        std::string typed = kit::console_take_reads();
        session::write_trace(trace, pass);
        recorder.after_flip(pass, typed);
        last = pass;
    }

private:
    long flips = 0;
};

// Plays a battle in this process from a clean start, with `host` in place.
void run_here(const std::string &dir, kit::Host &host, unsigned int seed)
{
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    dos::reset_keyboard();
    kit::console_reset();
    MouseButtonStatus = 0;
    {
        session::HostGuard guard(host);
        vorn::vorn_main(seed);
    }
    kit::console_keep_reads(false);
    (void)std::fflush(stdout);   // the game's count line, before the test's own words
    ASSERT_EQ(chdir(here), 0);
}

std::string text_of(const std::string &path)
{
    fixture::bytes b = fixture::read_file(path);
    return std::string(b.begin(), b.end());
}

void write_text(const std::string &path, const std::string &text)
{
    fixture::write_file(path, fixture::bytes(text.begin(), text.end()));
}

// The trace's lines up to the end of pass `last`.
std::string trace_through(const std::string &trace, long last)
{
    std::string marker = "pass " + std::to_string(last + 1) + " ";
    size_t at = trace.find(marker);
    return at == std::string::npos ? trace : trace.substr(0, at);
}

fixture::map_file skirmish()
{
    fixture::map_file map;
    map.unit(2, 3, 1).unit(2, 5, 1).unit(3, 7, 3).unit(9, 3, 2).unit(9, 6, 4);
    return map;
}

class Replays : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fixture::temp_dir();
        fixture::write_data_dir(dir, skirmish());
    }
    fixture::run_result sim(const std::string &args)
    {
        return fixture::run("timeout 60 " + fixture::sim_path() + " --data " + dir + " " + args);
    }
    // Records a battle played with the keyboard and the mouse: a
    // selection, a move order typed with Right Shift held ("M"), a letter
    // typed while the trapped Up arrow is held (the view is at the top, so
    // it stays), Caps Lock, two letters in one pass, Left Shift adding to
    // the selection, the view scrolled by the pointer, then Esc.
    void record(unsigned int seed)
    {
        RecordingHost host;
        host.seed = seed;
        host.trace = std::fopen((dir + "/recorded.trace").c_str(), "w");
        host.replay = std::fopen((dir + "/battle.vreplay").c_str(), "w");
        ASSERT_TRUE(host.trace && host.replay);
        host.acts = {
            {3,
             [] {
                 point(pointer_x(2), pointer_y(3));
                 MouseButtonStatus = 1;
             }},
            {4, [] { MouseButtonStatus = 0; }},
            {8,
             [] {
                 code(RSHIFT);
                 tap(KEY_M);
                 code(RSHIFT | 0x80);
             }},
            {9,
             [] {
                 point(pointer_x(6), pointer_y(9));
                 MouseButtonStatus = 2;
             }},
            {10, [] { MouseButtonStatus = 0; }},
            {12, [] { code(UP); }},
            {14, [] { tap(KEY_A); }},
            {20, [] { code(UP | 0x80); }},
            {22,
             [] {
                 tap(CAPS);
                 tap(KEY_I);
                 tap(CAPS);
             }},
            {30,
             [] {
                 tap(KEY_A);
                 tap(KEY_M);
             }},
            {33,
             [] {
                 point(pointer_x(7), pointer_y(9));
                 MouseButtonStatus = 1;
             }},
            {34, [] { MouseButtonStatus = 0; }},
            {38,
             [] {
                 code(LSHIFT);
                 point(pointer_x(3), pointer_y(7));
                 MouseButtonStatus = 1;
             }},
            {39,
             [] {
                 MouseButtonStatus = 0;
                 code(LSHIFT | 0x80);
             }},
            {40, [] { point(320, 120); }},
            {44, [] { point(150, 100); }},
            {60, [] { tap(ESC); }},
        };
        run_here(dir, host, seed);
        host.recorder.finish(host.last, session::ending::esc, 0);
        ASSERT_EQ(std::fclose(host.trace), 0);
    }
    std::string dir;
};

TEST_F(Replays, ARecordedBattleReplaysExactly)
{
    record(7);
    std::string recorded = text_of(dir + "/recorded.trace");
    std::string replay = text_of(dir + "/battle.vreplay");
    // The battle was played as meant: a unit walked off, the letter typed
    // with the Up arrow held gave an attack order, Caps Lock's "I" switched
    // the computer side off, Left Shift added to the selection.
    EXPECT_NE(recorded.find("usercommand 1"), std::string::npos);
    EXPECT_NE(recorded.find("usercommand 2"), std::string::npos);
    EXPECT_NE(recorded.find("aitog 0"), std::string::npos);
    EXPECT_NE(recorded.find("selected 2 "), std::string::npos);
    EXPECT_NE(replay.find("\n8 type M\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("\n22 type I\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("\n60 type esc\n# last pass 60\n# ended esc\n"), std::string::npos) << replay;

    auto r = sim("--replay " + dir + "/battle.vreplay --trace " + dir + "/replayed.trace");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              "Number of guys = 5\n"
              "vorn-sim: battle ended after 0:01, at pass 60 \u2014 3 of your 3 units and 2 of the computer's 2 are "
              "left\n");
    EXPECT_EQ(text_of(dir + "/replayed.trace"), recorded);

    // The runner reads it as a plain input script too.
    auto plain = sim("--seed 7 --input " + dir + "/battle.vreplay --trace " + dir + "/plain.trace");
    EXPECT_EQ(plain.status, 0) << plain.out;
    EXPECT_EQ(text_of(dir + "/plain.trace"), recorded);
}

// What a killed game leaves: everything up to its last flush, which ends
// with the mark of the last pass written in full, then perhaps the start of
// the next flush, cut in the middle of a line.
TEST_F(Replays, ACutReplayPlaysUpToItsLastCompletePass)
{
    record(7);
    std::string recorded = text_of(dir + "/recorded.trace");
    std::istringstream in(text_of(dir + "/battle.vreplay"));
    std::string cut, line;
    const long mark = 21;
    bool marked = false;
    while (std::getline(in, line)) {
        if (line.rfind("# last", 0) == 0 || line.rfind("# ended", 0) == 0 || line.rfind("# pass", 0) == 0)
            continue;
        long pass = line[0] == '#' ? 0 : std::stol(line);
        if (pass > mark && !marked) {
            cut += session::mark_line(mark);
            marked = true;
        }
        cut += line + "\n";
    }
    ASSERT_TRUE(marked);
    // Cut inside the last line.
    cut.resize(cut.size() - 3);
    write_text(dir + "/cut.vreplay", cut);

    auto r = sim("--replay " + dir + "/cut.vreplay --trace " + dir + "/cut.trace");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(text_of(dir + "/cut.trace"), trace_through(recorded, mark));

    // Nothing but the header: the first frame.
    std::string header = cut.substr(0, cut.find("\n# program ") + 1);
    header += cut.substr(header.size(), cut.find('\n', header.size()) - header.size() + 1);
    write_text(dir + "/header.vreplay", header);
    auto h = sim("--replay " + dir + "/header.vreplay --trace " + dir + "/header.trace");
    EXPECT_EQ(h.status, 0) << h.out;
    EXPECT_EQ(text_of(dir + "/header.trace"), trace_through(recorded, 0));
}

// A battle that goes on past the ten hours a replay holds is kept as a
// replay cut off at its last pass, which reads back and plays to there.
TEST_F(Replays, ARecordingStopsAtTheLastPassAReplayHolds)
{
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const long last = session::REPLAY_PASSES_MAX;
    {
        session::Recorder recorder;
        recorder.start(std::fopen("long.vreplay", "w"), 3, "vorn test");
        for (long pass : {0L, 1L, last - 1, last, last + 1, last + 2}) {
            point(10 + static_cast<int>(pass % 100), 20);
            recorder.after_flip(pass, "");
        }
        EXPECT_FALSE(recorder.recording());
        recorder.finish(last + 2, session::ending::esc, 0);
        EXPECT_FALSE(recorder.failed()) << recorder.failure();
    }
    ASSERT_EQ(chdir(here), 0);
    session::replay r;
    std::string problem;
    ASSERT_TRUE(session::read_replay(dir + "/long.vreplay", r, problem, session::replay_events::kept)) << problem;
    EXPECT_EQ(r.last_pass, last);
    EXPECT_FALSE(r.complete);
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back().pass, last);
}

// The viewer plays a battle again in the same process: with the input put
// back as it was, every run is the same.
TEST_F(Replays, TwoRunsInOneProcessAreTheSame)
{
    record(7);
    session::replay rp;
    std::string problem;
    ASSERT_TRUE(session::read_replay(dir + "/battle.vreplay", rp, problem)) << problem;
    struct PlaybackHost : kit::Host {
        session::Playback input;
        std::FILE *trace = nullptr;
        long flips = 0;
        void page_flipped() override
        {
            long pass = flips++;
            if (pass == 0)
                session::name_units();
            session::write_trace(trace, pass);
            input.after_flip(pass);
        }
    } host;
    host.input = session::Playback(rp.source);
    for (const char *name : {"/first.trace", "/second.trace"}) {
        host.trace = std::fopen((dir + name).c_str(), "w");
        host.flips = 0;
        host.input.rewind();
        run_here(dir, host, rp.header.seed);
        ASSERT_EQ(std::fclose(host.trace), 0);
    }
    std::string recorded = text_of(dir + "/recorded.trace");
    EXPECT_EQ(text_of(dir + "/first.trace"), recorded);
    EXPECT_EQ(text_of(dir + "/second.trace"), recorded);
}

TEST_F(Replays, OtherDataIsRefusedNamingTheFiles)
{
    record(7);
    fixture::map_file other = skirmish();
    other.unit(20, 20, 2);
    fixture::write_file(dir + "/vornmap.map", other.contents());
    fixture::write_file(dir + "/misc.dat", fixture::standard_tiles());
    auto r = sim("--replay " + dir + "/battle.vreplay");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "vorn-sim: " + dir + "/battle.vreplay was recorded on other data: misc.dat, vornmap.map " +
                         "differ from the data folder's\n");

    // A map of its own, named by --map, is the one checked.
    fixture::write_file(dir + "/skirmish.map", skirmish().contents());
    fixture::write_file(dir + "/misc.dat", fixture::standard_misc());
    auto mapped = sim("--map " + dir + "/skirmish.map --replay " + dir + "/battle.vreplay");
    EXPECT_EQ(mapped.status, 0) << mapped.out;
}

TEST_F(Replays, MalformedReplaysAreRefusedByTheirLine)
{
    record(7);
    std::string good = text_of(dir + "/battle.vreplay");
    std::string header = good.substr(0, good.find("\n# program ") + 1);
    header += good.substr(header.size(), good.find('\n', header.size()) - header.size() + 1);
    // The whole line that begins with `start`, given another text.
    auto replace_line = [&](const std::string &start, const std::string &to) {
        std::string t = good;
        size_t at = t.find(start);
        EXPECT_NE(at, std::string::npos) << start;
        return at == std::string::npos ? t : t.replace(at, t.find('\n', at) - at, to);
    };
    auto replace = [&](const std::string &from, const std::string &to) {
        std::string t = good;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    const int body = 11;   // the first line after the header
    struct {
        std::string what, text;
        int line;
        std::string why;
    } cases[] = {
        {"empty", "", 1, "an empty replay"},
        {"no magic", "1 type a\n", 1, "not a replay: it does not begin with '# vorn replay 1'"},
        {"other format", replace("# vorn replay 1", "# vorn replay 2"), 1,
         "a replay in a format this program does not know: # vorn replay 2"},
        {"bad seed", replace("# seed 7", "# seed 7x"), 2, "a bad seed: 7x"},
        {"two seeds", replace("# seed 7\n", "# seed 7\n# seed 8\n"), 3, "a second seed"},
        {"no seed", replace("# seed 7\n", ""), body - 1, "the header has no seed line"},
        {"unknown data file", replace("# data misc.dat", "# data ../misc.dat"), 6,
         "not a data file of the game: ../misc.dat"},
        {"bad hash", replace_line("# data glorm.pal ", "# data glorm.pal 1234"), 3,
         "not a SHA-256 for glorm.pal: 1234"},
        {"no hash", replace_line("# data glorm.pal ", "# data glorm.pal"), 3, "not a SHA-256 for glorm.pal: "},
        {"no program", replace_line("# program", "# program"), 10, "a program line without a name"},
        {"no data line", replace("# data bkgrnd.pcx", "# dat bkgrnd.pcx"), 9,
         "the header has no data line for bkgrnd.pcx"},
        {"cut in the header", good.substr(0, good.find("# data misc.dat")), 6, "the replay ends in its header"},
        {"random before its battle", replace("# program ", "# random 4J60-2D6R-VW3\n# program "), 10,
         "a random line without a battle line before it"},
        {"random not a code",
         replace("# program ",
                 "# battle x variant 1 level normal map " + std::string(64, 'a') + "\n# random ../x\n# program "),
         11, "not a random battle's code: ../x"},
        {"random after the header", header + "3 type a\n# random 4J60-2D6R-VW3\n", body + 1,
         "a random line after the header"},
        {"unknown event", header + "3 jump 4\n", body, "unknown event: 3 jump 4"},
        {"bad event", header + "3 mouse 400 4\n", body, "mouse wants X in 0..320 and Y in 0..240: 3 mouse 400 4"},
        {"events out of order", header + "5 type a\n4 type m\n", body + 1,
         "out of order: an event of pass 4 after pass 5"},
        {"event before its mark", header + "# pass 6\n5 type a\n", body + 1,
         "out of order: an event of pass 5 after pass 6"},
        {"mark going back", header + "7 type a\n# pass 6\n", body + 1, "out of order: pass 6 after pass 7"},
        {"event after the end", header + "# last pass 9\n# ended esc\n10 type a\n", body + 2,
         "an event after the replay's last pass: 10 type a"},
        {"unknown end", header + "# last pass 9\n# ended in a draw\n", body + 1, "an unknown end: in a draw"},
        {"end without last pass", header + "# ended esc\n", body, "an end without a last pass before it"},
        // Ten hours at most.
        {"a last pass beyond ten hours", header + "# last pass 50000000\n# ended esc\n", body,
         "pass 50000000 is beyond the 2160000 passes (ten hours) a replay holds"},
        {"a mark beyond ten hours", header + "# pass 2160001\n", body,
         "pass 2160001 is beyond the 2160000 passes (ten hours) a replay holds"},
        {"an event beyond ten hours", header + "2160001 type a\n", body,
         "pass 2160001 is beyond the 2160000 passes (ten hours) a replay holds"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write_text(dir + "/bad.vreplay", c.text);
        auto r = sim("--replay " + dir + "/bad.vreplay");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "vorn-sim: " + dir + "/bad.vreplay:" + std::to_string(c.line) + ": " + c.why + "\n");
    }
}

// A replay that was recorded to its end ends there by itself; when it does
// not, the runner says so.
TEST_F(Replays, ABattleThatGoesOutOfStepIsReported)
{
    record(7);
    std::string good = text_of(dir + "/battle.vreplay");
    std::string without_esc = good;
    without_esc.erase(without_esc.find("60 type esc\n"), 12);
    write_text(dir + "/drift.vreplay", without_esc);
    auto r = sim("--replay " + dir + "/drift.vreplay --trace " + dir + "/drift.trace");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("vorn-sim: the replay went out of step: its battle did not end after pass 60\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(text_of(dir + "/drift.trace").find("pass 61 "), std::string::npos);
}

TEST_F(Replays, TheRunnersReplayOptions)
{
    record(7);
    std::string replay = dir + "/battle.vreplay";
    struct {
        std::string args, said;
        int status;
    } cases[] = {
        {"--replay " + replay + " --seed 3", "a replay brings its own seed: --seed does not go with --replay", 2},
        {"--seed 3 --replay " + replay, "a replay brings its own seed: --seed does not go with --replay", 2},
        {"--replay " + replay + " --input " + replay,
         "a replay brings its own input: --input does not go with --replay", 2},
        {"--seed 3 --passes 30 --timedemo", "timedemo: 30 passes in ", 0},
        {"--replay " + replay + " --timedemo", "timedemo: 60 passes in ", 0},
        {"--replay " + dir, "cannot read replay " + dir + ": it is a folder", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        auto r = sim(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        // The timedemo tells the mean and the slowest pass too.
        if (c.said.rfind("timedemo: ", 0) == 0) {
            EXPECT_TRUE(std::regex_search(r.out, std::regex("timedemo: [0-9]+ passes in [0-9.]+ s, [0-9]+ passes/s, "
                                                            "mean [0-9.]+ ms, worst [0-9.]+ ms at pass [0-9]+, "
                                                            "[0-9]+ over 16\\.7 ms\n")))
                << r.out;
        }
    }
}

}
