// The player's hand as the window and the page feed it, without either: the
// PC scan codes of the keys, where the picture goes on the host's surface,
// which game pixel the pointer is on, the buttons and keys as the game sees
// them pass by pass, and which retrace tick a page flip waits for.
#include "game/vorn.h"
#include "hosts/browser/web_input.h"
#include "kit/console.h"
#include "kit/dos.h"
#include "kit/retrace.h"
#include "session/input/input.h"
#include "session/input/ui.h"
#include "session/run/hold.h"

#include <gtest/gtest.h>

#include <optional>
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
    int n = kit::set1_bytes(kit::set1_key(u, keycode), down, out);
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
    kit::console_reset();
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
    kit::console_reset();
}

TEST(HostPicture, LargestWholeScaleCentred)
{
    struct {
        int w, h;
        session::Letterbox box;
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
        session::Letterbox b = session::fit_picture(c.w, c.h);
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
        EXPECT_EQ(session::start_scale(c.w, c.h), c.scale) << c.w << " x " << c.h;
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
        session::surface_to_game(session::fit_picture(c.ww, c.wh), c.x, c.y, &gx, &gy);
        EXPECT_EQ(gx, c.gx);
        EXPECT_EQ(gy, c.gy);
    }
}

TEST(HostRetrace, TicksSixtyTimesASecond)
{
    EXPECT_EQ(kit::tick_ns(0), 0);
    EXPECT_EQ(kit::tick_ns(3), 50000000);
    EXPECT_EQ(kit::tick_ns(60), 1000000000);
    EXPECT_EQ(kit::tick_ns(600), 10000000000LL);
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
        {"just before a tick", kit::tick_ns(2) - 1, 1, 2},
        {"on a tick: the one after", kit::tick_ns(2) + 1, 1, 3},
        {"one tick late", 40 * ms, 1, 3},
        {"a second late", 1000 * ms + 1, 1, 61},
        {"a clock that seems to stand still", kit::tick_ns(5) - 10, 5, 6},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kit::next_tick(c.elapsed, c.last), c.next) << c.what;
}

// A battle at another pace: the flips keep time at that rate, and a change
// of rate starts from the last tick, neither skipping ahead nor going back.
TEST(HostRetrace, KeepsThePaceItIsGiven)
{
    const long long ms = 1000000, start = 5000 * ms;
    struct {
        int rate;
        long long second;   // the second flip's tick after the first
    } cases[] = {{30, 33333333}, {60, 16666666}, {90, 11111111}, {120, 8333333}};
    for (auto c : cases) {
        kit::Retrace r;
        EXPECT_EQ(r.flip(start, c.rate), start);
        EXPECT_EQ(r.flip(start + ms, c.rate), start + c.second) << c.rate;
        // A flip just in time for each tick keeps the rate for a second.
        long long at = start + c.second;
        for (int k = 2; k <= c.rate; k++)
            at = r.flip(at + ms, c.rate);
        EXPECT_EQ(at, start + 1000 * ms) << c.rate;
    }
    // Double speed for ten ticks, then half speed: each tick after the
    // last one of the other rate.
    kit::Retrace r;
    r.flip(0, 60);
    long long at = 0;
    for (int k = 0; k < 10; k++)
        at = r.flip(at + ms, 120);
    EXPECT_EQ(at, kit::tick_ns(10, 120));
    EXPECT_EQ(r.flip(at + ms, 30), at + kit::tick_ns(1, 30));
}

class InputFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dos::reset_keyboard();
        kit::console_reset();
        vorn::apTrapKeys(5, vorn::keyarray, vorn::keys);
        MouseButtonStatus = 0;
    }
    void TearDown() override
    {
        vorn::apReleaseKeys();
        dos::reset_keyboard();
        kit::console_reset();
        MouseButtonStatus = 0;
    }
    static std::string typed()
    {
        std::string s;
        while (kbhit())
            s += static_cast<char>(getch());
        return s;
    }
    static int key(const char *code) { return web::usage_for_code(code); }
    // The page numbers its buttons 0 (main), 1 (middle), 2 (secondary).
    void page_button(int b, bool down) { input.button(web::game_button(b), down); }
    session::InputFeed input;
};

// A quick click comes within one pass's events; it counts as held for that
// pass and comes up at the next, so the game's look at the buttons sees it.
TEST_F(InputFeedTest, ButtonsAsTheGameSeesThemPassByPass)
{
    struct step {
        int button;   // -1: a new pass begins
        bool down;
        int status;   // MouseButtonStatus after the step
    };
    struct {
        const char *what;
        std::vector<step> steps;
    } cases[] = {
        {"a click within one pass", {{-1, false, 0}, {0, true, 1}, {0, false, 1}, {-1, false, 0}}},
        {"held over passes", {{0, true, 1}, {-1, false, 1}, {-1, false, 1}, {0, false, 0}}},
        {"the right button is bit 1", {{2, true, 2}, {-1, false, 2}, {2, false, 0}}},
        {"both", {{0, true, 1}, {2, true, 3}, {-1, false, 3}, {0, false, 2}, {2, false, 0}}},
        {"a click, then pressed again within the pass",
         {{0, true, 1}, {0, false, 1}, {0, true, 1}, {-1, false, 1}, {-1, false, 1}}},
        {"the middle button is not the game's", {{1, true, 0}, {-1, false, 0}, {1, false, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MouseButtonStatus = 0;
        input = session::InputFeed();
        int i = 0;
        for (const auto &s : c.steps) {
            if (s.button < 0)
                input.begin_pass();
            else
                page_button(s.button, s.down);
            EXPECT_EQ(MouseButtonStatus, s.status) << "after step " << i;
            i++;
        }
    }
}

TEST_F(InputFeedTest, KeysReachTheTrapAndTheConsoleAsInTheWindow)
{
    input.key(key("ArrowLeft"), 0, true);
    input.key(key("ArrowLeft"), 0, true);   // the keyboard's repeat
    input.key(key("ShiftLeft"), 0, true);
    EXPECT_EQ(vorn::keys[2], 1);
    EXPECT_EQ(vorn::keys[4], 1);
    input.key(key("ArrowLeft"), 0, false);
    input.key(key("ShiftLeft"), 0, false);
    EXPECT_EQ(vorn::keys[2], 0);
    EXPECT_EQ(vorn::keys[4], 0);
    // Letters follow the layout: the key in Q's place types a on a French
    // keyboard. Keys of no PC key send nothing.
    input.key(key("KeyQ"), 'a', true);
    input.key(key("KeyQ"), 'a', false);
    input.key(key("KeyM"), 'm', true);
    input.key(key("KeyM"), 'm', false);
    input.key(0, 0, true);
    input.key(key("Escape"), 0, true);
    EXPECT_EQ(typed(), "am\x1b");
}

// Every scan code the keyboard sends, seen in front of the trap.
std::vector<int> sent;
void record_scan_code() { sent.push_back(dos::inp(0x60)); }

// A key comes up as the key it went down as, even if the layout changed
// while it was held.
TEST_F(InputFeedTest, HeldKeysComeUpAsTheyWentDown)
{
    vorn::apReleaseKeys();
    sent.clear();
    dos::setvect(9, record_scan_code);
    input.key(key("KeyQ"), 'a', true);    // A in the French layout
    input.key(key("KeyQ"), 'q', false);   // the layout switched meanwhile
    input.key(key("KeyQ"), 'q', true);
    input.key(key("KeyQ"), 'q', false);
    EXPECT_EQ(sent, (std::vector<int>{0x1E, 0x9E, 0x10, 0x90}));
    dos::reset_keyboard();
}

// Keys and buttons still down when the page loses the keyboard come up then.
TEST_F(InputFeedTest, LosingTheKeyboardLetsEverythingGo)
{
    input.key(key("ArrowUp"), 0, true);
    input.key(key("ArrowRight"), 0, true);
    input.key(key("ShiftLeft"), 0, true);
    page_button(0, true);
    page_button(2, true);
    input.release_all();
    EXPECT_EQ(vorn::keys[0], 0);
    EXPECT_EQ(vorn::keys[3], 0);
    EXPECT_EQ(vorn::keys[4], 0);
    EXPECT_EQ(MouseButtonStatus, 0);
    // Nothing stays behind as a late release: a new press holds.
    input.begin_pass();
    page_button(0, true);
    input.begin_pass();
    EXPECT_EQ(MouseButtonStatus, 1);
    // And a key let go is pressed afresh.
    input.key(key("ArrowUp"), 0, true);
    EXPECT_EQ(vorn::keys[0], 1);
}

// A host's clock (here the page's, in ms) as the retrace: ticks 1/60 s apart from the first flip,
// a flip waits for the next one still to come, and a late pass never
// catches up.
TEST(HostRetrace, WaitsForTheNextTickOfTheHostsClock)
{
    const double tick = 1000.0 / 60.0;
    const double t0 = 1234.5;   // the page's clock does not start at 0
    kit::Retrace clock;
    struct {
        const char *what;
        double now, tick;
    } flips[] = {
        {"the first frame waits for nothing", t0, t0},
        {"right after it: tick 1", t0 + 1, t0 + tick},
        {"woken at tick 1: tick 2", t0 + tick + 0.5, t0 + 2 * tick},
        {"a pass late by two ticks: the next tick to come", t0 + 4.5 * tick, t0 + 5 * tick},
        {"then on", t0 + 5 * tick + 0.1, t0 + 6 * tick},
        {"a clock read early: still the tick after the last", t0 + 5.9 * tick, t0 + 7 * tick},
        {"ten seconds on", t0 + 599.5 * tick, t0 + 600 * tick},
    };
    for (const auto &f : flips)
        EXPECT_NEAR(clock.flip(static_cast<long long>(f.now * 1e6)) / 1e6, f.tick, 1e-6) << f.what;
}

// ---- The front end's keys ----------------------------------------------------

TEST(FrontKeys, KeptDuringABattleAsTheFrontEndAsks)
{
    using session::ui_event;
    using session::ui_key;
    const session::front_keys off{}, on{true, false}, assist{true, true};
    struct {
        const char *what;
        ui_event key;
        bool group_key;
        bool off, on, assist;
    } cases[] = {
        {"P", ui_event::key_of(ui_key::character, 'p'), false, false, true, true},
        {"Pause", ui_event::key_of(ui_key::pause), false, false, true, true},
        {"help", ui_event::key_of(ui_key::help), false, false, true, true},
        {"a digit", ui_event::key_of(ui_key::character, '3'), false, false, false, true},
        {"0", ui_event::key_of(ui_key::character, '0'), false, false, false, false},
        {"the group key", ui_event::key_of(ui_key::none), true, false, false, true},
        {"a letter", ui_event::key_of(ui_key::character, 'm'), false, false, false, false},
        {"N, the next fifteen", ui_event::key_of(ui_key::character, 'n'), false, false, false, true},
        {"Esc", ui_event::key_of(ui_key::esc), false, false, false, false},
        {"Enter", ui_event::key_of(ui_key::enter), false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(off.keeps(c.key, c.group_key), c.off);
        EXPECT_EQ(on.keeps(c.key, c.group_key), c.on);
        EXPECT_EQ(assist.keeps(c.key, c.group_key), c.assist);
    }
}

// A device that hands over one frame's events at each wait.
class FramesDevice : public session::Device {
public:
    std::vector<std::vector<session::ui_event>> frames;
    int shown = 0;
    void flip(long) override {}
    void show(const std::uint32_t *) override { shown++; }
    std::vector<session::ui_event> take_ui_events() override
    {
        return next < frames.size() ? frames[next++] : std::vector<session::ui_event>{};
    }

private:
    size_t next = 0;
};

TEST(HoldPicture, UntilAKeyAClickOrTheCloseButton)
{
    using session::ui_event;
    using session::ui_key;
    ui_event repeat = ui_event::key_of(ui_key::character, 'x');
    repeat.repeat = true;
    const ui_event key = ui_event::key_of(ui_key::enter), click = ui_event::at(ui_event::button_down, 5, 6, 1),
                   close = ui_event::at(ui_event::close, 0, 0);
    const ui_event pointer = ui_event::at(ui_event::pointer, 1, 2), up = ui_event::at(ui_event::button_up, 5, 6, 1),
                   nothing = ui_event::key_of(ui_key::none);
    struct {
        const char *what;
        std::vector<std::vector<ui_event>> frames;
        int grace;
        ui_event::kind_t answer;
        int frames_shown;
    } cases[] = {
        {"a key", {{}, {pointer, key}}, 0, ui_event::key, 2},
        {"a click", {{up, click}}, 0, ui_event::button_down, 1},
        {"not a repeat, nor a key of no meaning", {{repeat, nothing}, {key}}, 0, ui_event::key, 2},
        {"nothing in the grace", {{key}, {click}, {key}}, 2, ui_event::key, 3},
        {"the close button, also in the grace", {{close}}, 5, ui_event::close, 1},
    };
    std::uint32_t picture[XKIT_SCREEN_W * XKIT_SCREEN_H] = {};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FramesDevice device;
        device.frames = c.frames;
        std::optional<ui_event> got = session::hold_picture(device, picture, c.grace);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->kind, c.answer);
        EXPECT_EQ(device.shown, c.frames_shown);
    }
    // Given up before a frame: nothing shown, nothing answered.
    FramesDevice device;
    EXPECT_FALSE(session::hold_picture(device, picture, 0, [] { return true; }));
    EXPECT_EQ(device.shown, 0);
}

}
