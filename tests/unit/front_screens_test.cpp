// The front end's screens on their own, with a small world: which row the
// title screen chooses at launch and what the pointer does to it, and its
// last rows always within reach of a click; the random battle screen's
// field and choices; the settings' list scrolling; the battle's pace as the
// front end hands it to the device.
#include "session/front/battle_front.h"
#include "session/front/random_screen.h"
#include "session/front/settings_screen.h"
#include "session/store/store.h"
#include "session/front/title_screen.h"
#include "session/skirmish/code.h"

#include "session/front/look.h"

#include "game/screen/layout.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cctype>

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
        EXPECT_EQ(t.row(), c.chosen) << c.battles << " battles, " << c.won << " won";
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
    EXPECT_EQ(t.row(), 3);
    ui_event moved = on_row(0);
    moved.x++;
    t.event(moved);
    EXPECT_EQ(t.row(), 0);
    // From then on it chooses wherever it goes, also back where it was.
    t.event(on_row(1));
    t.event(on_row(0));
    EXPECT_EQ(t.row(), 0);
    // The keys choose meanwhile as ever.
    TitleScreen k(w);
    k.launch();
    k.event(ui_event::key_of(ui_key::down));
    EXPECT_EQ(k.row(), 4);
}

TEST(TitleScreen, SettingsAndQuitStayInSightWhateverTheList)
{
    for (bool replays : {false, true})
        for (int battles : {1, 5, 9, 20}) {
            front_world w = world_of(battles, 0);
            TitleScreen t(w);
            t.list_replays(replays);
            t.launch();
            int extras = replays ? 4 : 3, rows = std::min(battles + extras, look::MAX_ROWS);
            // The last row is Quit, the one before Settings, and Random
            // battle first after the battles, with the first battle still
            // shown, and after going down the list too.
            for (int downs : {0, battles - 1}) {
                for (int i = 0; i < downs; i++)
                    t.event(ui_event::key_of(ui_key::down));
                EXPECT_EQ(t.row(), downs);
                go quit = t.event(on_row(rows - 1, ui_event::button_down));
                EXPECT_EQ(quit.kind, go::quit) << battles << " battles, down " << downs;
                go settings = t.event(on_row(rows - 2, ui_event::button_down));
                EXPECT_EQ(settings.kind, go::show) << battles << " battles, down " << downs;
                EXPECT_EQ(settings.to, screen_id::settings);
                go random = t.event(on_row(rows - extras, ui_event::button_down));
                EXPECT_EQ(random.kind, go::show);
                EXPECT_EQ(random.to, screen_id::random);
                // The battle chosen is on a row of its own above them; it is
                // briefed first.
                t.choose_battle(downs);
                go battle = t.event(ui_event::key_of(ui_key::enter));
                EXPECT_EQ(battle.kind, go::show);
                EXPECT_EQ(battle.to, screen_id::briefing);
                EXPECT_EQ(battle.battle, downs);
            }
        }
}

// ---- The random battle screen ---------------------------------------------

ui_event typed(int c) { return ui_event::key_of(ui_key::character, c); }

skirmish_choices code_choices(const std::string &code)
{
    skirmish_choices c;
    std::string why;
    EXPECT_TRUE(read_skirmish_code(code, c, why)) << code << ": " << why;
    return c;
}

// What the player does to the field and the choices, and the code it leaves.
TEST(RandomScreen, TheFieldTakesACodeAndTheChoicesMakeOne)
{
    skirmish_choices made;
    made.land = land_kind::river;
    made.size = army_size::large;
    made.seed = 777;
    const std::string code = skirmish_code(made);
    std::string bare;   // lower case, without the dashes
    for (char c : code)
        if (c != '-')
            bare += static_cast<char>(std::tolower(c));

    front_world w;
    uint32_t seeds = 100;
    RandomScreen r(w, [&] { return seeds++; });
    r.enter();
    const skirmish_choices first = code_choices(r.code());
    EXPECT_EQ(first.seed, 100u);
    EXPECT_EQ(first.land, land_kind::field);

    auto emptied = [&] {
        for (int k = 0; k < 30; k++)
            r.event(ui_event::key_of(ui_key::backspace));
        EXPECT_EQ(r.code(), "");
    };
    // Typed in lower case without the dashes, from any row, or pasted with
    // blanks around it: the code's battle; the page's H types an h.
    emptied();
    r.event(ui_event::key_of(ui_key::down));
    for (char c : bare)
        r.event(c == 'h' ? ui_event::key_of(ui_key::help, 'h') : typed(c));
    EXPECT_EQ(r.row(), RandomScreen::CODE);
    EXPECT_EQ(code_choices(r.code()).seed, 777u);
    emptied();
    r.event(ui_event::pasted("  " + code + "\n"));
    EXPECT_EQ(r.code(), code);
    // A choice changed: the code follows with the same seed.
    r.event(ui_event::key_of(ui_key::down));
    r.event(ui_event::key_of(ui_key::right));
    skirmish_choices now = code_choices(r.code());
    EXPECT_EQ(now.land, land_kind::hills);
    EXPECT_EQ(now.size, army_size::large);
    EXPECT_EQ(now.seed, 777u);
    // A new code: the same land and armies on a new seed.
    for (int k = 0; k < 3; k++)
        r.event(ui_event::key_of(ui_key::down));
    ASSERT_EQ(r.row(), RandomScreen::NEW_CODE);
    r.event(ui_event::key_of(ui_key::enter));
    now = code_choices(r.code());
    EXPECT_EQ(now.land, land_kind::hills);
    EXPECT_EQ(now.seed, 101u);
    // Play briefs it; the level goes with it.
    r.event(ui_event::key_of(ui_key::up));
    r.event(ui_event::key_of(ui_key::left));
    EXPECT_EQ(r.level(), 0);
    r.event(ui_event::key_of(ui_key::down));
    r.event(ui_event::key_of(ui_key::down));
    go play = r.event(ui_event::key_of(ui_key::enter));
    EXPECT_EQ(play.kind, go::show);
    EXPECT_EQ(play.to, screen_id::briefing);
    EXPECT_EQ(play.battle, RANDOM_BATTLE);
    // Back again, the last code is still there.
    std::string kept = r.code();
    r.enter();
    EXPECT_EQ(r.code(), kept);
}

// What is no code is refused at Play with what a code looks like, and
// nothing is played; a paste longer than any code is cut, not kept whole.
TEST(RandomScreen, WhatIsNoCodeIsRefused)
{
    for (const std::string &text :
         std::vector<std::string>{"", "2J60", "4J60-2D6R-VW3-2J60", "hello world", std::string(5000, '7')}) {
        SCOPED_TRACE(text.substr(0, 40));
        front_world w;
        RandomScreen r(w, [] { return 5u; });
        r.enter();
        r.event(ui_event::pasted(text));
        EXPECT_LE(r.code().size(), 20u);
        go play = r.event(ui_event::key_of(ui_key::enter));
        EXPECT_EQ(play.kind, go::stay);
        EXPECT_NE(w.message.find(CODE_LOOKS), std::string::npos) << w.message;
    }
}

// The player's own battles come under a heading of their own, which takes a
// row and is no battle; Left and Right on a battle change the level.
TEST(TitleScreen, YourBattlesUnderTheirHeading)
{
    front_world w = world_of(4, 0);
    w.ladder[2].yours = w.ladder[3].yours = true;
    TitleScreen t(w);
    t.launch();
    EXPECT_EQ(t.event(on_row(2, ui_event::button_down)).kind, go::stay) << "the heading is no battle";
    go third = t.event(on_row(3, ui_event::button_down));
    EXPECT_EQ(third.kind, go::show);
    EXPECT_EQ(third.battle, 2);
    EXPECT_EQ(t.event(on_row(5, ui_event::button_down)).to, screen_id::random);
    EXPECT_EQ(t.event(on_row(6, ui_event::button_down)).to, screen_id::settings);
    t.choose_battle(2);
    go harder = t.event(ui_event::key_of(ui_key::right));
    EXPECT_EQ(harder.kind, go::level);
    EXPECT_EQ(harder.by, 1);
}

// More settings than the screen has lines for: they scroll, each can be
// reached by the keys and then by a click, and Back stays on the last line.
TEST(SettingsScreen, ManySettingsScrollAndBackStays)
{
    std::vector<const setting_row *> rows;
    for (int k = 0; k < 3; k++)
        for (const setting_row &r : setting_rows())
            rows.push_back(&r);
    const int count = static_cast<int>(rows.size()), line_h = 14, top = 48;
    auto on_line = [&](int line, ui_event::kind_t kind) {
        return ui_event::at(kind, look::LIST_X + 20 - vorn::HOT_SPOT, top + line * line_h + 2 - vorn::HOT_SPOT);
    };
    front_world w;
    settings chosen;
    session::FolderStore store(fixture::temp_dir());
    SettingsScreen s(w, chosen, store, rows, [](const settings &) {});
    s.enter();
    int last_line = 0;
    for (int i = 0; i < count; i++) {
        if (i > 0)
            s.event(ui_event::key_of(ui_key::down));
        ASSERT_EQ(s.row(), i);
        // The row chosen is on a line that a pointer finds it on.
        int found = -1;
        for (int line = 0; line < 8 && found < 0; line++) {
            s.event(on_line(line, ui_event::pointer));
            if (s.row() == i)
                found = line;
        }
        EXPECT_GE(found, 0) << "setting " << i << " is not on the screen";
        last_line = std::max(last_line, found);
    }
    EXPECT_EQ(last_line, 6);
    // Back is the line under the settings, wherever they scrolled to.
    go back = s.event(on_line(7, ui_event::button_down));
    EXPECT_EQ(back.kind, go::show);
    EXPECT_EQ(back.to, screen_id::title);
}

// A device that only hands over the keys it is given.
class KeyDevice : public Device {
public:
    std::vector<ui_event> keys;
    void flip(long) override {}
    std::vector<ui_event> take_ui_events() override
    {
        std::vector<ui_event> out;
        out.swap(keys);
        return out;
    }
};

// The pace a battle begins at is the setting's, + and - move it a step
// within 30..120, and the next battle begins at the setting's again; the
// game's own battle keeps 60 and leaves + and - to the game.
TEST(BattleFront, ThePaceReachesTheDevice)
{
    const ui_event plus = ui_event::key_of(ui_key::character, '+'), minus = ui_event::key_of(ui_key::character, '-');
    struct {
        int setting;
        bool new_hand;
        std::vector<ui_event> pressed;
        int pace;
    } cases[] = {
        {60, true, {}, 60},
        {30, true, {}, 30},
        {60, true, {plus}, 75},
        {60, true, {plus, plus, plus, plus, plus}, 120},
        {45, true, {minus, minus}, 30},
        {90, true, {minus, plus, plus}, 105},
        {30, false, {plus}, 60},
    };
    for (const auto &c : cases) {
        KeyDevice d;
        settings s;
        s.pace = c.setting;
        BattleFront front(d, s, {}, c.new_hand);
        front.after_flip(0, "");
        for (const ui_event &k : c.pressed) {
            EXPECT_EQ(d.kept.keeps(k), c.new_hand);
            d.keys.push_back(k);
        }
        front.after_flip(1, "");
        EXPECT_EQ(d.pace, c.pace) << "from " << c.setting << ", " << c.pressed.size() << " keys";
        front.after_flip(0, "");
        EXPECT_EQ(d.pace, c.new_hand ? c.setting : 60) << "the next battle";
    }
}

// The pointer held at the right edge, at the top, or in the middle of the
// screen for 24 passes: on how many the game finds it at the edge, where
// the view scrolls a square a pass. The game's own battle is left alone.
TEST(BattleFront, EdgeScrollingAtTheSettingsSpeed)
{
    struct {
        int x, y, speed;
        bool new_hand;
        int scrolled;
    } cases[] = {
        {319, 120, 0, true, 0}, {319, 120, 1, true, 3}, {319, 120, 2, true, 6},   {319, 120, 3, true, 24},
        {160, 0, 1, true, 3},   {0, 239, 2, true, 6},   {319, 120, 0, false, 24}, {160, 120, 0, true, 0},
    };
    for (const auto &c : cases) {
        KeyDevice d;
        settings s;
        s.edge_scroll = c.speed;
        BattleFront front(d, s, {}, c.new_hand);
        MouseX = 160;
        MouseY = 120;
        front.after_flip(0, "");
        MouseX = c.x;
        MouseY = c.y;
        d.keys.push_back(ui_event::at(ui_event::pointer, c.x, c.y));
        int scrolled = 0;
        for (long pass = 1; pass <= 24; pass++) {
            front.after_flip(pass, "");
            bool edge = MouseX == 0 || MouseX > vorn::SCROLL_RIGHT || MouseY == 0 || MouseY > vorn::SCROLL_BOTTOM;
            scrolled += edge ? 1 : 0;
        }
        EXPECT_EQ(scrolled, c.scrolled) << "at " << c.x << "," << c.y << " speed " << c.speed;
        // Away from the edge, the pointer is the player's again.
        d.keys.push_back(ui_event::at(ui_event::pointer, 150, 100));
        MouseX = 150;
        MouseY = 100;
        front.after_flip(25, "");
        EXPECT_EQ(MouseX, 150);
        EXPECT_EQ(MouseY, 100);
    }
}

}
