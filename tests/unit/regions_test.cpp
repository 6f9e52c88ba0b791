// The regions of the object layer, marked when a map is loaded: which
// squares a unit can go between whoever stands in the way, and what the
// route search makes of them.
#include "game/vorn.h"
#include "tests/support/battle.h"
#include "tests/support/fixtures.h"
#include "tests/support/written_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class Regions : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::fresh_battle();
        dir = fixture::temp_dir();
    }
    void TearDown() override
    {
        vorn::free_guys(vorn::guys);
        vorn::guys = nullptr;
        vorn::nguys = vorn::pguys = vorn::cguys = 0;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void load(const fixture::map_file &map)
    {
        vorn::free_guys(vorn::guys);
        vorn::guys = nullptr;
        vorn::nguys = vorn::pguys = vorn::cguys = 0;
        std::string path = dir + "/vornmap.map";
        fixture::write_file(path, map.contents());
        vorn::load_maps(path.c_str());
    }
    static unsigned short region(int x, int y) { return vorn::regionmap[y * 100 + x]; }
    std::string dir;
};

fixture::bytes bytes_of(const vorn::path_type *p) { return fixture::bytes(p, p + 2 + vorn::pathlength(p)); }

// A ring of objects on (40..44, 40..44).
fixture::map_file &ring(fixture::map_file &map)
{
    for (int k = 40; k <= 44; k++)
        map.object(k, 40, 1).object(k, 44, 1).object(40, k, 1).object(44, k, 1);
    return map;
}

TEST_F(Regions, AClosedRingParts)
{
    fixture::map_file map;
    ring(map);
    // Two objects corner to corner do not part the squares beside them.
    map.object(11, 10, 1).object(10, 11, 1);
    load(map);
    ASSERT_NE(vorn::regionmap, nullptr);
    EXPECT_EQ(region(40, 40), 0) << "an object square is in no region";
    EXPECT_NE(region(42, 42), 0);
    EXPECT_NE(region(42, 42), region(0, 0));
    EXPECT_EQ(region(41, 41), region(43, 43));
    EXPECT_EQ(region(10, 10), region(11, 11));
    EXPECT_EQ(region(0, 0), region(99, 99));
}

TEST_F(Regions, ASecondMapReplacesTheRegionsOfTheFirst)
{
    // A chaser outside the ring has no route in; once the next map has no
    // ring, it has one, and the other way round.
    fixture::map_file walled, open;
    ring(walled).unit(10, 10, 2);
    open.unit(10, 10, 2);
    const fixture::map_file *order[3] = {&walled, &open, &walled};
    for (const fixture::map_file *m : order) {
        load(*m);
        vorn::guy_type *me = vorn::guymap[10 * 100 + 10];
        ASSERT_NE(me, nullptr);
        me->action = vorn::CHASE;
        vorn::path_type *p = vorn::bfsearch(10, 10, 42, 42, me);
        EXPECT_EQ(p != nullptr, m == &open);
        vorn::freepath(p);
    }
}

TEST_F(Regions, AChasersRouteOnTheNextMapIsThatMapsOwn)
{
    // The same chaser asks between the same two squares on an open map and
    // then on one with a wall in the way: the second answer goes round it.
    fixture::map_file open, wall;
    open.unit(10, 10, 2);
    wall.unit(10, 10, 2);
    for (int y = 0; y <= 20; y++)
        wall.object(20, y, 1);
    for (const fixture::map_file *m : {&open, &wall, &open}) {
        load(*m);
        vorn::guy_type *me = vorn::guymap[10 * 100 + 10];
        ASSERT_NE(me, nullptr);
        me->action = vorn::CHASE;
        vorn::path_type *expected = fixture::written_bfsearch(10, 10, 30, 10, me);
        vorn::path_type *got = vorn::bfsearch(10, 10, 30, 10, me);
        ASSERT_NE(got, nullptr);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(bytes_of(got), bytes_of(expected));
        vorn::freepath(expected);
        vorn::freepath(got);
    }
}

TEST_F(Regions, ARouteOutOfARegionStartsOnTheSquaresBesideTheStart)
{
    // A unit that the map puts on an object square sits in no region; its
    // way out is through the free squares around it.
    fixture::map_file map;
    for (int k = 20; k <= 22; k++)
        map.object(k, 19, 1).object(k, 21, 1);
    map.object(20, 20, 1).object(21, 20, 1).unit(21, 20, 1);
    load(map);
    vorn::guy_type *me = vorn::guymap[20 * 100 + 21];
    ASSERT_NE(me, nullptr);
    me->action = vorn::WALK;
    vorn::path_type *p = vorn::bfsearch(21, 20, 30, 20, me);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(vorn::pathnode(p, 0).x, 22);
    EXPECT_EQ(vorn::pathnode(p, 0).y, 20);
    vorn::freepath(p);
}

TEST_F(Regions, TheFixtureMarksThemAgainWhenItMovesObjects)
{
    vorn::guy_type *me = fixture::place(10, 10, 0);
    me->action = vorn::WALK;
    for (int k = 40; k <= 44; k++) {
        for (int j : {40, 44}) {
            fixture::put_object(k, j);
            fixture::put_object(j, k);
        }
    }
    EXPECT_EQ(vorn::bfsearch(10, 10, 42, 42, me), nullptr);
    fixture::put_object(42, 40, 0);
    vorn::path_type *p = vorn::bfsearch(10, 10, 42, 42, me);
    EXPECT_NE(p, nullptr);
    vorn::freepath(p);
}

}
