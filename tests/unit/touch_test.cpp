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

}
