// The fatal exit, the diagnostic log and the allocation wrappers.
#include "game/vorn.h"
#include "kit/dos.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the test inside a fresh temporary directory, so that "debug.log" is
// the test's own.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(home_, sizeof home_), nullptr);
        dir_ = fixture::temp_dir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(home_), 0); }

    std::string log() const
    {
        fixture::bytes b = fixture::read_file(dir_ + "/debug.log");
        return std::string(b.begin(), b.end());
    }

    std::string dir_;

private:
    char home_[4096];
};

using Debug = InTempDir;
using DebugDeathTest = InTempDir;

TEST_F(Debug, AppendsOneLineAndReturnsTheFormattedLength)
{
    fixture::write_file(dir_ + "/debug.log", {'o', 'l', 'd', '\n'});
    EXPECT_EQ(vorn::debug("Filename = [%s]", "abcde"), 18);
    EXPECT_EQ(log(), "old\nFilename = [abcde]\n");
    EXPECT_EQ(vorn::debug("%d and %d", 4, 56), 8);
    EXPECT_EQ(log(), "old\nFilename = [abcde]\n4 and 56\n");
}

TEST_F(Debug, CreatesTheLogWhenMissing)
{
    EXPECT_EQ(vorn::debug("first"), 5);
    EXPECT_EQ(log(), "first\n");
    EXPECT_EQ(vorn::debug("%s", ""), 0);
    EXPECT_EQ(log(), "first\n\n");
}

TEST_F(Debug, TextLongerThanTheLineBufferIsCut)
{
    // The buffer holds 1024 bytes: 1022 characters, the newline and the
    // terminator. The sanitizer build catches any write past it.
    struct Case {
        size_t length;
        size_t kept;
    };
    const Case cases[] = {{1021, 1021}, {1022, 1022}, {1023, 1022}, {5000, 1022}};
    std::string expected;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        text[0] = 'a';
        EXPECT_EQ(vorn::debug("%s", text.c_str()), static_cast<int>(c.kept));
        expected += text.substr(0, c.kept) + "\n";
        EXPECT_EQ(log(), expected);
    }
}

TEST_F(DebugDeathTest, UnopenableLogIsFatal)
{
    ASSERT_EQ(mkdir((dir_ + "/debug.log").c_str(), 0755), 0);
    EXPECT_EXIT(
        {
            dup2(2, 1);
            vorn::debug("Filename = [%s]", "abcde");
        },
        ::testing::ExitedWithCode(255), "^File error in debug\\.\n$");
}

TEST(FatalDeathTest, MessagesExitWith255)
{
    EXPECT_EXIT(
        {
            dup2(2, 1);
            vorn::error("Error opening map file.");
        },
        ::testing::ExitedWithCode(255), "^Error opening map file\\.\n$");
    // A message that ends its own line gets a second line end.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            vorn::error("Malloc error while adding to queue.\n");
        },
        ::testing::ExitedWithCode(255), "^Malloc error while adding to queue\\.\n\n$");
    // The loaders' form prints the message unchanged.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            vorn::fatal_raw("Error opening a tile file.\n");
        },
        ::testing::ExitedWithCode(255), "^Error opening a tile file\\.\n$");
}

// Reports at exit whether the system's keyboard handler is on interrupt 9.
dos::interrupt_handler system_handler;
void report_keyboard()
{
    // Its absence fails the death test's match.
    (void)std::fputs(dos::getvect(9) == system_handler ? "[system keyboard]" : "[trapped keyboard]", stderr);
}

void trap_keys()
{
    static char keylist[5][2] = {
        {0x48, char(0xC8)}, {0x50, char(0xD0)}, {0x4B, char(0xCB)}, {0x4D, char(0xCD)}, {0x2A, char(0xAA)}};
    static char held[5];
    vorn::apTrapKeys(5, keylist, held);
}

TEST(FatalDeathTest, GivesTheKeyboardBackToTheSystem)
{
    dos::reset_keyboard();
    system_handler = dos::getvect(9);
    // Before the trap is in place (a missing palette) the system handler
    // stays; after it, it is put back.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            if (std::atexit(report_keyboard) != 0)
                std::exit(1);
            vorn::error("Error opening glorm.pal.");
        },
        ::testing::ExitedWithCode(255), "^Error opening glorm\\.pal\\.\n\\[system keyboard\\]$");
    EXPECT_EXIT(
        {
            dup2(2, 1);
            if (std::atexit(report_keyboard) != 0)
                std::exit(1);
            trap_keys();
            if (dos::getvect(9) == system_handler)
                std::abort();
            vorn::error("Error opening map file.");
        },
        ::testing::ExitedWithCode(255), "^Error opening map file\\.\n\\[system keyboard\\]$");
}

TEST(Allocation, BlocksAreUsableAndNegativeSizesRefused)
{
    auto *p = static_cast<unsigned char *>(vorn::mymalloc(1000));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, 1000);
    EXPECT_EQ(p[999], 0xAB);
    vorn::myfree(p);
    EXPECT_EQ(vorn::mymalloc(-1), nullptr);
}

}
