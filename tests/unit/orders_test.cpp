// Presses, orders and letter keys, called directly on a battle in memory.
#include "tests/support/battle.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorn;
using fixture::place;

namespace {

// Plays the part of the input loop against the game's global state. Each test starts from a fresh
// battle, places units and selects them, sets usercommand if an order is pending, then presses by
// moving the pointer and calling checkmouse. The pending order must be set before the press, since
// the press is what carries it out. Results are read back from the units' fields and from globals
// such as mousehit and the selection. Letter keys and docommand are also called directly.
class Orders : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::fresh_battle();
        // The button stays down for the whole test, so a press is just a new pointer position and
        // a call to checkmouse.
        MouseButtonStatus = 1;
    }
    // A press with the hot spot on screen pixel (hx, hy).
    void press_at(int hx, int hy)
    {
        // The hot spot lies 4 pixels right of and below the pointer's stored position: to hit
        // pixel 88, MouseX must be 84.
        MouseX = hx - 4;
        MouseY = hy - 4;
        // The view's corner goes in by address because a press on the mini-map moves it.
        checkmouse(&mapx, &mapy);
    }
    // A press on the middle of view square (col, row).
    void press_square(int col, int row) { press_at(88 + col * 20 + 10, 10 + row * 20 + 10); }
    // Copies the used front part of the highlight array, so comparing it checks the order of
    // picking as well as who is picked.
    std::vector<guy_type *> selection() const { return {highlight, highlight + selected_guys}; }
    int mapx = 0, mapy = 0;
};

TEST_F(Orders, HotSpotPicksTheSquare)
{
    // The view covers pixels 88 to 307 across and 10 to 229 down, as 11 by 11 squares of 20
    // pixels. Hot spot (200, 100) with the view at (3, 2) gives column 112 / 20 = 5 and row 90 /
    // 20 = 4, so map square (8, 6). The misses each lie one pixel outside an edge.
    struct {
        int hx, hy, mapx, mapy;
        int x, y;   // the square whose unit is selected; -1: the press missed the view
    } cases[] = {
        {88, 10, 0, 0, 0, 0},       {107, 29, 0, 0, 0, 0},  {108, 30, 0, 0, 1, 1},    {307, 229, 0, 0, 10, 10},
        {307, 229, 89, 89, 99, 99}, {88, 10, 40, 7, 40, 7}, {200, 100, 3, 2, 8, 6},   {87, 100, 0, 0, -1, -1},
        {308, 100, 0, 0, -1, -1},   {200, 9, 0, 0, -1, -1}, {200, 230, 0, 0, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "hot spot " << c.hx << "," << c.hy << " view " << c.mapx << "," << c.mapy);
        fixture::fresh_battle();
        guy_type *target = c.x >= 0 ? place(c.x, c.y, 0) : place(5, 5, 0);
        selectguy(target);   // a press that misses leaves this alone
        // Cleared so that a 1 afterwards can only come from this press.
        mousehit = 0;
        mapx = c.mapx;
        mapy = c.mapy;
        if (c.x < 0)
            guymap[5 * 100 + 5] = nullptr;   // nothing to hit either way
        press_at(c.hx, c.hy);
        EXPECT_EQ(mapx, c.mapx);
        EXPECT_EQ(mapy, c.mapy);
        EXPECT_EQ(mousehit, c.x >= 0 ? 1 : 0);
        EXPECT_EQ(selection(), std::vector<guy_type *>{target});
        if (c.x >= 0) {
            // Pressing an empty square next empties the selection.
            guymap[c.y * 100 + c.x] = nullptr;
            press_at(c.hx, c.hy);
            EXPECT_TRUE(selection().empty());
        }
    }
}

TEST_F(Orders, SelectingWithAndWithoutLeftShift)
{
    guy_type *a = place(1, 1, 0), *b = place(2, 1, 2), *enemy = place(3, 1, 1);
    press_square(1, 1);
    EXPECT_EQ(selection(), std::vector<guy_type *>{a});
    // keys[4] is the left shift key: while it is set, a press adds to the selection instead of
    // replacing it.
    keys[4] = 1;
    press_square(2, 1);
    press_square(3, 1);   // either side's units can be picked
    press_square(1, 1);   // already picked
    press_square(5, 5);   // an empty square leaves the selection
    // In the order picked, with `a` in once although it was pressed twice.
    EXPECT_EQ(selection(), (std::vector<guy_type *>{a, b, enemy}));
    keys[4] = 0;
    press_square(2, 1);
    EXPECT_EQ(selection(), std::vector<guy_type *>{b});
    EXPECT_EQ(usercommand, 0);
}

TEST_F(Orders, MoveOrder)
{
    guy_type *a = place(2, 2, 0), *b = place(2, 4, 2), *blocker = place(8, 8, 2);
    selectguy(a);
    selectgroup(b);
    // Leftovers from an earlier order. The move must replace the path, zero dist and clear foe,
    // while the frame number stays at 7.
    a->path = make_path(nullptr, 3, 3);
    a->dist = 2;
    a->foe = blocker;
    a->frame = 7;
    usercommand = 1;
    press_square(6, 3);
    EXPECT_EQ(usercommand, 0);
    EXPECT_EQ(selection(), (std::vector<guy_type *>{a, b}));
    for (guy_type *g : {a, b}) {
        EXPECT_EQ(g->set, WALK);
        EXPECT_EQ(g->action, STAND);   // the unit takes it up at its turn
        EXPECT_EQ(g->destx, 6);
        EXPECT_EQ(g->desty, 3);
        EXPECT_EQ(g->foe, nullptr);
        EXPECT_EQ(g->dist, 0);
        auto route = fixture::nodes(g->path);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(route.back().x, 6);
        EXPECT_EQ(route.back().y, 3);
    }
    EXPECT_EQ(a->frame, 7);

    // Nobody is sent onto an occupied square: nothing changes at all.
    usercommand = 1;
    // The pointer itself is compared later, so even an equal route built anew would count as a
    // change. The order is still used up, though nobody moves.
    path_type *before = a->path;
    press_square(8, 8);
    EXPECT_EQ(usercommand, 0);
    EXPECT_EQ(a->path, before);
    EXPECT_EQ(a->destx, 6);
    EXPECT_EQ(selection(), (std::vector<guy_type *>{a, b}));
}

TEST_F(Orders, MoveToASquareWithNoWayInStillWalks)
{
    guy_type *a = place(2, 2, 0);
    // Objects on all eight neighbours close off (6, 6) but leave the square itself free. The order
    // is therefore accepted, and the unit is set to walk with a null path.
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            if (dx || dy)
                fixture::put_object(6 + dx, 6 + dy);
    selectguy(a);
    usercommand = 1;
    press_square(6, 6);
    EXPECT_EQ(a->set, WALK);
    EXPECT_EQ(a->path, nullptr);
    EXPECT_EQ(a->destx, 6);
}

TEST_F(Orders, AttackOrderOnAUnit)
{
    guy_type *a = place(2, 2, 0), *b = place(3, 2, 2), *dying = place(4, 2, 0);
    guy_type *enemy = place(7, 7, 1);
    selectguy(a);
    selectgroup(b);
    selectgroup(dying);
    // Marked as dying only after being selected, so that the order meets a dying unit inside the
    // selection and has to pass over it.
    dying->action = DIE;
    dying->set = DIE;
    a->path = make_path(nullptr, 3, 3);
    a->dist = 2;
    // A target square away from the unit's own, so the check below can tell "left alone" from
    // "reset to where it stands".
    b->destx = 9;
    b->desty = 1;
    usercommand = 2;
    press_square(7, 7);
    EXPECT_EQ(usercommand, 0);
    for (guy_type *g : {a, b}) {
        EXPECT_EQ(g->foe, enemy);
        EXPECT_EQ(g->set, FIGHT);
        EXPECT_EQ(g->path, nullptr);
        EXPECT_EQ(g->dist, 0);
    }
    // The target square stays what it was; the chase plans its own way.
    EXPECT_EQ(a->destx, 2);
    EXPECT_EQ(b->destx, 9);
    EXPECT_EQ(b->desty, 1);
    EXPECT_EQ(dying->foe, nullptr);
    EXPECT_EQ(dying->set, DIE);

    // Attacking one of the selected units: it leaves itself alone, the
    // others turn on it.
    usercommand = 2;
    press_square(3, 2);
    EXPECT_EQ(a->foe, b);
    EXPECT_EQ(b->foe, enemy);
    EXPECT_EQ(b->set, FIGHT);
}

TEST_F(Orders, AttackOrderOnAnEmptySquare)
{
    guy_type *a = place(2, 2, 0);
    a->foe = place(9, 9, 1);
    selectguy(a);
    usercommand = 2;
    press_square(5, 2);
    EXPECT_EQ(a->set, CHASE);
    // With no unit on the square there is nobody to fight: the old foe is dropped and the unit
    // heads for the square in CHASE instead of FIGHT.
    EXPECT_EQ(a->foe, nullptr);
    EXPECT_EQ(a->destx, 5);
    EXPECT_EQ(a->desty, 2);
    auto route = fixture::nodes(a->path);
    // From (2, 2) to (5, 2) the route holds columns 3, 4 and 5; the square the unit stands on is
    // not part of it.
    ASSERT_EQ(route.size(), 3u);
    EXPECT_EQ(route.back().x, 5);
}

TEST_F(Orders, AnOrderWithNothingSelectedIsUsedUp)
{
    guy_type *a = place(2, 2, 0);
    usercommand = 2;
    // The press lands on the unit itself, yet does not select it: a pending order takes the press
    // even when there is nobody to carry it out.
    press_square(2, 2);
    EXPECT_EQ(usercommand, 0);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(a->set, STAND);
    EXPECT_EQ(mousehit, 1);
}

TEST_F(Orders, DocommandDropsWhatItCannotGive)
{
    guy_type *a = place(2, 2, 0);
    struct {
        const char *what;
        guy_type *guy;
        int command;
        bool dying;
    } cases[] = {
        {"no unit", nullptr, 1, false},
        {"no order", a, 0, false},
        {"unknown order", a, 3, false},
        {"a dying unit", a, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Set afresh for each case, since the cases share one unit and the last one leaves it
        // dying.
        a->action = c.dying ? DIE : STAND;
        a->set = c.dying ? DIE : STAND;
        usercommand = c.command;
        docommand(c.guy, 5, 5);
        EXPECT_EQ(a->set, c.dying ? DIE : STAND);
        EXPECT_EQ(a->destx, 2);
        EXPECT_EQ(a->path, nullptr);
    }
}

TEST_F(Orders, MiniMapMovesTheView)
{
    // The expected values fit the offset from (11, 8) times 10 / 7, rounded down and held to 89:
    // pixel 72 gives 61 * 10 / 7 = 87, while row 73 gives 92 and is held. 89 is the last start
    // that keeps an 11-square view on a 100-square map.
    struct {
        int hx, hy;
        int mapx, mapy;   // -1: the press is not on the mini-map
    } cases[] = {
        {11, 8, 0, 0},   {79, 76, 89, 89}, {46, 43, 50, 50}, {72, 8, 87, 0},   {11, 73, 0, 89},
        {10, 8, -1, -1}, {80, 40, -1, -1}, {40, 7, -1, -1},  {40, 77, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "hot spot " << c.hx << "," << c.hy);
        // No case leads to 33, so an unchanged view shows that the press missed the mini-map.
        mapx = mapy = 33;
        usercommand = 1;
        mousehit = 0;
        press_at(c.hx, c.hy);
        EXPECT_EQ(mapx, c.mapx < 0 ? 33 : c.mapx);
        EXPECT_EQ(mapy, c.mapy < 0 ? 33 : c.mapy);
        // The press is not used up: held, it keeps following the pointer.
        EXPECT_EQ(mousehit, 0);
        EXPECT_EQ(usercommand, 1);
    }
}

TEST_F(Orders, LetterKeys)
{
    // Upper and lower case act alike and the last order letter wins. Each i flips the AI switch,
    // so two of them restore it; other keys change neither value.
    struct {
        std::vector<int> typed;
        int usercommand, aitog_on;
    } cases[] = {
        {{'a'}, 2, 1},      {{'A'}, 2, 1},      {{'m'}, 1, 1},
        {{'M'}, 1, 1},      {{'a', 'm'}, 1, 1}, {{'m', 'A'}, 2, 1},
        {{'i'}, 0, 0},      {{'I', 'i'}, 0, 1}, {{'x', 27, '1', ' ', 0, 255}, 0, 1},
        {{'a', 'q'}, 2, 1}, {{'m', 'I'}, 1, 0},
    };
    for (const auto &c : cases) {
        usercommand = 0;
        // Reset once per case, not per key, so the flips within a case add up. Only zero or
        // non-zero is compared afterwards.
        AITOG = 65535;
        for (int key : c.typed)
            checkkeys(key);
        SCOPED_TRACE(testing::Message() << "typed " << testing::PrintToString(c.typed));
        EXPECT_EQ(usercommand, c.usercommand);
        EXPECT_EQ(AITOG != 0, c.aitog_on == 1);
    }
}

}
