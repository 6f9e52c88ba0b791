// The status panel and the mouse pointer, probed pixel by pixel. Misc bitmap
// n has colour 100 + n (the pointers in their top-left 8 x 8, the view frame
// solid); the background is colour 5.
#include "tests/unit/screen_support.h"

using namespace vorn;
using screen::off_colour;
using screen::open_battle;
using screen::shown;

namespace {

constexpr int BACKGROUND = 5, TILE0 = 16, FILL = 4;

inline int cell_x(int i) { return (i % 3) * 22 + 11; }
inline int cell_y(int i) { return (i / 3) * 22 + 87; }

// Unit sprites that leave room for the health fill: type k has colour 30 + k
// in the top-left 6 x 6 of every frame, its frame number in pixel (0, 0),
// the rest transparent.
screen::replacements small_portraits()
{
    return {{"vornguys.dat", fixture::guy_file(6, 130, [](int k, int n) {
                 fixture::bitmap b = fixture::corner(static_cast<unsigned char>(30 + k), 6, 6);
                 b[0] = static_cast<unsigned char>(n);
                 return b;
             })}};
}

// A map with `count` player units of type 0 in a row from square (0, 20).
fixture::map_file row_of_units(int count)
{
    fixture::map_file map;
    for (int i = 0; i < count; i++)
        map.unit(i, 20, 1);
    return map;
}

TEST(StatusPanel, HealthFillsTheBottomRowsBehindThePortrait)
{
    struct {
        const char *what;
        int action, dir, frame, health;
        int portrait;    // frame number shown in the cell's top-left pixel
        int fill_rows;   // rows filled from the bottom of the cell
    } cases[] = {
        {"full health, standing", STAND, 3, 0, 50, 39, 20},
        {"half health, pausing", PAUSE, 2, 4, 25, 29, 10},
        {"health 5, walking", WALK, 1, 4, 5, 15, 2},
        {"health 1, chasing", CHASE, 7, 9, 1, 70, 0},
        {"fighting", FIGHT, 2, 1, 49, 93, 19},
        {"killed", DIE, 5, 13, 0, 125, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_battle battle(row_of_units(1), small_portraits());
        guy_type *g = screen::unit_at(0, 20);
        g->action = c.action;
        g->dir = c.dir;
        g->frame = c.frame;
        g->health = c.health;
        selectguy(g);
        screen::draw_pass(0, 0);
        int x = cell_x(0), y = cell_y(0);
        EXPECT_EQ(shown(x, y), c.portrait);
        EXPECT_EQ(off_colour(VisiblePageOffs, x + 1, y, x + 5, y + 5, 30), "");
        int first_fill = y + 20 - c.fill_rows;
        EXPECT_EQ(off_colour(VisiblePageOffs, x + 6, y, x + 19, first_fill - 1, BACKGROUND), "");
        if (c.fill_rows > 0) {
            EXPECT_EQ(off_colour(VisiblePageOffs, x, std::max(first_fill, y + 6), x + 19, y + 19, FILL), "");
            EXPECT_EQ(off_colour(VisiblePageOffs, x + 6, first_fill, x + 19, y + 19, FILL), "");
        }
        // Nothing spills out of the cell.
        EXPECT_EQ(off_colour(VisiblePageOffs, x - 1, y - 1, x + 20, y - 1, BACKGROUND), "");
        EXPECT_EQ(off_colour(VisiblePageOffs, x - 1, y + 20, x + 20, y + 20, BACKGROUND), "");
        EXPECT_EQ(off_colour(VisiblePageOffs, x + 20, y, x + 21, y + 19, BACKGROUND), "");
    }
}

TEST(StatusPanel, CellsFollowTheSelectionAndEmptyCellsShowTheBackground)
{
    struct {
        int before, after;
    } cases[] = {{5, 1}, {15, 9}, {10, 3}, {9, 0}, {2, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " selected, then " << c.after);
        open_battle battle(row_of_units(15), small_portraits());
        auto select = [](int count, int first) {
            selectguy(nullptr);
            for (int i = 0; i < count; i++)
                selectgroup(screen::unit_at(first + i, 20));
        };
        select(c.before, 0);
        screen::draw_pass(0, 0);
        screen::draw_pass(0, 0);
        // Each unit shows its resting pose, made distinct here, so every
        // cell tells which unit it shows.
        for (int i = 0; i < 15; i++)
            screen::unit_at(i, 20)->dir = i % 8;
        select(c.after, c.after == 15 ? 0 : 15 - c.after);
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass);
            screen::draw_pass(0, 0);
            for (int i = 0; i < 15; i++) {
                int x = cell_x(i), y = cell_y(i);
                if (i < c.after) {
                    EXPECT_EQ(shown(x, y), highlight[i]->dir * 10 + 9) << "cell " << i;
                    EXPECT_EQ(off_colour(VisiblePageOffs, x, y + 6, x + 19, y + 19, FILL), "") << "cell " << i;
                } else {
                    EXPECT_EQ(off_colour(VisiblePageOffs, x, y, x + 19, y + 19, BACKGROUND), "") << "cell " << i;
                }
            }
            // The gaps between the cells are never drawn.
            EXPECT_EQ(off_colour(VisiblePageOffs, 31, 87, 32, 194, BACKGROUND), "");
            EXPECT_EQ(off_colour(VisiblePageOffs, 11, 107, 76, 108, BACKGROUND), "");
        }
    }
}

// Where the pointer is drawn and with which picture, by mouse position; a
// unit stands on square (10, 5), screen x 288..307, y 110..129.
TEST(Pointer, PictureTellsTheEdgeOrAUnitBelow)
{
    struct {
        int mx, my;
        int picture, at_x, at_y;
    } cases[] = {
        {0, 0, 10, 0, 0},        {0, 240, 8, 0, 232},      {320, 0, 4, 312, 0},      {320, 240, 6, 312, 232},
        {313, 233, 6, 312, 232}, {0, 100, 9, 0, 100},      {320, 100, 5, 312, 100},  {313, 100, 5, 312, 100},
        {312, 100, 0, 312, 100}, {100, 0, 3, 100, 0},      {100, 240, 7, 100, 232},  {100, 233, 7, 100, 232},
        {100, 232, 0, 100, 232}, {307, 115, 11, 307, 115}, {308, 115, 0, 308, 115},  {288, 110, 11, 288, 110},
        {287, 110, 0, 287, 110}, {300, 109, 0, 300, 109},  {300, 129, 11, 300, 129}, {60, 60, 0, 60, 60},
    };
    fixture::map_file map;
    map.unit(10, 5, 2);
    open_battle battle(map);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mouse at " << c.mx << "," << c.my);
        MouseX = c.mx;
        MouseY = c.my;
        screen::draw_pass(0, 0);
        int colour = 100 + c.picture;
        EXPECT_EQ(off_colour(VisiblePageOffs, c.at_x, c.at_y, c.at_x + 7, c.at_y + 7, colour), "");
        // Only the 8 x 8 corner of the picture is coloured.
        if (c.at_x + 8 < 320) {
            EXPECT_NE(shown(c.at_x + 8, c.at_y), colour);
        }
        if (c.at_y + 8 < 240) {
            EXPECT_NE(shown(c.at_x, c.at_y + 8), colour);
        }
    }
}

TEST(Pointer, EachPageLosesItsOldPointerAndShowsOnlyTheNewOne)
{
    open_battle battle(fixture::map_file{});
    const int positions[][2] = {{20, 200}, {40, 210}, {5, 220}, {60, 205}, {320, 240}, {0, 0}, {30, 230}};
    for (const auto &p : positions) {
        MouseX = p[0];
        MouseY = p[1];
        screen::draw_pass(0, 0);
        int pointer_pixels = 0, other_pictures = 0;
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++) {
                int c = shown(x, y);
                pointer_pixels += c >= 100 && c <= 111;
                other_pictures += c >= 100 && c <= 111 && (x < p[0] - 8 || x > p[0] + 8);
            }
        EXPECT_EQ(pointer_pixels, 64) << "at " << p[0] << "," << p[1];
        EXPECT_EQ(other_pictures, 0) << "at " << p[0] << "," << p[1];
    }
}

TEST(Pointer, ViewFrameMarksTheScrollPositionOnTheMiniMap)
{
    open_battle battle(fixture::map_file{});
    MouseX = 200;
    MouseY = 200;
    struct {
        int mapx, mapy, x, y;
    } cases[] = {{0, 0, 11, 8}, {45, 20, 42, 22}, {89, 89, 73, 70}};
    for (const auto &c : cases) {
        screen::draw_pass(c.mapx, c.mapy);
        screen::draw_pass(c.mapx, c.mapy);
        EXPECT_EQ(off_colour(VisiblePageOffs, c.x, c.y, c.x + 7, c.y + 7, 120), "") << c.mapx << "," << c.mapy;
        // The mini-map is whole again where the frame was before.
        if (c.x > 11) {
            EXPECT_EQ(shown(11, 8), TILE0);
        }
    }
}

}
