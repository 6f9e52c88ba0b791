// The window host's arithmetic, without a window: the PC scan codes of the
// keys, where the picture goes in the window, which game pixel the pointer
// is on, and which retrace tick a page flip waits for.
#include "console.h"
#include "dos.h"
#include "sdl_host.h"
#include "vorn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// USB keyboard usages, as the window system numbers its scancodes.
enum usage : int {
    U_A = 0x04,
    U_I = 0x0C,
    U_M = 0x10,
    U_Q = 0x14,
    U_1 = 0x1E,
    U_0 = 0x27,
    U_ENTER = 0x28,
    U_ESC = 0x29,
    U_BACKSPACE = 0x2A,
    U_SPACE = 0x2C,
    U_SEMICOLON = 0x33,
    U_F1 = 0x3A,
    U_F12 = 0x45,
    U_PAUSE = 0x48,
    U_INSERT = 0x49,
    U_DELETE = 0x4C,
    U_RIGHT = 0x4F,
    U_LEFT = 0x50,
    U_DOWN = 0x51,
    U_UP = 0x52,
    U_KP_ENTER = 0x58,
    U_KP_2 = 0x5A,
    U_KP_4 = 0x5C,
    U_KP_6 = 0x5E,
    U_KP_8 = 0x60,
    U_LSHIFT = 0xE1,
    U_RCTRL = 0xE4,
    U_RSHIFT = 0xE5,
};
// A key that means no character: the window system's keycode for it.
int named_key(int u) { return u | (1 << 30); }

std::vector<int> bytes(int u, int keycode, bool down)
{
    unsigned char out[2];
    int n = display::set1_bytes(display::set1_key(u, keycode), down, out);
    return std::vector<int>(out, out + n);
}

TEST(HostKeys, SendTheirPcScanCodes)
{
    struct {
        const char *what;
        int usage, keycode;
        std::vector<int> down, up;
    } cases[] = {
        {"A", U_A, 'a', {0x1E}, {0x9E}},
        {"M", U_M, 'm', {0x32}, {0xB2}},
        {"I", U_I, 'i', {0x17}, {0x97}},
        {"1", U_1, '1', {0x02}, {0x82}},
        {"0", U_0, '0', {0x0B}, {0x8B}},
        {"Esc", U_ESC, 27, {0x01}, {0x81}},
        {"Enter", U_ENTER, 13, {0x1C}, {0x9C}},
        {"Backspace", U_BACKSPACE, 8, {0x0E}, {0x8E}},
        {"Space", U_SPACE, ' ', {0x39}, {0xB9}},
        {"F1", U_F1, named_key(U_F1), {0x3B}, {0xBB}},
        {"F12", U_F12, named_key(U_F12), {0x58}, {0xD8}},
        // The arrows of both blocks give the same codes, without a prefix.
        {"Up", U_UP, named_key(U_UP), {0x48}, {0xC8}},
        {"Down", U_DOWN, named_key(U_DOWN), {0x50}, {0xD0}},
        {"Left", U_LEFT, named_key(U_LEFT), {0x4B}, {0xCB}},
        {"Right", U_RIGHT, named_key(U_RIGHT), {0x4D}, {0xCD}},
        {"keypad 8", U_KP_8, named_key(U_KP_8), {0x48}, {0xC8}},
        {"keypad 2", U_KP_2, named_key(U_KP_2), {0x50}, {0xD0}},
        {"keypad 4", U_KP_4, named_key(U_KP_4), {0x4B}, {0xCB}},
        {"keypad 6", U_KP_6, named_key(U_KP_6), {0x4D}, {0xCD}},
        {"Left Shift", U_LSHIFT, named_key(U_LSHIFT), {0x2A}, {0xAA}},
        {"Right Shift", U_RSHIFT, named_key(U_RSHIFT), {0x36}, {0xB6}},
        // The enhanced keyboard's extra keys come after the prefix.
        {"keypad Enter", U_KP_ENTER, named_key(U_KP_ENTER), {0xE0, 0x1C}, {0xE0, 0x9C}},
        {"Right Ctrl", U_RCTRL, named_key(U_RCTRL), {0xE0, 0x1D}, {0xE0, 0x9D}},
        {"Insert", U_INSERT, named_key(U_INSERT), {0xE0, 0x52}, {0xE0, 0xD2}},
        {"Delete", U_DELETE, named_key(U_DELETE), {0xE0, 0x53}, {0xE0, 0xD3}},
        // Letters follow the player's layout: the key that types a on a
        // French keyboard sits where Q is, m where the semicolon is.
        {"a in another layout", U_Q, 'a', {0x1E}, {0x9E}},
        {"m in another layout", U_SEMICOLON, 'm', {0x32}, {0xB2}},
        {"semicolon", U_SEMICOLON, ';', {0x27}, {0xA7}},
        // Keys the PC keyboard had no single code for send nothing.
        {"Pause", U_PAUSE, named_key(U_PAUSE), {}, {}},
        {"no key", 0, 0, {}, {}},
        {"beyond the keyboard page", 0x200, 0, {}, {}},
        {"negative", -1, 0, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bytes(c.usage, c.keycode, true), c.down);
        EXPECT_EQ(bytes(c.usage, c.keycode, false), c.up);
    }
}

// The host's codes through the game's trap and the system's handler.
TEST(HostKeys, ArrowsScrollAndLettersStillType)
{
    dos::reset_keyboard();
    display::console_reset();
    vorn::apTrapKeys(5, vorn::keyarray, vorn::keys);
    auto key = [](int u, int keycode, bool down) {
        for (int b : bytes(u, keycode, down))
            dos::keyboard_interrupt(static_cast<unsigned char>(b));
    };
    key(U_RIGHT, named_key(U_RIGHT), true);
    key(U_RIGHT, named_key(U_RIGHT), true);   // the repeat
    EXPECT_EQ(vorn::keys[3], 1);
    key(U_LSHIFT, named_key(U_LSHIFT), true);
    EXPECT_EQ(vorn::keys[4], 1);
    key(U_RIGHT, named_key(U_RIGHT), false);
    key(U_LSHIFT, named_key(U_LSHIFT), false);
    EXPECT_EQ(vorn::keys[3], 0);
    EXPECT_EQ(vorn::keys[4], 0);
    // After an arrow and an extended key, letters and Esc type as ever.
    key(U_KP_ENTER, named_key(U_KP_ENTER), true);
    key(U_KP_ENTER, named_key(U_KP_ENTER), false);
    key(U_UP, named_key(U_UP), true);
    key(U_UP, named_key(U_UP), false);
    key(U_M, 'm', true);
    key(U_M, 'm', false);
    key(U_ESC, 27, true);
    std::string typed;
    while (kbhit())
        typed += static_cast<char>(getch());
    EXPECT_EQ(typed, "\rm\x1b");
    vorn::apReleaseKeys();
    dos::reset_keyboard();
    display::console_reset();
}

TEST(HostPicture, LargestWholeScaleCentred)
{
    struct {
        int w, h;
        display::Letterbox box;
    } cases[] = {
        {960, 720, {3, 0, 0, 960, 720}},       {320, 240, {1, 0, 0, 320, 240}},
        {1000, 720, {3, 20, 0, 960, 720}},       // bars left and right
        {960, 800, {3, 0, 40, 960, 720}},        // bars above and below
        {1279, 1023, {3, 159, 151, 960, 720}},   // not yet 4
        {1280, 1024, {4, 0, 32, 1280, 960}},   {1920, 1080, {4, 320, 60, 1280, 960}},
        {3840, 2160, {9, 480, 0, 2880, 2160}}, {300, 200, {1, -10, -20, 320, 240}},   // too small: cut, never below 1
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        display::Letterbox b = display::fit_picture(c.w, c.h);
        EXPECT_EQ(b.scale, c.box.scale);
        EXPECT_EQ(b.x, c.box.x);
        EXPECT_EQ(b.y, c.box.y);
        EXPECT_EQ(b.w, c.box.w);
        EXPECT_EQ(b.h, c.box.h);
    }
}

TEST(HostPicture, StartsAt960x720WhereTheDesktopHasRoom)
{
    struct {
        int w, h, scale;
    } cases[] = {
        {1280, 1024, 3}, {1920, 1080, 3}, {960, 720, 3}, {959, 720, 2},
        {800, 600, 2},   {640, 480, 2},   {639, 480, 1}, {200, 100, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(display::start_scale(c.w, c.h), c.scale) << c.w << " x " << c.h;
}

// The edges that scroll the view: the window's outermost pixels must give
// the outermost game pixels, also on the bars and beyond the window.
TEST(HostPointer, WindowPointsToGamePixels)
{
    struct {
        const char *what;
        int ww, wh, x, y, gx, gy;
    } cases[] = {
        {"top-left window pixel", 960, 720, 0, 0, 0, 0},
        {"still game pixel 0", 960, 720, 2, 2, 0, 0},
        {"game pixel 1", 960, 720, 3, 3, 1, 1},
        {"middle", 960, 720, 480, 360, 160, 120},
        {"bottom-right window pixel", 960, 720, 959, 719, 319, 239},
        {"left bar", 1000, 720, 0, 100, 0, 33},
        {"first picture column", 1000, 720, 20, 100, 0, 33},
        {"last picture column", 1000, 720, 979, 100, 319, 33},
        {"right bar", 1000, 720, 999, 100, 319, 33},
        {"bar above", 960, 800, 10, 0, 3, 0},
        {"bar below", 960, 800, 10, 799, 3, 239},
        {"outside the window", 960, 720, -7, 5000, 0, 239},
        {"scale 1", 320, 240, 319, 0, 319, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int gx = -1, gy = -1;
        display::window_to_game(display::fit_picture(c.ww, c.wh), c.x, c.y, &gx, &gy);
        EXPECT_EQ(gx, c.gx);
        EXPECT_EQ(gy, c.gy);
    }
}

TEST(HostRetrace, TicksSixtyTimesASecond)
{
    EXPECT_EQ(display::tick_ns(0), 0);
    EXPECT_EQ(display::tick_ns(3), 50000000);
    EXPECT_EQ(display::tick_ns(60), 1000000000);
    EXPECT_EQ(display::tick_ns(600), 10000000000LL);
}

// A flip waits for the first tick still to come; a late pass skips the
// ticks it missed rather than letting the next passes hurry after them.
TEST(HostRetrace, WaitsForTheNextTickToCome)
{
    const long long ms = 1000000;
    struct {
        const char *what;
        long long elapsed, last, next;
    } cases[] = {
        {"first flip after the start", 0, 0, 1},
        {"in time for the next tick", 20 * ms, 1, 2},
        {"just before a tick", display::tick_ns(2) - 1, 1, 2},
        {"on a tick: the one after", display::tick_ns(2) + 1, 1, 3},
        {"one tick late", 40 * ms, 1, 3},
        {"a second late", 1000 * ms + 1, 1, 61},
        {"a clock that seems to stand still", display::tick_ns(5) - 10, 5, 6},
    };
    for (const auto &c : cases)
        EXPECT_EQ(display::next_tick(c.elapsed, c.last), c.next) << c.what;
}

}
