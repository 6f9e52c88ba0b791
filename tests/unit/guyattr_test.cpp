// The unit type table: side, full health, reach and projectile per type.
#include "battle.h"
#include "vorn.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitTypes, TheSixDefinedRows)
{
    fixture::fresh_battle();
    struct Row {
        int control, maxhealth, range, shot;
    };
    const Row rows[6] = {
        {1, 50, 2, 0}, {0, 50, 2, 0}, {1, 50, 25, 1},
        {0, 50, 25, 2}, {1, 50, 25, 3}, {0, 50, 25, 4},
    };
    for (int k = 0; k < 6; k++) {
        SCOPED_TRACE(k);
        const vorn::guy_attributes_type &a = vorn::guy_attributes[k];
        EXPECT_EQ(a.control, rows[k].control);
        EXPECT_EQ(a.maxhealth, rows[k].maxhealth);
        EXPECT_EQ(a.range, rows[k].range);
        EXPECT_EQ(a.shot, rows[k].shot);
    }
}

TEST(UnitTypes, MoreSpriteTypesThanDefinedGetEmptyRows)
{
    fixture::fresh_battle();
    vorn::myfree(vorn::guy_attributes);
    vorn::guytypes = 8;
    vorn::init_guyattr();
    for (int k = 6; k < 8; k++) {
        const vorn::guy_attributes_type &a = vorn::guy_attributes[k];
        EXPECT_EQ(a.control + a.maxhealth + a.range + a.shot, 0) << k;
    }
    EXPECT_EQ(vorn::guy_attributes[5].shot, 4);
    fixture::fresh_battle();
}

TEST(UnitTypes, AComputerArcherFromTheTable)
{
    // Map byte 4 makes a unit of type 3.
    fixture::fresh_battle();
    vorn::guy_type *g = fixture::place(20, 20, 3);
    EXPECT_EQ(g->health, 50);
    EXPECT_EQ(g->control, vorn::COMPUTER);
    EXPECT_EQ(vorn::cguys, 1);
    EXPECT_EQ(vorn::pguys, 0);
    vorn::guy_type *foe = fixture::place(23, 20, 0);
    g->foe = foe;
    vorn::pause(g);
    ASSERT_NE(vorn::projectile, nullptr);
    EXPECT_EQ(vorn::projectile->type, 1);
}

}
