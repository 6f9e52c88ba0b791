// The game's own random generator gives the same numbers on every machine.
#include "game/vorn.h"

#include <gtest/gtest.h>

TEST(Random, FollowsTheClassicGeneratorFromItsSeed)
{
    vorn::srand(1);
    // next = 1 * 1103515245 + 12345 = 1103527590; / 65536 = 16838.
    EXPECT_EQ(vorn::rand(), 16838);
    EXPECT_EQ(vorn::rand(), 5758);
    EXPECT_EQ(vorn::rand(), 10113);
    vorn::srand(1);
    EXPECT_EQ(vorn::rand(), 16838);
}

TEST(Random, NumbersBelowNStayInRange)
{
    vorn::srand(12345);
    for (int i = 0; i < 10000; i++) {
        int r = vorn::random_below(300);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 300);
    }
}
