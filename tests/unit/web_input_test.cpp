// The browser host's arithmetic, without a browser: the page's key names,
// the pointer over the canvas (free and captured), the buttons and keys as
// the game's trap and console see them, and the ticks of the page's clock.
#include "game/vorn.h"
#include "hosts/browser/web_input.h"
#include "session/replay/viewer.h"
#include "kit/console.h"
#include "kit/dos.h"
#include "kit/xkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using web::CanvasBox;

TEST(PageKeys, TheViewersKeysAreTheWindows)
{
    using session::viewer_key;
    struct {
        const char *code, *key;
        bool repeat;
        viewer_key what;
    } cases[] = {
        {"Space", " ", false, viewer_key::pause},
        {"Space", " ", true, viewer_key::none},
        {"Equal", "+", false, viewer_key::faster},
        {"Equal", "=", true, viewer_key::faster},
        {"NumpadAdd", "+", false, viewer_key::faster},
        {"BracketRight", "+", false, viewer_key::faster},   // + where a layout has it
        {"Minus", "-", false, viewer_key::slower},
        {"NumpadSubtract", "-", false, viewer_key::slower},
        {"Period", ".", false, viewer_key::step},
        {"NumpadDecimal", ",", false, viewer_key::step},
        {"Home", "Home", false, viewer_key::restart},
        {"Numpad7", "Home", false, viewer_key::restart},   // the keypad without Num Lock
        {"Home", "Home", true, viewer_key::none},
        {"End", "End", false, viewer_key::to_end},
        {"ArrowLeft", "ArrowLeft", false, viewer_key::back},
        {"ArrowLeft", "ArrowLeft", true, viewer_key::back},   // held, it goes on
        {"Numpad6", "ArrowRight", false, viewer_key::forward},
        {"Escape", "Escape", false, viewer_key::leave},
        {"ShiftLeft", "Shift", false, viewer_key::none},
        {"AltLeft", "Alt", false, viewer_key::none},
        {"KeyS", "s", false, viewer_key::statistics},
        {"KeyS", "S", false, viewer_key::statistics},
        {"KeyS", "s", true, viewer_key::none},
        {"KeyO", "s", false, viewer_key::statistics},   // where a layout has S
        {"F8", "F8", false, viewer_key::none},
        {"KeyX", "x", false, viewer_key::other},
        {"KeyX", "x", true, viewer_key::none},
        {"Numpad7", "7", false, viewer_key::other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(session::viewer_key_for(web::page_key(c.code, c.key, c.repeat)), c.what)
            << c.code << " " << c.key << " " << c.repeat;
}

TEST(PageKeys, NamesGiveTheirUsbUsages)
{
    struct {
        const char *code;
        int usage;
    } cases[] = {
        {"KeyA", 0x04},
        {"KeyM", 0x10},
        {"KeyZ", 0x1D},
        {"Digit1", 0x1E},
        {"Digit9", 0x26},
        {"Digit0", 0x27},
        {"Enter", 0x28},
        {"Escape", 0x29},
        {"Backspace", 0x2A},
        {"Tab", 0x2B},
        {"Space", 0x2C},
        {"Backslash", 0x31},
        {"Semicolon", 0x33},
        {"Slash", 0x38},
        {"CapsLock", 0x39},
        {"F1", 0x3A},
        {"F10", 0x43},
        {"F12", 0x45},
        {"Pause", 0x48},
        {"Insert", 0x49},
        {"Delete", 0x4C},
        {"ArrowRight", 0x4F},
        {"ArrowLeft", 0x50},
        {"ArrowDown", 0x51},
        {"ArrowUp", 0x52},
        {"NumpadEnter", 0x58},
        {"Numpad1", 0x59},
        {"Numpad8", 0x60},
        {"Numpad9", 0x61},
        {"Numpad0", 0x62},
        {"NumpadDecimal", 0x63},
        {"IntlBackslash", 0x64},
        {"ControlLeft", 0xE0},
        {"ShiftLeft", 0xE1},
        {"AltLeft", 0xE2},
        {"MetaLeft", 0xE3},
        {"OSLeft", 0xE3},
        {"ControlRight", 0xE4},
        {"ShiftRight", 0xE5},
        // Not keys of the PC keyboard, or not names at all.
        {"F13", 0},
        {"F0", 0},
        {"F01", 0},
        {"F", 0},
        {"Key", 0},
        {"Keya", 0},
        {"KeyAB", 0},
        {"Digit", 0},
        {"Digit10", 0},
        {"Numpad", 0},
        {"Unidentified", 0},
        {"", 0},
        {"arrowleft", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::usage_for_code(c.code), c.usage) << '"' << c.code << '"';
    EXPECT_EQ(web::usage_for_code(nullptr), 0);
}

TEST(PageKeys, OnlySingleLettersCountAsTheLayoutsLetter)
{
    struct {
        const char *key;
        int letter;
    } cases[] = {
        {"a", 'a'},   {"m", 'm'},    {"z", 'z'}, {"A", 'a'},
        {"Q", 'q'},   {"1", 0},      {";", 0},   {"\xc3\xa9", 0},   // é: not one of the game's letters
        {"Shift", 0}, {"Escape", 0}, {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::layout_letter(c.key), c.letter) << '"' << c.key << '"';
    EXPECT_EQ(web::layout_letter(nullptr), 0);
}

// Without the lock the game's pointer is on the canvas pixel under the
// page's; beside the canvas it keeps to the nearest edge pixel.
TEST(PagePointer, FreePointerIsOnTheCanvasPixelUnderIt)
{
    const CanvasBox x3{100, 50, 960, 720};   // three screen pixels a game pixel
    const CanvasBox odd{10, 20, 256, 192};   // shrunk by a screen of 1.25 pixels a CSS pixel
    struct {
        const char *what;
        CanvasBox box;
        double x, y;
        int gx, gy;
    } cases[] = {
        {"top-left corner", x3, 100, 50, 0, 0},
        {"still pixel 0", x3, 102.9, 52.9, 0, 0},
        {"pixel 1", x3, 103, 53, 1, 1},
        {"middle", x3, 100 + 480, 50 + 360, 160, 120},
        {"bottom-right corner", x3, 100 + 959.9, 50 + 719.9, 319, 239},
        {"just beyond the right and bottom edges", x3, 100 + 960, 50 + 720, 319, 239},
        {"left of and above the canvas", x3, 20, 3, 0, 0},
        {"far beyond", x3, 5000, -5000, 319, 0},
        {"a canvas of uneven size", odd, 10 + 255.9, 20 + 96, 319, 120},
        {"its first pixel", odd, 10.7, 20.7, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        web::PagePointer p;
        p.move_to(c.box, c.x, c.y);
        EXPECT_EQ(p.x(), c.gx);
        EXPECT_EQ(p.y(), c.gy);
    }
}

// With the lock the page reports movements; they move the pointer by the
// game pixels they cover on the canvas, fractions kept, never off the screen.
TEST(PagePointer, CapturedPointerMovesByTheCanvasPixelsCovered)
{
    const CanvasBox x3{0, 0, 960, 720};
    struct {
        const char *what;
        CanvasBox box;
        double moves[4][2];
        int gx, gy;
    } cases[] = {
        {"one game pixel is three screen pixels", x3, {{3, 6}}, 161, 122},
        {"fractions add up", x3, {{1, -1}, {1, -1}, {1, -1}}, 161, 119},
        // The pointer starts in the middle of its pixel.
        {"less than half a pixel either way", x3, {{1, -1}}, 160, 120},
        {"half a pixel and more", x3, {{2, -2}}, 161, 119},
        {"to the left edge and no further", x3, {{-480, 0}, {-3, 0}}, 0, 120},
        {"back from the edge at once", x3, {{-1000, 0}, {3, 0}}, 1, 120},
        {"to the bottom-right corner", x3, {{5000, 5000}}, 319, 239},
        {"to the top edge", x3, {{0, -360}}, 160, 0},
        {"at scale 1", {0, 0, 320, 240}, {{10, -10}}, 170, 110},
        {"a canvas not shown yet", {0, 0, 0, 0}, {{10, 10}}, 160, 120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        web::PagePointer p;
        p.place(160, 120);
        for (const auto &m : c.moves)
            p.move_by(c.box, m[0], m[1]);
        EXPECT_EQ(p.x(), c.gx);
        EXPECT_EQ(p.y(), c.gy);
    }
}

TEST(PagePointer, PlacedWhereTheGamePutsIt)
{
    web::PagePointer p;
    p.place(160, 120);
    EXPECT_EQ(p.x(), 160);
    EXPECT_EQ(p.y(), 120);
    p.place(400, -3);
    EXPECT_EQ(p.x(), 319);
    EXPECT_EQ(p.y(), 0);
}

}
