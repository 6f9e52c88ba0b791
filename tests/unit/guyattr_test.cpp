// The unit type table, seen through the units a map makes: their side, their
// health, how far they reach and what they fire. Types beyond the sixth have
// no row to play by: the map loader refuses their units (sets_test).
#include "game/vorn.h"
#include "tests/support/battle.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using vorn::guy_type;
using vorn::projectile_type;

// A fresh battle whose map, written into `dir`, holds one unit of map byte
// `kind` on (50, 50); returns the unit.
guy_type *load_one(const std::string &dir, unsigned char kind)
{
    fixture::fresh_battle();
    fixture::map_file map;
    map.unit(50, 50, kind);
    std::string path = dir + "/vornmap.map";
    fixture::write_file(path, map.contents());
    vorn::load_maps(path.c_str());
    return vorn::guymap[50 * 100 + 50];
}

std::vector<projectile_type *> shots()
{
    std::vector<projectile_type *> out;
    for (projectile_type *p = vorn::projectile; p; p = p->next)
        out.push_back(p);
    return out;
}

TEST(UnitTypes, WhatEachMapByteMakes)
{
    struct Folder {
        std::string path = fixture::temp_dir();
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } const dir;
    struct Offset {
        int dx, dy;
    };
    struct Case {
        unsigned char kind;   // map unit byte
        int control;
        Offset reach;    // a foe here is struck
        Offset beyond;   // a foe here is chased
        int shot;        // projectile type of each blow, -1 for none
    };
    const Offset diagonal{1, 1}, two_across{2, 0};    // squared 2 and 4
    const Offset three_four{3, 4}, four_four{4, 4};   // squared 25 and 32
    const Case cases[] = {
        {1, vorn::PLAYER, diagonal, two_across, -1}, {2, vorn::COMPUTER, diagonal, two_across, -1},
        {3, vorn::PLAYER, three_four, four_four, 0}, {4, vorn::COMPUTER, three_four, four_four, 1},
        {5, vorn::PLAYER, three_four, four_four, 2}, {6, vorn::COMPUTER, three_four, four_four, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "map byte " << int(c.kind));
        // A swordsman of the other side to fight.
        const int foe_type = c.control == vorn::PLAYER ? 1 : 0;

        guy_type *g = load_one(dir.path, c.kind);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->control, c.control);
        EXPECT_EQ(vorn::pguys, c.control == vorn::PLAYER ? 1 : 0);
        EXPECT_EQ(vorn::cguys, c.control == vorn::PLAYER ? 0 : 1);
        EXPECT_EQ(g->health, 50);

        // At the edge of its reach it takes position and strikes.
        guy_type *foe = fixture::place(50 + c.reach.dx, 50 + c.reach.dy, foe_type);
        g->foe = foe;
        g->action = g->set = vorn::FIGHT;
        vorn::fight(g);
        EXPECT_EQ(g->set, vorn::PAUSE);
        vorn::pause(g);
        EXPECT_EQ(foe->health, 45);
        std::vector<projectile_type *> fired = shots();
        if (c.shot < 0) {
            EXPECT_TRUE(fired.empty());
        } else {
            ASSERT_EQ(fired.size(), 1u);
            EXPECT_EQ(fired[0]->type, c.shot);
            EXPECT_EQ(fired[0]->startx, 50);
            EXPECT_EQ(fired[0]->starty, 50);
            EXPECT_EQ(fired[0]->destx, c.reach.dx * 20);
            EXPECT_EQ(fired[0]->desty, c.reach.dy * 20);
        }

        // One step farther it goes after the foe instead.
        g = load_one(dir.path, c.kind);
        ASSERT_NE(g, nullptr);
        g->foe = fixture::place(50 + c.beyond.dx, 50 + c.beyond.dy, foe_type);
        g->action = g->set = vorn::FIGHT;
        vorn::fight(g);
        EXPECT_EQ(g->action, vorn::CHASE);
        EXPECT_EQ(g->set, vorn::CHASE);
    }
}

}
