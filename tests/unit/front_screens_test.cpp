// The front end's screens on their own, with a small world: which row the
// title screen chooses at launch and what the pointer does to it, and its
// last rows always within reach of a click.
#include "session/front/title_screen.h"

#include "session/front/look.h"

#include "game/screen/layout.h"

#include <gtest/gtest.h>

namespace {

using namespace session;

// A world of `battles` battles, the first `won` of them won.
front_world world_of(int battles, int won)
{
    front_world w;
    std::string record;
    for (int i = 0; i < battles; i++) {
        std::string id = "b" + std::to_string(i);
        w.ladder.push_back({"battles/" + id + ".map", "Battle " + std::to_string(i), "", id});
        w.maps.emplace_back();
        if (i < won)
            record += "[battle." + id + ".normal]\nplayed = 1\nwins = 1\nfastest_win = 600\nmost_left = 3\n";
    }
    std::string why;
    EXPECT_TRUE(w.progress.from_text(record, why)) << why;
    return w;
}

// The pointer with its hot spot on row `row` of the list.
ui_event on_row(int row, ui_event::kind_t kind = ui_event::pointer)
{
    return ui_event::at(kind, look::LIST_X + 20 - vorn::HOT_SPOT,
                        look::LIST_TOP + row * look::ROW_H + 4 - vorn::HOT_SPOT);
}

TEST(TitleScreen, AtLaunchTheFirstBattleNotYetWonIsChosen)
{
    struct {
        int battles, won, chosen;
    } cases[] = {{9, 0, 0}, {9, 2, 2}, {9, 8, 8}, {9, 9, 0}, {1, 1, 0}};
    for (auto c : cases) {
        front_world w = world_of(c.battles, c.won);
        TitleScreen t(w);
        t.launch();
        EXPECT_EQ(t.chosen(), c.chosen) << c.battles << " battles, " << c.won << " won";
    }
}

TEST(TitleScreen, ThePointerChoosesOnlyOnceItMoves)
{
    front_world w = world_of(9, 3);
    TitleScreen t(w);
    t.launch();
    // Where the window first sees the pointer, and that place again: no
    // choice of the player's.
    t.event(on_row(0));
    t.event(on_row(0));
    EXPECT_EQ(t.chosen(), 3);
    ui_event moved = on_row(0);
    moved.x++;
    t.event(moved);
    EXPECT_EQ(t.chosen(), 0);
    // From then on it chooses wherever it goes, also back where it was.
    t.event(on_row(1));
    t.event(on_row(0));
    EXPECT_EQ(t.chosen(), 0);
    // The keys choose meanwhile as ever.
    TitleScreen k(w);
    k.launch();
    k.event(ui_event::key_of(ui_key::down));
    EXPECT_EQ(k.chosen(), 4);
}

TEST(TitleScreen, SettingsAndQuitStayInSightWhateverTheList)
{
    for (bool replays : {false, true})
        for (int battles : {1, 5, 9, 20}) {
            front_world w = world_of(battles, 0);
            TitleScreen t(w);
            t.list_replays(replays);
            t.launch();
            int extras = replays ? 3 : 2, rows = std::min(battles + extras, look::MAX_ROWS);
            // The last row is Quit, the one before Settings, with the first
            // battle still shown, and after going down the list too.
            for (int downs : {0, battles - 1}) {
                for (int i = 0; i < downs; i++)
                    t.event(ui_event::key_of(ui_key::down));
                EXPECT_EQ(t.chosen(), downs);
                go quit = t.event(on_row(rows - 1, ui_event::button_down));
                EXPECT_EQ(quit.kind, go::quit) << battles << " battles, down " << downs;
                go settings = t.event(on_row(rows - 2, ui_event::button_down));
                EXPECT_EQ(settings.kind, go::show) << battles << " battles, down " << downs;
                EXPECT_EQ(settings.to, screen_id::settings);
                // The battle chosen is on a row of its own above them.
                t.choose_battle(downs);
                go battle = t.event(ui_event::key_of(ui_key::enter));
                EXPECT_EQ(battle.kind, go::play);
                EXPECT_EQ(battle.battle, downs);
            }
        }
}

}
