// The keyboard trap on the keyboard interrupt, in front of the system's own
// handler that types characters into the console: which scan codes the trap
// keeps, what state its bytes show, and what still reaches the console.
#include "game/vorn.h"
#include "kit/console.h"
#include "kit/dos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string typed()
{
    std::string s;
    while (kbhit())
        s += static_cast<char>(getch());
    return s;
}

void send(const std::vector<int> &codes)
{
    for (int c : codes)
        dos::keyboard_interrupt(static_cast<unsigned char>(c));
}

class KeyboardTrap : public ::testing::Test {
protected:
    void SetUp() override
    {
        dos::reset_keyboard();
        kit::console_reset();
    }
    void TearDown() override
    {
        vorn::apReleaseKeys();
        dos::reset_keyboard();
        kit::console_reset();
    }
};

struct key_case {
    const char *what;
    std::vector<int> codes;
    std::vector<int> held;   // up, down, left, right, left shift
    std::string typed;
};

// The game's five keys: the arrows and Left Shift.
TEST_F(KeyboardTrap, KeepsTheGamesKeysAndPassesTheRestOn)
{
    const key_case cases[] = {
        {"left arrow held through the repeats", {0x4B, 0x4B, 0x4B}, {0, 0, 1, 0, 0}, ""},
        {"left arrow released", {0x4B, 0x4B, 0xCB}, {0, 0, 0, 0, 0}, ""},
        {"three arrows at once", {0x48, 0x50, 0x4D}, {1, 1, 0, 1, 0}, ""},
        {"one of three released", {0x48, 0x50, 0x4D, 0xD0}, {1, 0, 0, 1, 0}, ""},
        {"left shift held through the repeats", {0x2A, 0x2A}, {0, 0, 0, 0, 1}, ""},
        {"left shift released", {0x2A, 0xAA}, {0, 0, 0, 0, 0}, ""},
        // The system never sees Left Shift, so it types the small letter.
        {"left shift kept from the system", {0x2A, 0x1E, 0x9E}, {0, 0, 0, 0, 1}, "a"},
        {"A typed, keys left alone", {0x1E, 0x9E}, {0, 0, 0, 0, 0}, "a"},
        {"letters, digits, Esc and Enter typed", {0x32, 0x17, 0x02, 0x0B, 0x01, 0x1C}, {0, 0, 0, 0, 0}, "mi10\x1b\r"},
        // Right Shift is not the game's: it reaches the system and shifts.
        {"right shift passed on", {0x36, 0x1E, 0x9E, 0xB6, 0x1E}, {0, 0, 0, 0, 0}, "Aa"},
        // The enhanced keyboard's arrows send a prefix first; the code after
        // it is an arrow like any other.
        {"prefixed arrow held", {0xE0, 0x4D}, {0, 0, 0, 1, 0}, ""},
        {"prefixed arrow released", {0xE0, 0x4D, 0xE0, 0xCD}, {0, 0, 0, 0, 0}, ""},
        {"keypad enter typed", {0xE0, 0x1C, 0xE0, 0x9C}, {0, 0, 0, 0, 0}, "\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        vorn::apTrapKeys(5, vorn::keyarray, vorn::keys);
        send(c.codes);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(vorn::keys[i], c.held[i]) << "key " << i;
        EXPECT_EQ(typed(), c.typed);
        TearDown();
        SetUp();
    }
}

TEST_F(KeyboardTrap, InstallingCountsEveryKeyAsUp)
{
    char list[2][2] = {{0x1E, char(0x9E)}, {0x39, char(0xB9)}};
    char state[2] = {1, 1};
    vorn::apTrapKeys(2, list, state);
    EXPECT_EQ(state[0], 0);
    EXPECT_EQ(state[1], 0);
}

// Any list of keys: here A and the space bar, and a code listed twice.
TEST_F(KeyboardTrap, TrapsAnyListOfKeys)
{
    char list[3][2] = {{0x1E, char(0x9E)}, {0x39, char(0xB9)}, {0x1E, char(0x9E)}};
    char state[3];
    vorn::apTrapKeys(3, list, state);
    send({0x1E, 0x39, 0x30, 0xB0, 0xB9});
    EXPECT_EQ(state[0], 1);
    EXPECT_EQ(state[1], 0);
    EXPECT_EQ(state[2], 0) << "the first pair that matches takes the code";
    EXPECT_EQ(typed(), "b");
    // The arrows are not in this list: they go to the system, which has no
    // character for them.
    send({0x4B});
    EXPECT_EQ(typed(), "");
}

TEST_F(KeyboardTrap, ReleasingGivesTheKeyboardBack)
{
    dos::interrupt_handler system = dos::getvect(9);
    vorn::apTrapKeys(5, vorn::keyarray, vorn::keys);
    EXPECT_NE(dos::getvect(9), system);
    send({0x4B});
    vorn::apReleaseKeys();
    EXPECT_EQ(dos::getvect(9), system);
    // The state bytes keep their last values; the codes now go to the
    // system, Left Shift included.
    send({0xCB, 0x2A, 0x1E});
    EXPECT_EQ(vorn::keys[2], 1);
    EXPECT_EQ(vorn::keys[4], 0);
    EXPECT_EQ(typed(), "A");
}

TEST_F(KeyboardTrap, ReleasingWithoutTrappingChangesNothing)
{
    static int calls = 0;
    auto other = []() { calls++; };
    dos::setvect(9, other);
    vorn::keys[0] = 1;
    vorn::apReleaseKeys();
    EXPECT_EQ(dos::getvect(9), static_cast<dos::interrupt_handler>(other));
    send({0x48});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(vorn::keys[0], 1);
    vorn::keys[0] = 0;
}

TEST_F(KeyboardTrap, ReleasingTwiceLeavesTheSystemHandler)
{
    dos::interrupt_handler system = dos::getvect(9);
    vorn::apTrapKeys(5, vorn::keyarray, vorn::keys);
    vorn::apReleaseKeys();
    vorn::apReleaseKeys();
    EXPECT_EQ(dos::getvect(9), system);
}

}
