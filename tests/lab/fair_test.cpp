// Random battles measured before they are offered: the figures are the same
// on one worker, on many and in this process, and are vorn-lab's figures
// for the battle's map, and of the seeds tried the first in its level's band is kept, or
// the closest when none is.
#include "session/campaign/random_battle.h"
#include "session/campaign/staged.h"
#include "session/lab/fair.h"
#include "session/skirmish/code.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace {

// The build's data folder, entered for as long as it lives.
class InData {
public:
    InData()
    {
        char here[4096];
        EXPECT_TRUE(getcwd(here, sizeof here));
        home = here;
        EXPECT_EQ(chdir(fixture::build_data_dir().c_str()), 0);
    }
    ~InData() { EXPECT_EQ(chdir(home.c_str()), 0); }

private:
    std::string home;
};

session::skirmish_choices choices(session::land_kind land, uint32_t seed)
{
    session::skirmish_choices c;
    c.land = land;
    c.seed = seed;
    return c;
}

lab::measured measure(const session::skirmish_choices &c, int level, int jobs, bool here = false)
{
    session::battle_entry b;
    std::string why;
    EXPECT_TRUE(session::random_battle(session::skirmish_code(c), ".", b, why)) << why;
    lab::measure_settings s;
    s.plans = 3;
    s.jobs = jobs;
    s.here = here;
    lab::measured m;
    EXPECT_TRUE(lab::measure_battle(b, level, s, m, why)) << why;
    return m;
}

std::vector<int> won(const lab::measured &m)
{
    std::vector<int> w;
    for (const lab::family_share &f : m.families)
        w.push_back(f.won);
    return w;
}

TEST(FairBattle, MeasuredTheSameOnWorkersAndInProcessAndAsVornLabHasIt)
{
    InData in;
    const session::skirmish_choices c = choices(session::land_kind::river, 77);
    lab::measured one = measure(c, session::NORMAL_LEVEL, 1), many = measure(c, session::NORMAL_LEVEL, 4);
    ASSERT_EQ(one.families.size(), static_cast<size_t>(lab::FAMILY_COUNT));
    EXPECT_EQ(won(one), won(many));
    // One after another in this process, as the page measures.
    testing::internal::CaptureStdout();   // the battles' count lines
    lab::measured here = measure(c, session::NORMAL_LEVEL, 1, true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(won(here), won(one));
    for (const lab::family_share &f : one.families)
        EXPECT_EQ(f.plans, 3);

    // vorn-lab plays the normal level's map to the same wins, family by
    // family.
    std::string dir = fixture::temp_dir(), why;
    session::battle_entry b;
    ASSERT_TRUE(session::random_battle(session::skirmish_code(c), ".", b, why)) << why;
    session::StagedBattle staged;
    ASSERT_TRUE(staged.stage(b, session::NORMAL_LEVEL, 0, 0, why)) << why;
    auto r = fixture::run("timeout 120 " + std::string(VORN_LAB_PATH) + " --data . --plans 3 --out " + dir + "/out " +
                          staged.map());
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in_report(dir + "/out/report.json");
    nlohmann::json report = nlohmann::json::parse(in_report, nullptr, false);
    ASSERT_EQ(report["families"].size(), one.families.size());
    for (size_t k = 0; k < one.families.size(); k++)
        EXPECT_EQ(report["families"][k]["won"].get<int>(), one.families[k].won) << lab::family_name(lab::FAMILIES[k]);
}

// The seeds tried one after another, each measured alone: the first in the
// band ends the search, and without one the closest is kept.
TEST(FairBattle, KeepsTheFirstSeedInItsBandOrTheClosest)
{
    InData in;
    for (int level = 0; level < session::LEVELS; level++) {
        SCOPED_TRACE(session::level_key(level));
        const session::skirmish_choices start = choices(session::land_kind::field, 4000);
        lab::measure_settings s;
        s.plans = 3;
        lab::fair_battle f;
        std::string why;
        ASSERT_TRUE(lab::make_fair(start, level, s, f, why, 3)) << why;
        std::vector<int> distance;
        for (int k = 0; k < f.tried; k++) {
            session::skirmish_choices c = start;
            c.seed = start.seed + static_cast<uint32_t>(k);
            distance.push_back(lab::band_distance(measure(c, level, 0).best.percent(), level));
        }
        ASSERT_GE(f.tried, 1);
        int kept = static_cast<int>(f.choices.seed - start.seed);
        EXPECT_EQ(distance[static_cast<size_t>(kept)], lab::band_distance(f.figures.best.percent(), level));
        if (f.in_band) {
            EXPECT_EQ(kept, f.tried - 1);
            EXPECT_EQ(distance.back(), 0);
            for (int k = 0; k < kept; k++)
                EXPECT_GT(distance[static_cast<size_t>(k)], 0);
            EXPECT_EQ(lab::fair_words(f, level).find("closest"), std::string::npos);
        } else {
            EXPECT_EQ(f.tried, 3);
            for (int d : distance)
                EXPECT_GE(d, distance[static_cast<size_t>(kept)]);
            EXPECT_NE(lab::fair_words(f, level).find("the closest of 3"), std::string::npos);
        }
    }
}

// The generator's armies at each level against the bands: made fair as the
// game makes a new battle, the lands of every army size land in their band,
// all but one at most (a few lands come out won by every plan or by none on
// every seed tried), and doing nothing loses (the easy level's armies are
// as many, which the player's waiting army beats). The large battles at
// the normal level only, which is what the game offers first, to keep the
// test short.
TEST(FairBattle, EveryLandAndSizeFallsInItsBand)
{
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "left to the normal build";
#endif
    InData in;
    const struct {
        session::army_size size;
        uint32_t seed;
        std::vector<int> levels;
    } cases[] = {{session::army_size::small, 101, {session::NORMAL_LEVEL, session::NORMAL_LEVEL + 1}},
                 {session::army_size::medium, 101, {session::NORMAL_LEVEL, session::NORMAL_LEVEL + 1}},
                 {session::army_size::large, 1, {session::NORMAL_LEVEL}}};
    const int lands = static_cast<int>(session::land_words().words.size());
    for (const auto &c : cases)
        for (int level : c.levels) {
            std::string outside;
            for (int land = 0; land < lands; land++) {
                session::skirmish_choices start = choices(static_cast<session::land_kind>(land), c.seed);
                start.size = c.size;
                std::string code = session::skirmish_code(start) + " " + session::level_key(level);
                lab::measure_settings s;
                s.plans = lab::FAIR_PLANS;
                s.jobs = 4;
                lab::fair_battle f;
                std::string why;
                ASSERT_TRUE(lab::make_fair(start, level, s, f, why)) << why;
                if (!f.in_band)
                    outside += code + ": " + lab::fair_words(f, level) + "\n";
                ASSERT_EQ(f.figures.families[0].fam, lab::family::idle);
                EXPECT_EQ(f.figures.families[0].won, 0) << code << ": doing nothing wins";
            }
            EXPECT_LE(std::count(outside.begin(), outside.end(), '\n'), 1) << outside;
        }
}

}
