// The runner refuses what it cannot use: a bad option or a bad script line
// ends it with status 2 and a message that names what was wrong.
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test runs the simulator as a separate process and judges it by its exit status and captured
// output. Scripts and data live in a temporary folder of the test's own.
class SimScript : public ::testing::Test {
protected:
    void SetUp() override { dir = fixture::temp_dir(); }
    void TearDown() override
    {
        // The overload with an error code does not throw for a failed removal, so a leftover file
        // cannot fail a test that passed.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    fixture::run_result sim(const std::string &args)
    {
        // The time limit turns a runner that hangs into a wrong status, instead of a test run that
        // never ends.
        return fixture::run("timeout 60 " + fixture::sim_path() + " " + args);
    }
    std::string script(const std::string &text)
    {
        // There is one script file per test: a second call overwrites the first, so run the
        // simulator on a script before writing the next.
        std::string path = dir + "/input.txt";
        fixture::write_file(path, fixture::bytes(text.begin(), text.end()));
        return path;
    }
    std::string dir;
};

TEST_F(SimScript, BadOptions)
{
    // The values sit at the edges of what is taken: 4294967296 is one more than a 32-bit seed can
    // hold. The message for a bare --seed ends in a newline here to prove that no ", not ..." part
    // follows when there is no value to quote.
    struct {
        std::string args, said;
    } cases[] = {
        {"--bogus", "unknown option --bogus"},
        {"--seed 1 extra", "unknown argument extra"},
        {"--seed", "--seed needs a number from 0 to 4294967295\n"},
        {"--trace", "--trace needs a value (FILE)"},
        {"--seed abc", "--seed needs a number from 0 to 4294967295, not abc"},
        {"--seed -1", "--seed needs a number from 0 to 4294967295, not -1"},
        {"--seed 4294967296", "--seed needs a number from 0 to 4294967295, not 4294967296"},
        {"--passes -1", "--passes needs a number from 0 to 2147483647, not -1"},
        {"--passes 3x", "--passes needs a number from 0 to 2147483647, not 3x"},
        {"--shot 5", "--shot needs PASS:FILE.png, not 5"},
        {"--shot x:a.png", "--shot needs PASS:FILE.png, not x:a.png"},
        {"--shot 5:", "--shot needs PASS:FILE.png, not 5:"},
        {"--input /nonexistent/input.txt", "cannot read input script /nonexistent/input.txt"},
        {"--data /nonexistent/data", "cannot change into /nonexistent/data"},
        {"--trace /nonexistent/trace.txt", "cannot write trace /nonexistent/trace.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        auto r = sim(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("vorn-sim: " + c.said), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("usage: vorn-sim"), std::string::npos) << r.out;
    }
}

TEST_F(SimScript, BadLinesAreNamedByFileAndLine)
{
    // A pass too large for an int must be refused rather than wrapped round. Mouse limits are
    // inclusive, so 321 and 241 are the first values out of range, and key names are matched by
    // case, so Up is not up.
    struct {
        std::string line, why;
    } cases[] = {
        {"0 mouse 1 1", "the pass must be a number from 1 on"},
        {"x mouse 1 1", "the pass must be a number from 1 on"},
        {"99999999999 type a", "the pass must be a number from 1 on"},
        {"3", "missing event"},
        {"3 mouse 1", "wrong number of arguments for mouse"},
        {"3 buttons", "wrong number of arguments for buttons"},
        {"3 type a b", "wrong number of arguments for type"},
        {"3 mouse 321 0", "mouse wants X in 0..320 and Y in 0..240"},
        {"3 mouse 0 -1", "mouse wants X in 0..320 and Y in 0..240"},
        {"3 mouse 0 241", "mouse wants X in 0..320 and Y in 0..240"},
        {"3 buttons -1", "buttons wants a number 0..65535"},
        {"3 type ab", "type wants a printable character, esc or #NN"},
        {"3 type #256", "type wants a printable character, esc or #NN"},
        {"3 type #x", "type wants a printable character, esc or #NN"},
        {"3 press alt", "unknown key (up down left right lshift rshift f1 pause ctrl enter esc space tab backspace)"},
        {"3 release Up", "unknown key (up down left right lshift rshift f1 pause ctrl enter esc space tab backspace)"},
        {"3 jump 1", "unknown event"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // A comment and a blank line come first: the bad line is line 3.
        std::string path = script("# the first two lines do not count\n\n" + c.line + "\n1 type a\n");
        auto r = sim("--input " + path);
        EXPECT_EQ(r.status, 2);
        // The message ends with the bad line itself, and the newline in the pattern shows that it
        // is quoted whole with nothing after it.
        EXPECT_NE(r.out.find("vorn-sim: " + path + ":3: " + c.why + ": " + c.line + "\n"), std::string::npos) << r.out;
    }
}

// What is not a script is refused at once, before anything is read from it:
// a folder used to pass for an empty script, and /dev/zero was read until
// memory ran out.
TEST_F(SimScript, InputThatIsNotAReadableFileIsRefusedAtOnce)
{
    std::string fifo = dir + "/fifo";
    // Opening a pipe that has no writer normally blocks, so a runner that opened it before
    // checking what it is would sit there until the time limit.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string locked = script("1 type a\n");
    // Taking all rights from the file does not hinder the clean-up, since deleting it needs rights
    // on the folder only.
    chmod(locked.c_str(), 0);
    struct {
        std::string path, said;
        bool skip;
    } cases[] = {
        {dir, "it is a folder", false},
        {"/dev/zero", "not a regular file", false},
        {fifo, "not a regular file", false},
        {dir + "/missing.txt", "No such file or directory", false},
        // Nothing is locked away from the superuser.
        {locked, "Permission denied", geteuid() == 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        if (c.skip)
            continue;
        auto r = sim("--input " + c.path);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("vorn-sim: cannot read input script " + c.path + ": " + c.said + "\n"), std::string::npos)
            << r.out;
    }
}

// A line may hold 4096 bytes; a message shows at most 80 of a bad one, with
// control bytes and bytes outside ASCII written out.
TEST_F(SimScript, LongLinesAndStrangeBytesAreShownSafely)
{
    fixture::map_file map;
    map.unit(5, 5, 1);
    fixture::write_data_dir(dir, map);
    // "1 type a" is 8 bytes, so 4088 spaces bring the line to exactly the limit. The newline added
    // when it is written does not count, and the trailing spaces must not spoil the event.
    std::string padded = "1 type a" + std::string(4096 - 8, ' ');
    ASSERT_EQ(padded.size(), 4096u);
    auto fits = sim("--data " + dir + " --seed 1 --input " + script(padded + "\n"));
    EXPECT_EQ(fits.status, 0) << fits.out;

    // One more space makes 4097 bytes, the shortest line refused for its length. The cut at 80
    // works out as 8 + 72 spaces in the first case and 7 + 73 letters in the last. The escape
    // sequence in the third would change a terminal's title if it were printed raw.
    struct {
        std::string line, shown;
    } cases[] = {
        {padded + " ", "the line is longer than 4096 bytes: 1 type a" + std::string(72, ' ') + "..."},
        {std::string(5000, 'x'), "the line is longer than 4096 bytes: " + std::string(80, 'x') + "..."},
        {"3 type \x1b]0;title\x07", "type wants a printable character, esc or #NN: 3 type \\x1B]0;title\\x07"},
        {"3 jump \xc3\xa9\x7f", "unknown event: 3 jump \\xC3\\xA9\\x7F"},
        {"3 jump " + std::string(100, 'y'), "unknown event: 3 jump " + std::string(73, 'y') + "..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        std::string path = script("1 type a\n" + c.line + "\n");
        auto r = sim("--input " + path);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("vorn-sim: " + path + ":2: " + c.shown + "\n"), std::string::npos) << r.out;
    }
}

TEST_F(SimScript, EveryKindOfGoodLineIsTaken)
{
    fixture::map_file map;
    map.unit(5, 5, 1);   // no computer units: the battle ends after a pass
    fixture::write_data_dir(dir, map);
    // Besides each event and key, this covers a Windows line ending, a line of spaces only and
    // both ends of the ranges for mouse, buttons and #NN. The last line sits on the highest pass
    // allowed, which must be accepted although the battle is over long before it.
    std::string path = script("# all the events\n"
                              "1 mouse 0 0\r\n"
                              "1 mouse 320 240\n"
                              "   \n"
                              "1 buttons 65535\n"
                              "1 buttons 0\n"
                              "1 type a\n1 type #0\n1 type #255\n1 type esc\n1 type ~\n"
                              "1 press up\n1 release down\n1 press left\n1 release right\n"
                              "1 press lshift\n1 release rshift\n"
                              "1 press f1\n1 release f1\n1 press pause\n1 release pause\n1 press ctrl\n"
                              "1 press enter\n1 press esc\n1 press space\n1 press tab\n1 release backspace\n"
                              "2147483647 type q\n");
    auto r = sim("--data " + dir + " --seed 4294967295 --passes 2147483647 --input " + path);
    EXPECT_EQ(r.status, 0) << r.out;
    // The whole output is compared, not searched, so a stray warning about one of the lines would
    // fail the test.
    EXPECT_EQ(r.out,
              "Number of guys = 1\n"
              "vorn-sim: victory after 0:00, at pass 1 \u2014 1 of your 1 units and 0 of the computer's 0 are left\n");
}

TEST_F(SimScript, TheGamesOwnFailureKeepsItsStatus)
{
    fixture::write_data_dir(dir, fixture::map_file());
    // The folder is written complete and then loses its map, so the map is the one thing the game
    // can fail on.
    std::filesystem::remove(dir + "/vornmap.map");
    auto r = sim("--data " + dir + " --seed 1");
    // The runner's own refusals end with 2, so 255 shows that the game's status came through
    // unchanged.
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "vorn: vornmap.map: cannot open it: No such file or directory\nError opening map file.\n");
}

}
