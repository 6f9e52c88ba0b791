// How the hosts tell the player how a battle went: the sides' counts, the
// battle's length and the summary line.
#include "game/vorn.h"
#include "session/run/outcome.h"

#include <gtest/gtest.h>

namespace {

// Checks what the player is told when a battle ends: its length as text, the summary line, and the
// outcome read from the game's unit counters. battle_length is tested alone first, since the
// summary line contains its result.
TEST(Outcome, LengthInMinutesAndSeconds)
{
    // Sixty passes make a second, and part seconds are dropped: 1463 / 60 gives 24, and 3659 still
    // shows 1:00. Minutes do not roll over into hours, so 216000 passes read 60:00.
    struct {
        long passes;
        const char *shown;
    } cases[] = {{0, "0:00"},    {59, "0:00"},   {60, "0:01"},     {1463, "0:24"},
                 {3659, "1:00"}, {3660, "1:01"}, {36000, "10:00"}, {216000, "60:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(session::battle_length(c.passes), c.shown) << c.passes;
}

TEST(Outcome, SummaryLineSaysHowItEnded)
{
    session::battle_outcome o;
    o.start = {20, 25};
    o.passes = 1463;
    // A winner of 1 is the player and -1 the computer. With 0, the wording comes from how the
    // battle was left.
    struct {
        int winner;
        session::battle_count left;
        session::ending how;
        const char *line;
    } cases[] = {
        {-1,
         {0, 17},
         session::ending::wiped_out,
         "vorn: defeat after 0:24 \u2014 0 of your 20 units and 17 of the computer's 25 are left"},
        {1,
         {12, 0},
         session::ending::wiped_out,
         "vorn: victory after 0:24 \u2014 12 of your 20 units and 0 of the computer's 25 are left"},
        {0,
         {20, 25},
         session::ending::esc,
         "vorn: battle ended after 0:24 \u2014 20 of your 20 units and 25 of the computer's 25 are left"},
        {0,
         {3, 4},
         session::ending::closed,
         "vorn: window closed after 0:24 \u2014 3 of your 20 units and 4 of the computer's 25 are left"},
    };
    for (const auto &c : cases) {
        o.winner = c.winner;
        o.left = c.left;
        EXPECT_EQ(session::summary_line(o, c.how), c.line);
    }
}

TEST(Outcome, ReadFromTheGamesCounters)
{
    // These counters are the game's globals. The winner follows from which one is zero; with units
    // on both sides it is 0. The starting counts are passed in, as the counters only know the
    // present.
    vorn::pguys = 3;
    vorn::cguys = 0;
    auto o = session::outcome_now({5, 6}, 100);
    EXPECT_EQ(o.winner, 1);
    EXPECT_EQ(o.left.player, 3);
    EXPECT_EQ(o.left.computer, 0);
    EXPECT_EQ(o.start.computer, 6);
    vorn::pguys = 0;
    vorn::cguys = 2;
    EXPECT_EQ(session::outcome_now({5, 6}, 100).winner, -1);
    vorn::pguys = 1;
    EXPECT_EQ(session::outcome_now({5, 6}, 100).winner, 0);
}

}
