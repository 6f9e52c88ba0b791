// The front end driven headless (vorn-sim --menu): a battle begun from the
// title screen plays as it does with --map, the same seed and the input
// shifted by the menu's frames; play again and the next battle; a pause
// and the help take no pass; the assist's box, groups and double-click
// select what they should; the random battle of a code typed or pasted on
// its screen; and the settings and progress it meets damaged.
#include "session/campaign/ladder.h"
#include "session/skirmish/code.h"
#include "tests/scenario/sim_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string text_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

void put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// A script in --map's passes, moved to begin at frame `at`.
std::string shifted(const std::string &script, long at)
{
    std::istringstream in(script);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        long pass;
        std::string rest;
        w >> pass;
        std::getline(w, rest);
        out << pass + at << rest << "\n";
    }
    return out.str();
}

struct run_out {
    int status;
    std::string out;
    std::string trace;
};

// Runs vorn-sim on `data` with the script and options; the settings, the
// progress and the player's own battles in folders of the run's own (or
// those given).
run_out sim(const std::string &data, const std::string &script, const std::string &options,
            const std::string &home = "")
{
    std::string dir = fixture::temp_dir(), h = home.empty() ? dir : home;
    put(dir + "/input.txt", script);
    auto r = fixture::run("XDG_CONFIG_HOME=" + h + "/config XDG_STATE_HOME=" + h + "/state XDG_DATA_HOME=" + h +
                          "/share timeout 60 " + fixture::sim_path() + " --data " + data + " --input " + dir +
                          "/input.txt --trace " + dir + "/trace.txt " + options);
    return {r.status, r.out, text_of(dir + "/trace.txt")};
}

// The traces of the battles of a run, each from its pass 0.
std::vector<std::string> battles_of(const std::string &trace)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < trace.size()) {
        size_t next = trace.find("\npass 0 ", at + 1);
        size_t end = next == std::string::npos ? trace.size() : next + 1;
        out.push_back(trace.substr(at, end - at));
        at = end;
    }
    return out;
}

// The battles of the title screen, in its order: the data folder's ladder.
std::vector<session::battle_entry> ladder_battles(const std::string &data)
{
    fs::path back = fs::current_path();
    fs::current_path(data);
    std::vector<std::string> warnings;
    std::vector<session::battle_entry> battles = session::battle_ladder(warnings);
    fs::current_path(back);
    return battles;
}

std::vector<std::string> ladder_files(const std::string &data)
{
    std::vector<std::string> files;
    for (const session::battle_entry &b : ladder_battles(data))
        files.push_back(b.file);
    return files;
}

// The battles begun, as vorn-sim --menu tells them: file and seed.
std::vector<std::pair<std::string, std::string>> begun(const std::string &out)
{
    std::vector<std::pair<std::string, std::string>> b;
    std::regex line("vorn-sim: [^\\n]* \\(([^)]*)\\) with seed ([0-9]+)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        b.push_back({(*it)[1], (*it)[2]});
    return b;
}

// A short battle played by hand: a selection, an order, an attack and the
// view scrolled, then Esc.
const std::string PLAYED = "20 mouse 134 136\n20 buttons 1\n21 buttons 0\n"
                           "30 press lshift\n31 mouse 154 116\n31 buttons 1\n32 buttons 0\n33 release lshift\n"
                           "40 type m\n45 mouse 94 136\n45 buttons 1\n46 buttons 0\n"
                           "60 type a\n70 mouse 234 176\n70 buttons 1\n71 buttons 0\n"
                           "90 press right\n110 release right\n130 mouse 200 239\n150 mouse 160 120\n"
                           "200 type esc\n";

TEST(Menu, EachBattleBegunFromTheMenuPlaysAsWithBattle)
{
    const std::string data = fixture::build_data_dir();
    // The order of the title screen: the ladder's.
    std::vector<session::battle_entry> battles = ladder_battles(data);
    std::vector<std::string> files = ladder_files(data);
    ASSERT_GE(files.size(), 2u);
    for (size_t k = 0; k < files.size(); k++) {
        SCOPED_TRACE(files[k]);
        // Down k times, a frame each, then Enter for the briefing and Enter
        // again: the battle's first frame is the frame of the second Enter.
        std::string menu;
        for (size_t i = 1; i <= k; i++)
            menu += std::to_string(i) + " press down\n";
        long at = static_cast<long>(k) + 3;
        menu += std::to_string(at - 1) + " type #13\n" + std::to_string(at) + " type #13\n";
        run_out m = sim(data, menu + shifted(PLAYED, at), "--menu --seed 7");
        // The battle as its file places it, at the settings' level.
        run_out plain = sim(data, PLAYED, "--battle " + battles[k].id + " --seed 7");
        ASSERT_EQ(m.status, 0) << m.out;
        ASSERT_EQ(plain.status, 0) << plain.out;
        auto b = begun(m.out);
        ASSERT_EQ(b.size(), 1u) << m.out;
        EXPECT_EQ(b[0], std::make_pair(files[k], std::string("7")));
        EXPECT_GT(plain.trace.size(), 1000u);
        EXPECT_TRUE(m.trace == plain.trace) << "the traces differ";
    }
}

TEST(Menu, PlayAgainAndTheNextBattle)
{
    const std::string data = fixture::build_data_dir();
    std::vector<session::battle_entry> battles = ladder_battles(data);
    std::vector<std::string> files = ladder_files(data);
    ASSERT_GE(files.size(), 2u);
    const std::string battle = "5 mouse 134 136\n5 buttons 1\n6 buttons 0\n30 type esc\n";
    // Enter for the briefing, Enter; Esc after 30 passes; the banner takes
    // no key in its first 30 frames; R plays again, N briefs the next
    // battle and Enter plays it, Esc goes back to the title screen and Esc
    // there quits.
    std::string script = "1 type #13\n2 type #13\n" + shifted(battle, 2) + "71 type r\n" + shifted(battle, 71) +
                         "142 type n\n143 type #13\n" + shifted(battle, 143) + "212 type esc\n217 type esc\n";
    run_out m = sim(data, script, "--menu --seed 9");
    ASSERT_EQ(m.status, 0) << m.out;
    auto b = begun(m.out);
    ASSERT_EQ(b.size(), 3u) << m.out;
    EXPECT_EQ(b[0], std::make_pair(files[0], std::string("9")));
    EXPECT_EQ(b[1].first, files[0]);
    EXPECT_EQ(b[2].first, files[1]);
    EXPECT_NE(b[1].second, b[2].second) << "each battle gets a seed of its own";
    auto counts = [](const std::string &out) {
        std::string c;
        std::istringstream lines(out);
        for (std::string l; std::getline(lines, l);)
            if (l.compare(0, 15, "Number of guys ") == 0)
                c += l + "\n";
        return c;
    };
    std::vector<std::string> traces = battles_of(m.trace);
    ASSERT_EQ(traces.size(), 3u);
    std::string plain_counts;
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(b[i].first);
        // The battle as its file places it for that seed.
        const std::string id = battles[i < 2 ? 0 : 1].id;
        run_out plain = sim(data, battle, "--battle " + id + " --seed " + b[i].second);
        EXPECT_TRUE(traces[i] == plain.trace) << "battle " << i + 1 << " differs from its --battle run";
        plain_counts += counts(plain.out);
    }
    // Each battle's count line, as the battle alone prints it.
    EXPECT_EQ(counts(m.out), plain_counts) << m.out;
}

// A battle at half and at double speed, and one made faster and slower by
// + and - as it goes, is the battle at the game's own speed pass for pass:
// the keys never reach the game (a + read there would put off the M after
// it by a pass), and the pace is only the time between passes.
TEST(Menu, ABattleFastOrSlowGoesPassForPassAsAtTheGamesOwnSpeed)
{
    const std::string data = fixture::build_data_dir();
    run_out normal = sim(data, "1 type #13\n2 type #13\n" + shifted(PLAYED, 2), "--menu --seed 4");
    ASSERT_EQ(normal.status, 0) << normal.out;
    ASSERT_GT(normal.trace.size(), 1000u);
    const std::string keys = "10 type +\n39 type +\n39 type -\n80 type -\n81 type -\n82 type -\n83 type -\n";
    for (int pace : {30, 120}) {
        for (const std::string &pressed : {std::string(), keys}) {
            std::string home = fixture::temp_dir();
            fs::create_directories(home + "/config/vorn");
            put(home + "/config/vorn/settings.toml", "pace = " + std::to_string(pace) + "\n");
            run_out r = sim(data, "1 type #13\n2 type #13\n" + shifted(PLAYED + pressed, 2), "--menu --seed 4", home);
            ASSERT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(r.out.find("settings"), std::string::npos) << r.out;
            EXPECT_TRUE(r.trace == normal.trace) << "pace " << pace << (pressed.empty() ? "" : " with + and -");
        }
    }
}

TEST(Menu, APauseAndTheHelpTakeNoPass)
{
    const std::string data = fixture::build_data_dir();
    // Paused with P after pass 99, the help shown and closed, the pointer
    // moved about and a button pressed meanwhile, on again after 40 frames;
    // then the Pause key for 25 frames, and F1 alone for 12.
    // Enter at frame 1 briefs the battle, the one after begins it.
    const std::string paused = "1 type #13\n" + shifted("1 type #13\n21 mouse 134 136\n21 buttons 1\n22 buttons 0\n"
                                                        "101 type p\n110 press f1\n111 release f1\n115 mouse 20 20\n"
                                                        "116 buttons 1\n117 buttons 0\n118 press f1\n"
                                                        "125 mouse 134 136\n141 type p\n161 type m\n"
                                                        "166 mouse 200 136\n166 buttons 1\n167 buttons 0\n"
                                                        "201 press pause\n226 press pause\n251 press f1\n"
                                                        "252 release f1\n263 press f1\n300 type a\n",
                                                        1);
    // The pauses took 40, 25 and 12 frames: pass P is at frame 79 + P.
    const std::string plain = "20 mouse 134 136\n20 buttons 1\n21 buttons 0\n"
                              "120 type m\n125 mouse 200 136\n125 buttons 1\n126 buttons 0\n"
                              "222 type a\n";
    run_out m = sim(data, paused + "401 type esc\n", "--menu --seed 5 --shot 106:" + fixture::temp_dir() + "/p.png");
    run_out p = sim(data, plain + "322 type esc\n", "--seed 5 --battle " + ladder_battles(data)[0].id);
    ASSERT_EQ(m.status, 0) << m.out;
    EXPECT_GT(p.trace.size(), 1000u);
    EXPECT_TRUE(m.trace == p.trace) << "the paused battle differs";
}

// The banner's picture is the battle's last view without the pointer the
// game drew into it: two battles alike but for where the pointer lay give
// the same banner once the pointer has left for the same place.
TEST(Menu, NoPointerIsLeftInThePictureUnderTheBanner)
{
    const std::string data = fixture::build_data_dir();
    std::vector<std::string> shots;
    for (const char *spot : {"100 22", "280 212"}) {
        std::string shot = fixture::temp_dir() + "/banner.png";
        std::string script =
            std::string("1 type #13\n6 mouse ") + spot + "\n40 type esc\n90 mouse 20 200\n99 mouse 20 200\n";
        run_out m = sim(data, script, "--menu --seed 9 --passes 100 --shot 95:" + shot);
        ASSERT_EQ(m.status, 0) << m.out;
        shots.push_back(text_of(shot));
        ASSERT_GT(shots.back().size(), 1000u) << m.out;
    }
    EXPECT_TRUE(shots[0] == shots[1]) << "the pointer of the battle's last pass shows under the banner";
}

// ---- The assist, on a small battle ----------------------------------------------

// Swordsmen of the player on (1, 1), (2, 1), (1, 2) and (3, 8), archers on
// (4, 1) and (10, 1), a computer swordsman on (9, 6) among them, too far
// from all of them to be fought, and another far away. The computer waits
// (I).
fixture::map_file assist_map()
{
    fixture::map_file map;
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {3, 8}})
        map.unit(x, y, 1);
    map.unit(4, 1, 3).unit(10, 1, 3);
    map.unit(9, 6, 2).unit(90, 90, 2);
    return map;
}

struct assisted {
    int status;
    std::string out;
    std::vector<scenario::pass_state> passes;
    const scenario::pass_state *at(long pass) const
    {
        for (const auto &p : passes)
            if (p.pass == pass)
                return &p;
        return nullptr;
    }
    std::set<int> selected(long pass) const
    {
        const scenario::pass_state *p = at(pass);
        return p ? std::set<int>{p->selected.begin(), p->selected.end()} : std::set<int>{};
    }
};

// The battle begun at frame 2 (Enter at frame 1 for the briefing, and at
// frame 2): the events' frames are its passes plus 2.
assisted play_assisted(const std::string &battle, const std::string &settings = "",
                       const fixture::map_file &map = assist_map())
{
    std::string dir = fixture::temp_dir();
    fixture::write_data_dir(dir, map);
    if (!settings.empty()) {
        fs::create_directories(dir + "/home/config/vorn");
        put(dir + "/home/config/vorn/settings.toml", settings);
    }
    run_out r = sim(dir, "1 type #13\n2 type #13\n" + shifted("1 type i\n" + battle + "400 type esc\n", 2),
                    "--menu --seed 1", dir + "/home");
    return {r.status, r.out, scenario::read_trace(r.trace)};
}

// The pointer whose hot spot is at pixel (px, py) of view square (col, row).
std::string at(int col, int row, int px = 10, int py = 10)
{
    return std::to_string(88 + col * 20 + px - 4) + " " + std::to_string(10 + row * 20 + py - 4);
}

const std::set<int> BOXED = {101, 102, 201, 104};

// A box from the middle of (0, 0) to that of (9, 7): the three swordsmen and
// an archer of the player's, and the computer's swordsman; not the
// swordsman on (3, 8) nor the archer on (10, 1).
const std::string DRAG = "10 mouse " + at(0, 0) + "\n10 buttons 1\n12 mouse " + at(4, 3) + "\n14 mouse " + at(9, 7) +
                         "\n16 buttons 0\n17 mouse 40 180\n";

TEST(Assist, ABoxSelectsThePlayersUnitsInIt)
{
    const std::string &drag = DRAG;
    assisted a = play_assisted(drag);
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.selected(16), std::set<int>{}) << "the press on (0, 0) selected nothing";
    // A press a unit takes two passes: all four by pass 24.
    EXPECT_EQ(a.selected(30), BOXED);
    EXPECT_EQ(a.selected(300), BOXED);

    // With Left Shift held at the release the box adds to the selection.
    const std::string add =
        "5 mouse " + at(3, 8) + "\n5 buttons 1\n6 buttons 0\n9 press lshift\n" + drag + "18 release lshift\n";
    a = play_assisted(add);
    EXPECT_EQ(a.selected(60), (std::set<int>{101, 102, 201, 104, 803}));

    // An order waiting: the press gives it, and no box follows.
    a = play_assisted("3 mouse " + at(1, 1) + "\n3 buttons 1\n4 buttons 0\n8 type m\n" + drag);
    EXPECT_EQ(a.selected(60), std::set<int>{101});
    EXPECT_EQ(a.passes.at(20).usercommand, 0);

    // Without the assist the drag is the press alone.
    a = play_assisted(drag, "assist = false\n");
    EXPECT_EQ(a.selected(60), std::set<int>{});
}

// Thirteen of the player's swordsmen in view, boxed at once: the box takes
// a unit every two passes, and what the player does meanwhile waits for it.
TEST(Assist, WhatComesWhileABoxIsTakenWaitsForIt)
{
    fixture::map_file camp;
    std::set<int> all, second_row;
    for (int x = 1; x <= 7; x++) {
        camp.unit(x, 1, 1);
        all.insert(100 + x);
    }
    for (int x = 1; x <= 6; x++) {
        camp.unit(x, 3, 1);
        all.insert(300 + x);
        second_row.insert(300 + x);
    }
    camp.unit(90, 90, 2);
    auto drag = [](int pass, int col0, int row0, int col1, int row1) {
        return std::to_string(pass) + " mouse " + at(col0, row0) + "\n" + std::to_string(pass) + " buttons 1\n" +
               std::to_string(pass + 2) + " mouse " + at(col1, row1) + "\n" + std::to_string(pass + 6) + " buttons 0\n";
    };
    const std::string box = drag(10, 0, 0, 8, 4), ground = at(5, 8);
    struct {
        const char *what;
        std::string then;
        long pass;
        std::set<int> selected;
        bool walk;   // to (5, 8)
    } cases[] = {
        {"M and a press", "19 type m\n22 mouse " + ground + "\n22 buttons 1\n23 buttons 0\n", 60, all, true},
        {"M and a press held long", "19 type m\n22 mouse " + ground + "\n22 buttons 1\n70 buttons 0\n", 80, all, true},
        {"the right button", "20 mouse " + ground + "\n20 buttons 2\n21 buttons 0\n", 60, all, true},
        {"a group kept, then picked",
         "18 press ctrl\n19 type 1\n20 release ctrl\n90 mouse " + ground + "\n90 buttons 1\n91 buttons 0\n100 type 1\n",
         150, all, false},
        {"a second box", drag(20, 0, 2, 8, 4), 100, second_row, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        assisted a = play_assisted(box + c.then, "", camp);
        ASSERT_EQ(a.status, 0) << a.out;
        const scenario::pass_state *p = a.at(c.pass);
        ASSERT_TRUE(p);
        EXPECT_EQ(a.selected(c.pass), c.selected);
        EXPECT_EQ(p->usercommand, 0) << "no order is left waiting";
        if (!c.walk)
            continue;
        for (int id : all) {
            SCOPED_TRACE(id);
            const scenario::guy_line *g = p->guy(id);
            ASSERT_TRUE(g);
            EXPECT_EQ(std::pair(g->destx, g->desty), std::pair(5, 8)) << "sent there";
        }
    }
}

TEST(Assist, AGroupIsKeptAndPickedAgainWhereverTheViewIs)
{
    const std::string box = "10 mouse " + at(1, 1) + "\n10 buttons 1\n12 mouse " + at(3, 2) + "\n14 mouse " + at(5, 3) +
                            "\n16 buttons 0\n17 mouse 40 180\n";
    // Ctrl+1 keeps the three; a press on an empty square empties the
    // selection; a press on the mini-map's far corner moves the view away;
    // 1 brings them back.
    const std::string groups = box + "40 press ctrl\n41 type 1\n42 release ctrl\n" + "50 mouse " + at(6, 9) +
                               "\n50 buttons 1\n51 buttons 0\n" + "60 mouse 72 70\n60 buttons 1\n61 buttons 0\n" +
                               "62 mouse 40 180\n" + "80 type 2\n" + "100 type 1\n";
    assisted a = play_assisted(groups);
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.selected(45), BOXED);
    EXPECT_EQ(a.selected(70), std::set<int>{});
    EXPECT_EQ(a.selected(95), std::set<int>{}) << "group 2 is empty";
    EXPECT_EQ(a.selected(130), BOXED);
    // Without the assist the digits are only typed.
    a = play_assisted(groups, "assist = false\n");
    EXPECT_EQ(a.selected(130), std::set<int>{});
}

TEST(Assist, AGroupPickedTwiceQuicklyBringsTheViewToIt)
{
    // The archer on (10, 1) kept as group 1 and the selection emptied; then
    // 1 once, twice quickly or twice slowly, and a press on view square
    // (5, 1), which holds the archer only when the view has gone to it
    // (its corner on (5, 0)).
    const std::string keep = "10 mouse " + at(10, 1) + "\n10 buttons 1\n11 buttons 0\n" +
                             "15 press ctrl\n16 type 1\n17 release ctrl\n" + "20 mouse " + at(6, 9) +
                             "\n20 buttons 1\n21 buttons 0\n";
    const std::string press = "120 mouse " + at(5, 1) + "\n120 buttons 1\n121 buttons 0\n";
    struct {
        const char *what;
        std::string picks;
        std::set<int> pressed;
    } cases[] = {
        {"once: the view stays", "30 type 1\n", {}},
        {"twice quickly: it goes there", "30 type 1\n40 type 1\n", {110}},
        {"twice slowly: it stays", "30 type 1\n70 type 1\n", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        assisted a = play_assisted(keep + c.picks + press);
        ASSERT_EQ(a.status, 0) << a.out;
        EXPECT_EQ(a.selected(25), std::set<int>{});
        EXPECT_EQ(a.selected(110), std::set<int>{110}) << "the group is picked";
        EXPECT_EQ(a.selected(130), c.pressed);
    }
}

TEST(Assist, NSelectsTheNextFifteenInView)
{
    // Twenty of the player's swordsmen in view, one more out of it.
    fixture::map_file crowd;
    for (int x = 0; x < 10; x++)
        crowd.unit(x, 3, 1).unit(x, 5, 1);
    crowd.unit(50, 50, 1).unit(90, 90, 2);
    const std::string n = "10 type n\n60 type n\n90 type n\n";
    assisted a = play_assisted(n, "", crowd);
    ASSERT_EQ(a.status, 0) << a.out;
    std::set<int> first = a.selected(55), second = a.selected(85), third = a.selected(130), all = first;
    all.insert(second.begin(), second.end());
    EXPECT_EQ(first.size(), 15u);
    EXPECT_EQ(second.size(), 5u) << "the five after them";
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(all.count(5050), 0u) << "the one out of view";
    EXPECT_EQ(third, first) << "round again";
    // Without the assist N is a letter the game ignores.
    a = play_assisted(n, "assist = false\n", crowd);
    EXPECT_EQ(a.selected(130), std::set<int>{});
}

TEST(Alerts, SpaceGoesWhereYourUnitIsStruckOutOfView)
{
    // The player's swordsman on (30, 30) fought by the computer's, far out
    // of the view at (0, 0); Space, then a press on view square (5, 5),
    // which holds it only when the view has gone there (its corner on
    // (25, 25)).
    fixture::map_file fight;
    fight.unit(30, 30, 1).unit(31, 30, 2).unit(1, 1, 1);
    const std::string press = "70 mouse " + at(5, 5) + "\n70 buttons 1\n71 buttons 0\n";
    struct {
        const char *what, *settings, *space;
        std::set<int> pressed;
    } cases[] = {
        {"Space: the view goes there", "", "40 type #32\n", {3030}},
        {"no Space: it stays", "", "", {}},
        {"alerts off: Space does nothing", "alerts = false\n", "40 type #32\n", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = fixture::temp_dir();
        fixture::write_data_dir(dir, fight);
        fs::create_directories(dir + "/home/config/vorn");
        put(dir + "/home/config/vorn/settings.toml", c.settings);
        run_out r = sim(dir, "1 type #13\n2 type #13\n" + shifted(std::string(c.space) + press + "200 type esc\n", 2),
                        "--menu --seed 1", dir + "/home");
        ASSERT_EQ(r.status, 0) << r.out;
        assisted a{r.status, r.out, scenario::read_trace(r.trace)};
        EXPECT_EQ(a.selected(80), c.pressed);
    }
}

TEST(Assist, ADoubleClickSelectsTheUnitsOfItsTypeInView)
{
    // Twice on the swordsman on (3, 8), a few passes apart: the four
    // swordsmen of the player's, not the archers.
    const std::string twice = "10 mouse " + at(3, 8) + "\n10 buttons 1\n11 buttons 0\n" + "16 mouse " +
                              at(3, 8, 12, 9) + "\n16 buttons 1\n17 buttons 0\n18 mouse 40 180\n";
    assisted a = play_assisted(twice);
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.selected(14), std::set<int>{803});
    EXPECT_EQ(a.selected(40), (std::set<int>{101, 102, 201, 803}));
    // Too slow for a double-click: two clicks.
    const std::string slow = "10 mouse " + at(3, 8) + "\n10 buttons 1\n11 buttons 0\n" + "60 buttons 1\n61 buttons 0\n";
    a = play_assisted(slow);
    EXPECT_EQ(a.selected(90), std::set<int>{803});
    // On an archer: both archers.
    const std::string archer =
        "10 mouse " + at(4, 1) + "\n10 buttons 1\n11 buttons 0\n" + "14 buttons 1\n15 buttons 0\n16 mouse 40 180\n";
    a = play_assisted(archer);
    EXPECT_EQ(a.selected(40), (std::set<int>{104, 110}));
}

TEST(Assist, TheRightButtonGivesOrders)
{
    // The swordsman on (1, 1) selected, then the right button: on the
    // ground, on the computer's swordsman, on one of the player's units.
    const std::string pick = "10 mouse " + at(1, 1) + "\n10 buttons 1\n11 buttons 0\n";
    auto right = [](int col, int row) { return "20 mouse " + at(col, row) + "\n20 buttons 2\n21 buttons 0\n"; };
    struct {
        const char *what, *settings;
        std::string script;
        int set, foe, destx, desty;   // the swordsman's at pass 40
        std::set<int> selected;
    } cases[] = {
        {"ground: a walk there", "", pick + right(6, 4), 1, 0, 6, 4, {101}},
        {"a foe: it is chased", "", pick + right(9, 6), 3, 609, -1, -1, {101}},
        {"one of yours: it is selected", "", pick + right(3, 8), 0, 0, -1, -1, {803}},
        {"nothing selected: nothing", "", right(6, 4), 0, 0, -1, -1, {}},
        {"the old meaning: it selects", "right_orders = false\n", pick + right(6, 4), 0, 0, -1, -1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        assisted a = play_assisted(c.script, c.settings);
        ASSERT_EQ(a.status, 0) << a.out;
        const scenario::pass_state *p = a.at(40);
        ASSERT_TRUE(p);
        EXPECT_EQ(std::set<int>(p->selected.begin(), p->selected.end()), c.selected);
        EXPECT_EQ(p->usercommand, 0) << "no order is left waiting";
        const scenario::guy_line *g = p->guy(101);
        ASSERT_TRUE(g);
        if (c.set == 0) {
            EXPECT_EQ(g->x, 1);
            EXPECT_EQ(g->y, 1);
            continue;
        }
        EXPECT_EQ(g->set, c.set);
        if (c.foe)
            EXPECT_EQ(g->foe, c.foe);
        else
            EXPECT_EQ(std::pair(g->destx, g->desty), std::pair(c.destx, c.desty));
    }
}

// ---- What the front end meets damaged ---------------------------------------------

TEST(Menu, DamagedSettingsAndProgressGiveAWarningEachAndTheGameGoesOn)
{
    std::string dir = fixture::temp_dir();
    fixture::map_file map;
    map.unit(3, 3, 1);   // no computer units: won after its first pass
    fixture::write_data_dir(dir, map);
    fs::create_directories(dir + "/home/config/vorn");
    fs::create_directories(dir + "/home/state/vorn");
    put(dir + "/home/config/vorn/settings.toml", "volume = [\n");
    put(dir + "/home/state/vorn/progress", "[battle.\"vornmap.map\"]\nplayed = \"many\"\n");
    run_out r = sim(dir, "1 type #13\n2 type #13\n", "--menu --seed 1", dir + "/home");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("vorn: " + dir + "/home/config/vorn/settings.toml: not TOML"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("progress.bad"), std::string::npos) << r.out;
    // The settings are left as they were; the damaged record is beside the
    // new one, which holds the battle just won.
    EXPECT_EQ(text_of(dir + "/home/config/vorn/settings.toml"), "volume = [\n");
    EXPECT_EQ(text_of(dir + "/home/state/vorn/progress.bad"), "[battle.\"vornmap.map\"]\nplayed = \"many\"\n");
    std::string progress = text_of(dir + "/home/state/vorn/progress");
    EXPECT_NE(progress.find("[battle.vornmap.normal]"), std::string::npos) << progress;
    EXPECT_NE(progress.find("wins = 1"), std::string::npos) << progress;
    EXPECT_NE(progress.find("fastest_win = 1"), std::string::npos) << progress;
    EXPECT_NE(progress.find("most_left = 1"), std::string::npos) << progress;
    // A second run reads it back without a word.
    r = sim(dir, "1 type #13\n2 type #13\n", "--menu --seed 1", dir + "/home");
    EXPECT_EQ(r.out.find("progress"), std::string::npos) << r.out;
    EXPECT_NE(text_of(dir + "/home/state/vorn/progress").find("wins = 2"), std::string::npos);
}

// ---- The random battle screen ---------------------------------------------

// From the title screen to the random battle screen (Down to Quit, Up past
// Settings, Enter), its field emptied: the frame after.
std::string to_random_screen()
{
    std::string s;
    for (int f = 1; f <= 30; f++)
        s += std::to_string(f) + " press down\n";
    s += "31 press up\n32 press up\n33 type #13\n";
    for (int k = 0; k < 24; k++)
        s += "40 press backspace\n";
    return s;
}
constexpr long ON_RANDOM_SCREEN = 41;

// The code typed key by key from frame `at`, in lower case and without its
// dashes; the frame after.
long type_code(std::string &script, const std::string &code, long at)
{
    for (char c : code)
        if (c != '-')
            script += std::to_string(at++) + " type " + static_cast<char>(std::tolower(c)) + "\n";
    return at;
}

std::string random_code()
{
    session::skirmish_choices c;
    c.land = session::land_kind::village;
    c.seed = 4242;
    return session::skirmish_code(c);
}

TEST(RandomScreen, ACodeTypedOrPastedPlaysItsBattleAsRandomDoes)
{
    const std::string data = fixture::build_data_dir(), code = random_code();
    const std::string battle = "5 mouse 134 136\n5 buttons 1\n6 buttons 0\n40 type esc\n";
    struct case_t {
        const char *what;
        std::function<long(std::string &, long)> enter;   // the frame of the Enter that begins it
        const char *level;
    };
    const case_t cases[] = {
        {"typed", [&](std::string &s, long at) { return type_code(s, code, at); }, "normal"},
        {"pasted",
         [&](std::string &s, long at) {
             s += std::to_string(at) + " paste " + code + "\n";
             return at + 1;
         },
         "normal"},
        // Down to Level, Right to hard, Down to Play.
        {"typed, at the hard level",
         [&](std::string &s, long at) {
             at = type_code(s, code, at);
             for (const char *k : {"down", "down", "down", "right", "down", "down"})
                 s += std::to_string(at++) + " press " + k + "\n";
             return at;
         },
         "hard"},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        // Enter on the screen, then on the battle's briefing.
        std::string script = to_random_screen();
        long at = c.enter(script, ON_RANDOM_SCREEN);
        script += std::to_string(at) + " type #13\n";
        at += 2;
        script += std::to_string(at) + " type #13\n" + shifted(battle, at);
        run_out m = sim(data, script, "--menu --seed 7");
        run_out plain = sim(data, battle, "--random " + code + " --level " + c.level + " --seed 7");
        ASSERT_EQ(m.status, 0) << m.out;
        ASSERT_EQ(plain.status, 0) << plain.out;
        auto b = begun(m.out);
        ASSERT_EQ(b.size(), 1u) << m.out;
        EXPECT_EQ(b[0].second, "7");
        EXPECT_NE(m.out.find(std::string(c.level) + " level"), std::string::npos) << m.out;
        EXPECT_GT(plain.trace.size(), 1000u);
        EXPECT_TRUE(m.trace == plain.trace) << "the traces differ";
    }
}

std::vector<std::uint32_t> png_pixels(const std::string &path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    std::vector<std::uint32_t> px;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        px.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 | static_cast<std::uint32_t>(rgb[i + 1]) << 8 |
                     rgb[i + 2]);
    return px;
}

// A code mistyped (its last letter, the check, wrong) is refused with the
// line that says what a code looks like, and no battle begins; a code typed
// right is briefed: each screen as its reference picture has it. With
// VORN_WRITE_REFERENCE set, the pictures are written as the new references.
TEST(RandomScreen, AMistypedCodeIsRefusedAndOneTypedRightBriefed)
{
    const std::string data = fixture::build_data_dir(), dir = fixture::temp_dir();
    std::string mistyped = random_code();
    mistyped.back() = mistyped.back() == 'X' ? 'Y' : 'X';
    for (const auto &[code, picture] :
         {std::pair{mistyped, "random-refused.png"}, std::pair{random_code(), "random-briefing.png"}}) {
        SCOPED_TRACE(picture);
        std::string script = to_random_screen();
        long at = type_code(script, code, ON_RANDOM_SCREEN);
        script += std::to_string(at) + " type #13\n" + std::to_string(at + 5) + " mouse 160 120\n";
        const std::string shot = dir + "/" + picture;
        run_out m = sim(data, script, "--menu --seed 7 --shot " + std::to_string(at + 3) + ":" + shot);
        ASSERT_EQ(m.status, 0) << m.out;
        EXPECT_TRUE(begun(m.out).empty()) << m.out;

        const std::string ref = std::string(VORN_REFERENCE_DIR) + "/" + picture;
        if (std::getenv("VORN_WRITE_REFERENCE")) {
            fs::copy_file(shot, ref, fs::copy_options::overwrite_existing);
            continue;
        }
        std::vector<std::uint32_t> got = png_pixels(shot), want = png_pixels(ref);
        ASSERT_EQ(got.size(), 320u * 240u) << shot;
        ASSERT_EQ(want.size(), got.size()) << ref;
        int differ = 0;
        for (size_t i = 0; i < got.size(); i++)
            differ += got[i] != want[i];
        EXPECT_EQ(differ, 0) << "pixels differ from " << ref << "; the picture drawn is " << shot;
    }
}

}
