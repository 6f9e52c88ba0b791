// Random battles as battles of the campaign: the file a code's battle is
// given reads back as its objective, levels and view; vorn-sim --random
// plays the battle the code names, the same run after run, judged, and
// leaves nothing behind; a replay of one makes it again and plays to its
// trace, and one whose map comes out another is refused; what is no code
// is refused.
#include "session/campaign/compose.h"
#include "session/campaign/random_battle.h"
#include "session/campaign/staged.h"
#include "session/replay/recording.h"
#include "session/replay/replay.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"
#include "session/skirmish/code.h"
#include "session/skirmish/skirmish.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks battles made from a code by comparing independent ways to the same result. One path runs
// the simulator as a child process through `sim` and compares trace files byte for byte; the other
// stages the battle in this process, and `play` records or replays it and returns the trace as
// text. Codes come from `skirmish_code`, and expected values are rebuilt from the code with
// `make_skirmish`. Tests that pass "." as the data folder need an `InData` alive first, because
// the working directory is shared by the whole process.
fixture::run_result sim(const std::string &tmp, const std::string &args)
{
    // TMPDIR points the child at a folder the caller owns, so files left behind can be seen there.
    // `timeout` turns a hang into a nonzero status, and 2>&1 puts error messages into `out`, where
    // the refusal test looks for them. The shell splits `args`, so paths in it must hold no
    // spaces.
    return fixture::run("TMPDIR=" + tmp + " timeout 60 " + fixture::sim_path() + " --data " +
                        fixture::build_data_dir() + " " + args + " 2>&1");
}

TEST(RandomBattle, PlaysTheBattleItsCodeNames)
{
    // `tmp` is a folder of its own below `dir`: the traces and the map written to `dir` would
    // otherwise make the emptiness check at the end fail.
    std::string dir = fixture::temp_dir(), tmp = dir + "/tmp";
    fs::create_directories(tmp);
    session::skirmish_choices c;
    c.land = session::land_kind::woods;
    c.size = session::army_size::medium;
    c.seed = 31337;
    std::string code = session::skirmish_code(c), problem;
    // The battle at its normal level, as a map of its own.
    session::battle_entry e;
    ASSERT_TRUE(session::random_battle(code, fixture::build_data_dir(), e, problem)) << problem;
    std::vector<uint8_t> made, normal;
    ASSERT_TRUE(session::read_map_file(e.def.map, made, problem)) << problem;
    ASSERT_TRUE(session::compose_map(e.def, e.label, made, 0, session::NORMAL_LEVEL, normal, problem)) << problem;
    fixture::write_file(dir + "/woods.map", fixture::bytes(normal.begin(), normal.end()));

    // Shared by the three runs, since a different seed or pass count would make the traces differ
    // for reasons that have nothing to do with the map.
    std::string run = " --seed 5 --passes 900 --trace ";
    auto first = sim(tmp, "--random " + code + run + dir + "/first.trace");
    ASSERT_EQ(first.status, 0) << first.out;
    auto again = sim(tmp, "--random " + code + run + dir + "/again.trace");
    ASSERT_EQ(again.status, 0) << again.out;
    auto map = sim(tmp, "--map " + dir + "/woods.map" + run + dir + "/map.trace");
    ASSERT_EQ(map.status, 0) << map.out;
    fixture::bytes trace = fixture::read_file(dir + "/first.trace");
    // Empty or stunted traces would also compare equal, so the size is checked before the
    // comparisons are relied on.
    EXPECT_GT(trace.size(), 1000u);
    EXPECT_EQ(fixture::read_file(dir + "/again.trace"), trace);
    EXPECT_EQ(fixture::read_file(dir + "/map.trace"), trace);
    EXPECT_TRUE(fs::is_empty(tmp)) << "the battle's map is left in " << tmp;
}

// The army size is not set, so it keeps the default of `skirmish_choices`.
std::string code_of(session::land_kind land, session::objective_kind objective, uint32_t seed)
{
    session::skirmish_choices c;
    c.land = land;
    c.objective = objective;
    c.seed = seed;
    return session::skirmish_code(c);
}

// The build's data folder, entered for as long as it lives.
class InData {
public:
    // Uses EXPECT because a fatal ASSERT returns from its function with a value-less return, which
    // a constructor does not allow.
    InData()
    {
        char here[4096];
        EXPECT_TRUE(getcwd(here, sizeof here));
        home = here;
        EXPECT_EQ(chdir(fixture::build_data_dir().c_str()), 0);
    }
    // Also runs when an ASSERT leaves the test early, so later tests in the same process start
    // from the old directory.
    ~InData() { EXPECT_EQ(chdir(home.c_str()), 0); }
    std::string home;
};

TEST(RandomBattle, IsABattleOfTheCampaignWithItsObjectiveLevelsAndView)
{
    InData in;
    const struct {
        session::land_kind land;
        session::objective_kind objective;
        // With 0 here, `kind` and `passes` are placeholders: the check below skips them when no
        // objective is expected.
        size_t objectives;
        session::objective_type kind;
        long passes;
    } cases[] = {
        {session::land_kind::field, session::objective_kind::wipe_out, 0, {}, 0},
        {session::land_kind::fort, session::objective_kind::hold, 1, session::objective_type::hold, 7200},
        {session::land_kind::river, session::objective_kind::survive, 1, session::objective_type::survive, 10800},
    };
    for (const auto &c : cases) {
        std::string code = code_of(c.land, c.objective, 11), why;
        SCOPED_TRACE(code);
        session::battle_entry e;
        ASSERT_TRUE(session::random_battle(code, ".", e, why)) << why;
        EXPECT_EQ(e.id, code);
        EXPECT_EQ(e.random, code);
        EXPECT_TRUE(e.def.view_on_army);
        ASSERT_EQ(e.def.objectives.size(), c.objectives);
        session::skirmish_choices choices;
        ASSERT_TRUE(session::read_skirmish_code(code, choices, why));
        session::set_counts counts;
        ASSERT_TRUE(session::read_set_counts(".", counts, why));
        // Built again from the code alone, as the reference that the campaign entry `e` is
        // compared with.
        session::skirmish_battle b = session::make_skirmish(choices, counts);
        EXPECT_EQ(e.name, b.name);
        EXPECT_EQ(e.def.brief, b.brief);
        if (c.objectives) {
            const session::objective_def &o = e.def.objectives[0];
            EXPECT_EQ(o.kind, c.kind);
            EXPECT_EQ(o.passes, c.passes);
            if (c.kind == session::objective_type::hold) {
                // The generator gives a centre and a radius, the campaign a rectangle by its
                // corners: a centre of (50, 40) with radius 3 must become 47, 37, 53, 43.
                const session::skirmish_objective &s = b.objectives[0];
                EXPECT_EQ(std::vector<int>({o.x0, o.y0, o.x1, o.y1}),
                          std::vector<int>({s.x - s.radius, s.y - s.radius, s.x + s.radius, s.y + s.radius}));
            }
        }
        // Every level stands on the map, whose armies are as many; the
        // levels bring the computer's up to their strength, the player's
        // stands as the map has it.
        EXPECT_TRUE(session::check_battle(e.def, e.label, b.map, why)) << why;
        EXPECT_EQ(b.enemy_units, b.player_units);
        for (int level = 0; level < session::LEVELS; level++) {
            std::vector<uint8_t> map;
            // Each level is composed afresh from `b.map`, so the additions of one level never
            // carry over into the next.
            ASSERT_TRUE(session::compose_map(e.def, e.label, b.map, 0, level, map, why)) << why;
            EXPECT_EQ(static_cast<int>(session::map_units(map, false).size()), b.computer_units[level]);
            // Compares the player's units themselves and not just their number, so a moved or
            // changed unit fails too.
            EXPECT_EQ(session::map_units(map, true), session::map_units(b.map, true));
            EXPECT_EQ(e.def.levels[level].band_low, session::RANDOM_BANDS[level].low);
            EXPECT_EQ(e.def.levels[level].band_high, session::RANDOM_BANDS[level].high);
        }
        EXPECT_LT(b.computer_units[0], b.computer_units[session::NORMAL_LEVEL]);
        EXPECT_LT(b.computer_units[session::NORMAL_LEVEL], b.computer_units[2]);
    }
}

// Plays the staged battle, recorded into `record` or played from `replay`,
// and gives its trace.
std::string play(session::StagedBattle &staged, unsigned int seed, const std::string &record,
                 const session::replay *replay = nullptr)
{
    // The driver is given the addresses of the judge and the recording, so both have to outlive
    // the run.
    session::Driver driver;
    session::Recording recording;
    driver.watch(&staged.judge);
    driver.watch(&recording);
    // When replaying, `recording` still watches but is never told to record, and `record` goes
    // unused. No stopping pass is set either: the end has to come from the replay.
    if (replay) {
        driver.play(*replay);
    } else {
        recording.record(session::Recording::to::file, record, seed);
        recording.name_battle(staged.named(), staged.made(), &staged.judge);
        std::string script = record + ".script", problem;
        // The stream is a temporary, destroyed at the end of this statement; that flushes and
        // closes the file before `read_script` opens it.
        std::ofstream(script) << "40 mouse 120 40\n40 buttons 1\n41 buttons 0\n60 type m\n";
        std::vector<session::event> events;
        EXPECT_TRUE(session::read_script(script, events, problem)) << problem;
        driver.play(std::move(events));
        driver.stop_after(1500);
    }
    std::FILE *trace = std::tmpfile();
    driver.trace_to(trace);
    // Swallows what the battle prints to standard output, keeping it out of the test's own report.
    testing::internal::CaptureStdout();
    session::run_battle(driver, seed);
    testing::internal::GetCapturedStdout();
    std::string text;
    // A stream open for both writing and reading needs a reposition between the two, and reading
    // has to start at the beginning.
    std::rewind(trace);
    char buffer[65536];
    // A trace of 150000 bytes arrives as 65536, 65536 and 18928; the next read gives 0 and ends
    // the loop.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, trace)) > 0;)
        text.append(buffer, n);
    (void)std::fclose(trace);   // only read back: closing it loses nothing
    return text;
}

TEST(RandomBattle, AReplayNamesItsCodeAndMakesTheBattleAgain)
{
    InData in;
    std::string dir = fixture::temp_dir(), file = dir + "/random.vreplay", why;
    std::string code = code_of(session::land_kind::village, session::objective_kind::hold, 5);
    session::battle_entry e;
    ASSERT_TRUE(session::random_battle(code, ".", e, why)) << why;
    session::StagedBattle staged;
    // Level 2 is staged so that `again.level()` below can show that the level travels in the
    // replay.
    ASSERT_TRUE(staged.stage(e, 2, -1, 9, why)) << why;
    std::string first = play(staged, 9, file);
    session::replay r;
    ASSERT_TRUE(session::read_replay(file, r, why)) << why;
    EXPECT_EQ(r.header.battle, staged.named());
    EXPECT_EQ(r.header.battle.random, code);
    EXPECT_EQ(r.header.map_name, "") << "a random battle's map is in no file of the data folder";

    session::StagedBattle again;
    std::string map;
    ASSERT_TRUE(session::map_for_battle_replay(r.header, file, "", {}, again, map, why)) << why;
    EXPECT_EQ(again.level(), 2);
    EXPECT_EQ(session::differing_data_message(r.header, file), "");
    // The seed is taken from the replay's header, so a wrongly recorded seed would show up as a
    // different trace.
    EXPECT_EQ(play(again, r.header.seed, "", &r), first);

    // The runner plays it to the same trace.
    auto sim = fixture::run(fixture::sim_path() + " --data . --replay " + file + " --trace " + dir + "/sim.trace 2>&1");
    EXPECT_EQ(sim.status, 0) << sim.out;
    fixture::bytes trace = fixture::read_file(dir + "/sim.trace");
    EXPECT_EQ(std::string(trace.begin(), trace.end()), first);

    const struct {
        const char *what;
        std::function<void(session::replay_header &)> change;
        std::string said;
    } refused[] = {
        {"another map", [](session::replay_header &h) { h.battle.map_hash = std::string(64, 'a'); },
         "was played in the random battle " + code + ", whose map here is another than the one it was played on"},
        {"no code", [](session::replay_header &h) { h.battle.random = "4J60-2D6R-VWX"; },
         "was played in a random battle that cannot be made here: not a battle's code"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        // Each case spoils one field in a fresh copy of the good header, so the refusal can come
        // from that field alone.
        session::replay_header h = r.header;
        c.change(h);
        session::StagedBattle other;
        std::string problem;
        EXPECT_FALSE(session::map_for_battle_replay(h, file, "", {}, other, map, problem));
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    }
}

// The first two cases fail on the code itself; the others use a different code and fail on the
// options beside it. Each must exit with status 2, and the shared temporary folder must still be
// empty after them.
TEST(RandomBattle, WhatIsNoCodeIsRefused)
{
    std::string tmp = fixture::temp_dir();
    const struct {
        std::string args, said;
    } cases[] = {
        {"--random 4J60-2D6R-VWX", session::CODE_LOOKS},
        {"--random 2J60", session::CODE_LOOKS},
        {"--random 4J60-2D6R-VW3 --map x.map", "--random makes the battle to play"},
        {"--random 4J60-2D6R-VW3 --menu", "--random makes the battle to play"},
        {"--random 4J60-2D6R-VW3 --variant 2", "--variant goes with --battle NAME"},
    };
    for (const auto &c : cases) {
        auto r = sim(tmp, c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.args << ": " << r.out;
    }
    EXPECT_TRUE(fs::is_empty(tmp));
}

}
