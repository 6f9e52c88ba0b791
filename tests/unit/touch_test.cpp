// The fingers into the pointer, the button and Left Shift: each gesture
// as the game is handed it.
#include "session/front/touch.h"

#include "game/vorn.h"
#include "session/front/assist.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using session::touch_act;
using session::TouchHand;

// What came out, as a line: "p x,y" a pointer, "B"/"b" the button down/up,
// "S"/"s" Left Shift down/up, "|" a pass.
std::string told(TouchHand &h)
{
    std::ostringstream out;
    for (const touch_act &a : h.take()) {
        if (a.kind == touch_act::pointer)
            out << "p" << a.x << "," << a.y << " ";
        else if (a.kind == touch_act::button)
            out << (a.down ? "B " : "b ");
        else
            out << (a.down ? "S " : "s ");
    }
    return out.str();
}

struct step {
    char what;   // d(own), m(ove), u(p), t(ick, a new pass)
    int id, x, y;
    double ms;
};

struct gesture {
    const char *name;
    std::vector<step> steps;
    const char *want;
};

std::string play(const std::vector<step> &steps)
{
    TouchHand h;
    std::string all;
    for (const step &s : steps) {
        if (s.what == 't') {
            h.tick(s.ms);
            all += "| ";
        } else {
            auto p = s.what == 'd'   ? TouchHand::finger_down
                     : s.what == 'm' ? TouchHand::finger_move
                                     : TouchHand::finger_up;
            h.finger(s.id, p, s.x, s.y, s.ms);
        }
        all += told(h);
    }
    return all;
}

TEST(Touch, GesturesReachTheGameAsAHand)
{
    vorn::view_mapx = 10;
    vorn::view_mapy = 20;
    int mx = session::minimap_pointer(10 - 2, true), my = session::minimap_pointer(20, false);
    std::string pan = "p" + std::to_string(mx) + "," + std::to_string(my) + " | b ";
    const gesture cases[] = {
        // A tap clicks where the finger came down, hot spot and all.
        {"tap", {{'d', 1, 100, 50, 0}, {'t', 0, 0, 0, 16}, {'u', 1, 101, 51, 40}}, "| p96,46 B b "},
        // A drag presses where it began; the pointer follows from the next pass.
        {"drag",
         {{'d', 1, 100, 50, 0},
          {'m', 1, 110, 50, 10},
          {'m', 1, 130, 60, 12},
          {'t', 0, 0, 0, 16},
          {'m', 1, 140, 70, 20},
          {'u', 1, 140, 70, 30}},
         "p96,46 B | p126,56 p136,66 b "},
        // A long press holds Left Shift with the button, until the finger
        // comes up and the game has seen it.
        {"long press",
         {{'d', 1, 100, 50, 0}, {'t', 0, 0, 0, 600}, {'u', 1, 100, 50, 700}, {'t', 0, 0, 0, 716}},
         "| S p96,46 B b | s "},
        // A second finger's tap while the first rests: a click with Shift.
        {"second finger",
         {{'d', 1, 100, 50, 0},
          {'d', 2, 200, 80, 50},
          {'u', 2, 200, 80, 90},
          {'t', 0, 0, 0, 100},
          {'u', 1, 100, 50, 200}},
         "S p196,76 B b | s "},
        // Two fingers dragged two squares right: the view two squares left,
        // by a press held on the mini-map.
        {"two-finger pan",
         {{'d', 1, 100, 50, 0},
          {'d', 2, 200, 50, 5},
          {'m', 1, 140, 50, 10},
          {'m', 2, 240, 50, 10},
          {'t', 0, 0, 0, 16},
          {'u', 1, 140, 50, 20},
          {'u', 2, 240, 50, 20}},
         nullptr},
        // A finger at the picture's edge leaves the pointer a pixel inside.
        {"edge", {{'d', 1, 0, 239, 0}, {'u', 1, 0, 239, 10}}, "p1,235 B b "},
    };
    for (const gesture &g : cases) {
        std::string got = play(g.steps);
        if (g.want)
            EXPECT_EQ(got, g.want) << g.name;
        else
            EXPECT_NE(got.find(pan), std::string::npos) << g.name << ": " << got << " (wanted " << pan << ")";
    }
}

TEST(Touch, LostInputLetsGoOfWhatTheFingersHeld)
{
    TouchHand h;
    h.finger(1, TouchHand::finger_down, 100, 50, 0);
    h.tick(600);
    EXPECT_EQ(told(h), "S p96,46 B ");
    h.lost();
    EXPECT_EQ(told(h), "b s ");
    // The finger's later release is not one the hand knows.
    h.finger(1, TouchHand::finger_up, 100, 50, 700);
    EXPECT_EQ(told(h), "");
}

// A finger the window places as a fraction of its size, on the game pixel
// under it, with the picture letterboxed in a wider window.
TEST(Touch, WindowFingersLandOnTheGamePixelUnderThem)
{
    struct where {
        const char *name;
        int w, h;
        double fx, fy;
        int gx, gy;
    } cases[] = {
        {"middle", 960, 720, 0.5, 0.5, 160, 120},
        {"top left", 960, 720, 0, 0, 0, 0},
        {"bottom right, on the window's last pixel", 960, 720, 1, 1, 319, 239},
        {"middle of a letterboxed picture", 1000, 720, 0.5, 0.5, 160, 120},
        {"on the bar left of the picture", 1000, 720, 0.01, 0.5, 0, 120},
        {"the picture's first column past the bar", 1000, 720, 20.5 / 1000, 0.5, 0, 120},
        {"the picture's second column", 1000, 720, 23.5 / 1000, 0.5, 1, 120},
    };
    for (const where &c : cases) {
        int gx = -1, gy = -1;
        session::finger_to_game(session::fit_picture(c.w, c.h), c.w, c.h, c.fx, c.fy, &gx, &gy);
        EXPECT_EQ(gx, c.gx) << c.name;
        EXPECT_EQ(gy, c.gy) << c.name;
    }
}

// What the fingers did reaches the game through the host's feed only in a
// pass, and its pointer only while the game is fed; the session hears the
// pointer and the button either way.
TEST(Touch, FingersReachTheGameThroughTheFeed)
{
    struct way {
        const char *name;
        bool game, fed;
        bool pointer_moves, reaches_game;
    } cases[] = {
        {"a pass", true, true, true, true},
        {"a pass of a replay watched", true, false, false, true},
        {"a frame of the session's", false, true, false, false},
    };
    for (const way &c : cases) {
        session::InputFeed feed;
        feed.release_all();
        MouseX = MouseY = 0;
        TouchHand h;
        h.finger(1, TouchHand::finger_down, 100, 50, 0);
        h.tick(600);   // a long press: Left Shift and the button held
        int px = 5, py = 6;
        std::vector<session::ui_event> out;
        session::fingers_into(h, feed, c.game, c.fed, px, py, out);
        EXPECT_EQ(px, 96) << c.name;
        EXPECT_EQ(py, 46) << c.name;
        EXPECT_EQ(MouseX == 96 && MouseY == 46, c.pointer_moves) << c.name;
        EXPECT_EQ(feed.is_down(session::USAGE_SHIFT_LEFT), c.reaches_game) << c.name;
        EXPECT_EQ((MouseButtonStatus & 1) != 0, c.reaches_game) << c.name;
        ASSERT_EQ(out.size(), 2u) << c.name;
        EXPECT_EQ(out[0].kind, session::ui_event::pointer) << c.name;
        EXPECT_EQ(out[1].kind, session::ui_event::button_down) << c.name;
        EXPECT_EQ(out[1].x, 96) << c.name;
        EXPECT_EQ(out[1].button, 1) << c.name;
        feed.release_all();
    }
}

}
