// What the real-time loop hands back: how the battle ended.
#include "kit/console.h"
#include "tests/unit/screen_support.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Puts the unit on (x, y) in the state a kill leaves it in, with its death
// animation over: the next pass removes it.
void dying_now(int x, int y)
{
    guy_type *g = guymap[y * 100 + x];
    g->health = 0;
    g->action = g->set = DIE;
    g->frame = 0;
    guymap[y * 100 + x] = nullptr;
}

TEST(Drive, ReturnsHowTheBattleEnded)
{
    struct {
        const char *what;
        fixture::map_file map;
        bool esc;               // Esc waits before the first pass
        int dying_x, dying_y;   // a unit removed in the first pass, or -1
        int result;
    } cases[] = {
        {"Esc", fixture::map_file().unit(2, 2, 1).unit(40, 40, 2), true, -1, -1, 0},
        {"no computer units", fixture::map_file().unit(2, 2, 1), false, -1, -1, 1},
        {"no player units", fixture::map_file().unit(40, 40, 4), false, -1, -1, -1},
        {"no units at all", fixture::map_file(), false, -1, -1, 1},
        {"the last computer unit goes in the pass that reads Esc", fixture::map_file().unit(2, 2, 1).unit(40, 40, 2),
         true, 40, 40, 1},
        {"the last player unit goes in the pass that reads Esc", fixture::map_file().unit(2, 2, 1).unit(40, 40, 2),
         true, 2, 2, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        kit::console_reset();
        screen::open_battle battle(c.map);
        if (c.dying_x >= 0)
            dying_now(c.dying_x, c.dying_y);
        if (c.esc)
            kit::console_put(27);
        EXPECT_EQ(drive(), c.result);
        kit::console_reset();
    }
}

}
