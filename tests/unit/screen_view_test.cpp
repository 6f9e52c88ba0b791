// The first frame, the map view, the units and their markers, projectiles
// and the mini-map, probed pixel by pixel on frames composed from the
// standard fixture sets:
//   tiles 16 and 17 solid; object 1 solid 18, object 2 colour 19 in its
//   top-left 10 x 10; misc bitmap n colour 100 + n (the markers a 20 x 2
//   bar at the top); unit type k solid 30 + k with its frame number in
//   pixel (0, 0); background colour 5.
#include "tests/unit/screen_support.h"

#include <cstring>

using namespace vorn;
using screen::off_colour;
using screen::open_battle;
using screen::shown;

namespace {

constexpr int BACKGROUND = 5, TILE0 = 16, TILE1 = 17;

TEST(FirstFrame, BothPagesAndTheSavedFrameHoldTheSamePicture)
{
    fixture::map_file map;
    map.tile(0, 0, 1).tile(10, 10, 1).object(3, 4, 1).unit(5, 5, 1).unit(60, 70, 2);
    open_battle battle(map);

    EXPECT_EQ(VisiblePageOffs, 19200u);
    EXPECT_EQ(HiddenPageOffs, 0u);
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(0, std::memcmp(&VideoPlanes[p][0], &VideoPlanes[p][19200], 19200)) << "plane " << p;
        EXPECT_EQ(0, std::memcmp(&VideoPlanes[p][0], &VideoPlanes[p][38400], 19200)) << "plane " << p;
    }
    EXPECT_EQ(nguys, 2);
    EXPECT_EQ(projectile, nullptr);

    // Background everywhere but the view and the mini-map.
    EXPECT_EQ(off_colour(VisiblePageOffs, 0, 0, 319, 7, BACKGROUND), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 81, 0, 87, 239, BACKGROUND), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 308, 0, 319, 239, BACKGROUND), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 0, 230, 319, 239, BACKGROUND), "");
    // Square (0, 0) at (88, 10), square (10, 10) at (288, 210).
    EXPECT_EQ(off_colour(VisiblePageOffs, 88, 10, 107, 29, TILE1), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 288, 210, 307, 229, TILE1), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 108, 10, 127, 29, TILE0), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 268, 210, 287, 229, TILE0), "");
    // The object of square (3, 4); no unit anywhere yet.
    EXPECT_EQ(off_colour(VisiblePageOffs, 148, 90, 167, 109, 18), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 188, 110, 207, 129, TILE0), "");
    // The mini-map: square (0, 0) is tile 1, the rest tile 0, the object of
    // square (3, 4) is never sampled (column 3 is skipped).
    EXPECT_EQ(shown(11, 8), TILE1);
    EXPECT_EQ(off_colour(VisiblePageOffs, 12, 8, 80, 77, TILE0), "");
}

TEST(MapView, ScrolledViewPutsItsTopLeftSquareAt88And10)
{
    fixture::map_file map;
    map.tile(30, 40, 1).tile(40, 50, 1);
    open_battle battle(map);
    MouseX = 20;
    MouseY = 200;
    screen::draw_pass(30, 40);
    EXPECT_EQ(off_colour(VisiblePageOffs, 88, 10, 107, 29, TILE1), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 288, 210, 307, 229, TILE1), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 108, 30, 287, 209, TILE0), "");
}

TEST(MapView, ObjectCodeNShowsObjectBitmapNMinusOneAndZeroNothing)
{
    fixture::map_file map;
    map.tile(0, 0, 1).object(1, 0, 1).object(2, 0, 2);
    open_battle battle(map);
    screen::draw_pass(0, 0);
    EXPECT_EQ(off_colour(VisiblePageOffs, 88, 10, 107, 29, TILE1), "") << "code 0: the tile bare";
    EXPECT_EQ(off_colour(VisiblePageOffs, 108, 10, 127, 29, 18), "") << "code 1: object bitmap 0";
    // Code 2: bitmap 1, its transparent part shows the tile.
    EXPECT_EQ(off_colour(VisiblePageOffs, 128, 10, 137, 19, 19), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 138, 10, 147, 29, TILE0), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 128, 20, 137, 29, TILE0), "");
}

// One unit of type 0 (solid colour 30, its frame number in pixel (0, 0)) in
// a view scrolled to (10, 10): where its sprite lands and which frame shows.
TEST(MapView, UnitSpritesSlideAndClipAtTheViewEdge)
{
    struct unit_case {
        const char *what;
        int x, y, action, dir, frame, xdir, ydir;
        int left, top;   // where the sprite is drawn
        int frame_no;    // what pixel (0, 0) shows, -1 when it is clipped or drawn nothing
        bool drawn;
    };
    const unit_case cases[] = {
        {"walked into column mapx - 1", 9, 15, WALK, 2, 9, 1, 0, 86, 110, -1, true},
        {"standing on column mapx - 1", 9, 15, STAND, 0, 0, 0, 0, 68, 110, -1, false},
        {"walking right, first step", 15, 15, WALK, 6, 9, -1, 0, 170, 110, 60, true},
        {"walking right, arrived", 15, 15, WALK, 6, 0, -1, 0, 188, 110, 69, true},
        {"chasing down, half way", 15, 15, CHASE, 4, 5, 0, -1, 188, 100, 44, true},
        {"standing, turned", 15, 15, STAND, 3, 0, 0, 0, 188, 110, 39, true},
        {"dying, first picture", 15, 15, DIE, 0, 19, 1, 1, 188, 110, 120, true},
        {"dying, last picture", 15, 15, DIE, 0, 0, 0, 0, 188, 110, 129, true},
        {"fighting never slides", 15, 15, FIGHT, 3, 4, 1, 1, 188, 110, 95, true},
        {"pausing shows the resting pose", 15, 15, PAUSE, 2, 3, 1, 0, 188, 110, 29, true},
        {"an unknown action draws nothing", 15, 15, 7, 0, 0, 0, 0, 188, 110, -1, false},
        {"entering the corner beyond the view", 21, 21, WALK, 5, 9, -1, -1, 290, 212, 50, true},
        {"walked up into row mapy - 1", 12, 9, WALK, 0, 9, 0, 1, 128, 8, -1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fixture::map_file map;
        map.unit(c.x, c.y, 1);
        open_battle battle(map);
        guy_type *g = screen::unit_at(c.x, c.y);
        ASSERT_NE(g, nullptr);
        g->action = c.action;
        g->dir = c.dir;
        g->frame = c.frame;
        g->x_direction = c.xdir;
        g->y_direction = c.ydir;
        MouseX = 20;   // the pointer out of the way
        MouseY = 200;
        screen::draw_pass(10, 10);
        // Inside the view, the sprite's 20 x 20 pixels are colour 30 (but for
        // its frame number) and their surroundings tile colour.
        for (int y = c.top - 2; y < c.top + 22; y++)
            for (int x = c.left - 2; x < c.left + 22; x++) {
                if (x < 88 || x > 307 || y < 10 || y > 229)
                    continue;
                bool on_sprite = c.drawn && x >= c.left && x < c.left + 20 && y >= c.top && y < c.top + 20;
                int want = on_sprite ? 30 : TILE0;
                if (on_sprite && x == c.left && y == c.top)
                    want = c.frame_no;
                ASSERT_EQ(shown(x, y), want) << "at " << x << "," << y;
            }
        if (c.left < 88) {
            EXPECT_EQ(shown(86, c.top), BACKGROUND) << "nothing left of the view";
            EXPECT_EQ(shown(87, c.top + 5), BACKGROUND);
        }
        if (c.top < 10) {
            EXPECT_EQ(shown(c.left + 5, 9), BACKGROUND) << "nothing above the view";
        }
    }
}

TEST(MapView, SelectionMarkerTurnsFromOneToTwoWhileAnAttackWaits)
{
    fixture::map_file map;
    map.unit(3, 4, 1).unit(6, 4, 2);
    open_battle battle(map);
    guy_type *standing = screen::unit_at(3, 4);
    guy_type *walking = screen::unit_at(6, 4);
    walking->action = WALK;
    walking->frame = 5;
    walking->x_direction = 1;   // came from the right: drawn 10 pixels right
    selectguy(standing);
    selectgroup(walking);
    MouseX = 20;
    MouseY = 200;

    struct {
        const char *key;
        int marker;
    } steps[] = {{"", 101}, {"a", 102}, {"m", 101}, {"A", 102}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.key);
        if (*s.key)
            checkkeys(*s.key);
        screen::draw_pass(0, 0);
        // A 20 x 2 bar over the top of each selected unit's sprite.
        EXPECT_EQ(off_colour(VisiblePageOffs, 148, 90, 167, 91, s.marker), "");
        EXPECT_EQ(off_colour(VisiblePageOffs, 148, 92, 167, 109, 30), "");
        EXPECT_EQ(off_colour(VisiblePageOffs, 218, 90, 237, 91, s.marker), "") << "sliding with the unit";
        EXPECT_EQ(off_colour(VisiblePageOffs, 218, 92, 237, 109, 31), "");
        EXPECT_EQ(shown(217, 91), TILE0);
    }
    usercommand = 0;
    selectguy(nullptr);
    screen::draw_pass(0, 0);
    EXPECT_EQ(off_colour(VisiblePageOffs, 149, 90, 167, 91, 30), "") << "unselected: no marker";
}

TEST(MapView, ProjectilesAreClippedToTheView)
{
    fixture::map_file map;
    open_battle battle(map);
    struct {
        int type, dir, startx, starty, x, y;
        int left, top;
    } shots[] = {
        {1, 2, 9, 2, 10, 0, 78, 50},      // started left of the view, flown into it
        {3, 7, 20, 5, 5, -3, 293, 107},   // leaving at the right
        {0, 0, 14, 11, 0, 0, 168, 230},   // wholly below: nothing
    };
    for (const auto &s : shots) {
        auto *p = static_cast<projectile_type *>(mymalloc(sizeof(projectile_type)));
        *p = projectile_type{s.dir, s.startx, s.starty, 0, 0, s.x, s.y, 0, 0, s.type, projectile};
        projectile = p;
    }
    MouseX = 20;
    MouseY = 200;
    screen::draw_pass(10, 0);
    // Misc bitmap 21 + 8 type + dir, solid colour 121 + 8 type + dir.
    EXPECT_EQ(off_colour(VisiblePageOffs, 88, 50, 97, 69, 131), "");
    EXPECT_EQ(shown(87, 50), BACKGROUND);
    EXPECT_EQ(shown(98, 50), TILE0);
    EXPECT_EQ(off_colour(VisiblePageOffs, 293, 107, 307, 126, 152), "");
    EXPECT_EQ(shown(308, 107), BACKGROUND);
    EXPECT_EQ(off_colour(VisiblePageOffs, 168, 230, 187, 239, BACKGROUND), "");
    EXPECT_EQ(off_colour(VisiblePageOffs, 168, 210, 187, 229, TILE0), "");
}

TEST(MapView, UnitsDrawOverTilesAndObjectsAndProjectilesOverUnits)
{
    fixture::map_file map;
    map.object(2, 2, 1).unit(2, 2, 3);
    open_battle battle(map);
    auto *p = static_cast<projectile_type *>(mymalloc(sizeof(projectile_type)));
    *p = projectile_type{0, 2, 2, 0, 0, 10, 0, 0, 0, 0, nullptr};
    projectile = p;
    MouseX = 20;
    MouseY = 200;
    screen::draw_pass(0, 0);
    EXPECT_EQ(off_colour(VisiblePageOffs, 129, 51, 137, 69, 32), "") << "the unit over its object";
    EXPECT_EQ(off_colour(VisiblePageOffs, 138, 50, 147, 69, 121), "") << "the projectile over the unit";
}

TEST(MiniMap, DotColourTellsSelectedKilledAndOthers)
{
    fixture::map_file map;
    map.unit(0, 0, 1).unit(50, 50, 2).unit(99, 99, 3).unit(33, 66, 4);
    open_battle battle(map);
    guy_type *plain = screen::unit_at(0, 0);
    guy_type *chosen = screen::unit_at(50, 50);
    guy_type *killed = screen::unit_at(99, 99);
    guy_type *killed_unselected = screen::unit_at(33, 66);
    selectguy(chosen);
    selectgroup(killed);
    killed->health = 0;
    killed->action = DIE;
    killed_unselected->health = 0;
    killed_unselected->action = DIE;
    (void)plain;
    MouseX = 200;
    MouseY = 200;
    screen::draw_pass(60, 60);
    struct {
        int x, y, colour;
    } dots[] = {
        {11, 8, 4},
        {46, 43, 10},
        {80, 77, 14},
        {34, 54, 14},
    };
    for (auto d : dots)
        EXPECT_EQ(shown(d.x, d.y), d.colour) << d.x << "," << d.y;
}

TEST(MiniMap, DotsOfEarlierPassesVanish)
{
    fixture::map_file map;
    map.unit(50, 50, 1);
    open_battle battle(map);
    MouseX = 200;
    MouseY = 200;
    screen::draw_pass(0, 0);
    screen::draw_pass(0, 0);
    guy_type *g = screen::unit_at(50, 50);
    guymap[50 * 100 + 50] = nullptr;
    g->x = g->y = 60;
    guymap[60 * 100 + 60] = g;
    for (int pass = 0; pass < 2; pass++) {
        screen::draw_pass(0, 0);
        EXPECT_EQ(shown(46, 43), TILE0) << "pass " << pass;
        EXPECT_EQ(shown(53, 50), 4);
    }
}

// Tile 0: 200 pixels of colour 7, then 200 of colour 3; tile 1: 300 of
// colour 0 and 100 of colour 8; tile 2 solid 16. Object 1 all colour 0,
// object 2 colour 9 in 10 pixels, object 3 100 pixels each of 41 and 40.
TEST(MiniMap, EachPixelShowsTheDominantColourOfItsSquare)
{
    fixture::bitmap half{}, mostly_clear{}, speck{}, tie{};
    for (int i = 0; i < 400; i++) {
        half[i] = i < 200 ? 7 : 3;
        mostly_clear[i] = i < 300 ? 0 : 8;
        speck[i] = i % 40 == 0 ? 9 : 0;
        tie[i] = i < 100 ? 41 : i < 200 ? 40 : 0;
    }
    screen::replacements files = {
        {"vorntil.dat", fixture::set_file({half, mostly_clear, fixture::solid(16)})},
        {"vornobj.dat", fixture::set_file({fixture::solid(0), speck, tie})},
    };
    fixture::map_file map;
    for (auto &t : map.tiles)
        t = 2;
    map.tile(0, 0, 0);     // pixel (0, 0)
    map.tile(1, 0, 1);     // pixel (1, 0) samples column 1
    map.object(2, 0, 1);   // pixel (2, 0) samples column 2
    map.tile(3, 0, 0);     // column 3 is never sampled
    map.object(4, 0, 2);   // pixel (3, 0) samples column 4
    map.object(5, 0, 3);   // pixel (4, 0) samples column 5
    map.tile(97, 97, 0);   // pixel (69, 69)
    map.tile(98, 98, 1).tile(99, 99, 1).tile(98, 97, 1).tile(97, 98, 1);
    open_battle battle(map, files);
    struct {
        int x, y, colour;
        const char *why;
    } pixels[] = {
        {11, 8, 3, "a tie of 7 and 3 goes to the lower colour"},    {12, 8, 0, "colour 0 counts in tiles"},
        {13, 8, 0, "an object of colour 0 only shows colour 0"},    {14, 8, 9, "colour 0 does not count in objects"},
        {15, 8, 40, "a tie in an object goes to the lower colour"}, {16, 8, 16, "square (7, 0)"},
        {80, 77, 3, "pixel (69, 69) samples square (97, 97)"},      {79, 77, 16, "square (96, 97)"},
    };
    for (auto p : pixels)
        EXPECT_EQ(shown(p.x, p.y), p.colour) << p.why;
    EXPECT_EQ(shown(10, 8), BACKGROUND);
    EXPECT_EQ(shown(81, 77), BACKGROUND);
    EXPECT_EQ(shown(80, 78), BACKGROUND);
}

}
