// How a battle ends: a side wiped out, or Esc.
#include "sim_support.h"

#include <gtest/gtest.h>

using scenario::run_sim;

TEST(Ending, MapWithoutComputerUnitsEndsAfterOnePass)
{
    fixture::map_file map;
    map.unit(5, 5, 1).unit(7, 5, 3);
    auto r = run_sim(map, "");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.passes.size(), 2u);   // the first frame and one pass
    EXPECT_EQ(r.passes[1].pass, 1);
    EXPECT_EQ(r.output, "Number of guys = 2");
}
