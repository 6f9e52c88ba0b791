// vorn-sim --random: a code's battle played headless is the battle the code
// names, the same run after run, and leaves nothing behind; what is no code
// is refused.
#include "session/skirmish/code.h"
#include "session/skirmish/skirmish.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

fixture::run_result sim(const std::string &tmp, const std::string &args)
{
    return fixture::run("TMPDIR=" + tmp + " timeout 60 " + fixture::sim_path() + " --data " +
                        fixture::build_data_dir() + " " + args + " 2>&1");
}

TEST(RandomBattle, PlaysTheBattleItsCodeNames)
{
    std::string dir = fixture::temp_dir(), tmp = dir + "/tmp";
    fs::create_directories(tmp);
    session::skirmish_choices c;
    c.land = session::land_kind::woods;
    c.size = session::army_size::medium;
    c.seed = 31337;
    std::string code = session::skirmish_code(c), problem;
    session::set_counts counts;
    ASSERT_TRUE(session::read_set_counts(fixture::build_data_dir(), counts, problem)) << problem;
    fixture::write_file(dir + "/woods.map", session::make_skirmish(c, counts).map);

    std::string run = " --seed 5 --passes 900 --trace ";
    auto first = sim(tmp, "--random " + code + run + dir + "/first.trace");
    ASSERT_EQ(first.status, 0) << first.out;
    auto again = sim(tmp, "--random " + code + run + dir + "/again.trace");
    ASSERT_EQ(again.status, 0) << again.out;
    auto map = sim(tmp, "--map " + dir + "/woods.map" + run + dir + "/map.trace");
    ASSERT_EQ(map.status, 0) << map.out;
    fixture::bytes trace = fixture::read_file(dir + "/first.trace");
    EXPECT_GT(trace.size(), 1000u);
    EXPECT_EQ(fixture::read_file(dir + "/again.trace"), trace);
    EXPECT_EQ(fixture::read_file(dir + "/map.trace"), trace);
    EXPECT_TRUE(fs::is_empty(tmp)) << "the battle's map is left in " << tmp;
}

TEST(RandomBattle, WhatIsNoCodeIsRefused)
{
    std::string tmp = fixture::temp_dir();
    const struct {
        std::string args, said;
    } cases[] = {
        {"--random 2J60-2D6R-VWX", session::CODE_LOOKS},
        {"--random 2J60", session::CODE_LOOKS},
        {"--random 2J60-2D6R-VWQ --map x.map", "--random makes the battle to play"},
        {"--random 2J60-2D6R-VWQ --menu", "--random makes the battle to play"},
    };
    for (const auto &c : cases) {
        auto r = sim(tmp, c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.args << ": " << r.out;
    }
    EXPECT_TRUE(fs::is_empty(tmp));
}

}
