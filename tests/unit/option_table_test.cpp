// The programs' option tables: how a table reads a command line, what its
// usage errors say, and how --help lays the options out.
#include "session/base/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills one small option struct through an option table and checks the values, operands, refusals
// and help text that come out. Each read() call hands a literal argument list to
// session::read_options with a fresh result, so no test sees what another one read. The same table
// also feeds help_text, so a changed row can alter both the expected refusals and the expected
// help layout.
struct opts {
    bool help = false, quiet = false, n_given = false;
    std::string out;
    int n = 0;
    std::vector<std::string> tags;
};

const std::vector<session::option<opts>> &table()
{
    using namespace session;
    // Built on the first call and shared by the tests after that. The built-in rows hold member
    // pointers rather than addresses inside one opts, so the table can fill a new struct for each
    // read.
    static const std::vector<option<opts>> t = {
        flag<opts>("-q, --quiet", &opts::quiet, "say nothing"),
        word<opts>("--out", "FILE", &opts::out, "write into FILE\nor nowhere"),
        number<opts>("--n", "N", &opts::n, 0, 9, "how many", &opts::n_given),
        custom<opts>("--tag", "T", "a tag (may be given again)",
                     [](opts &o, const std::string &v, std::string &needs) {
                         // Set before the value is judged, so the wording is already there when
                         // false is returned: a bare --tag must end as "--tag needs a tag".
                         needs = "a tag";
                         if (v.empty())
                             return false;
                         o.tags.push_back(v);
                         return true;
                     }),
        help_option<opts>(&opts::help),
    };
    return t;
}

struct read_result {
    bool ok;
    opts o;
    std::vector<std::string> operands;
    std::string problem;
};

// `most` is the number of operands allowed. With the default of 1, "a b" keeps a and is refused at
// b.
read_result read(std::vector<const char *> args, size_t most = 1)
{
    // The reader expects argv's shape, with the program's name in front. It has to go in before
    // size() is taken below, or the last argument would be cut off.
    args.insert(args.begin(), "prog");
    read_result r{};
    r.ok = session::read_options(table(), static_cast<int>(args.size()), args.data(), r.o, r.operands, r.problem, most);
    return r;
}

TEST(OptionTable, ReadsEachKindOfOption)
{
    read_result r = read({"-q", "--out", "o.txt", "--n", "7", "--tag", "a", "--tag", "b", "map"});
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_TRUE(r.o.quiet);
    EXPECT_EQ(r.o.out, "o.txt");
    EXPECT_EQ(r.o.n, 7);
    EXPECT_TRUE(r.o.n_given);
    EXPECT_EQ(r.o.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.operands, std::vector<std::string>{"map"});

    // Every name of a row is the option; "-" alone is a word, not one.
    EXPECT_TRUE(read({"--quiet"}).o.quiet);
    EXPECT_EQ(read({"-"}).operands, std::vector<std::string>{"-"});
    // A value that looks like an option is still the value.
    EXPECT_EQ(read({"--out", "--n"}).o.out, "--n");
}

TEST(OptionTable, SaysWhatWasWrong)
{
    // An empty value counts as a missing one. The number row takes bare digits from 0 to 9, so 10
    // is the first value too large, and a sign or a leading space is refused even before a digit
    // that would fit.
    struct {
        std::vector<const char *> args;
        std::string said;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--n=3"}, "unknown option --n=3"},
        {{"-x"}, "unknown option -x"},
        {{"a", "b"}, "unknown argument b"},
        {{"--out"}, "--out needs a value (FILE)"},
        {{"--out", ""}, "--out needs a value (FILE)"},
        {{"--n"}, "--n needs a number from 0 to 9"},
        {{"--n", "10"}, "--n needs a number from 0 to 9, not 10"},
        {{"--n", "+3"}, "--n needs a number from 0 to 9, not +3"},
        {{"--n", "-1"}, "--n needs a number from 0 to 9, not -1"},
        {{"--n", " 3"}, "--n needs a number from 0 to 9, not  3"},
        {{"--tag"}, "--tag needs a tag"},
        // Read in order: what comes before --help is still refused.
        {{"--bogus", "--help"}, "unknown option --bogus"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        read_result r = read(c.args);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.problem, c.said);
    }
    // --help is answered whatever follows it.
    read_result r = read({"--help", "--bogus", "x", "y"});
    // Both the unknown option and the second operand would fail on their own; success shows that
    // reading stops at --help.
    EXPECT_TRUE(r.ok) << r.problem;
    EXPECT_TRUE(r.o.help);
}

TEST(OptionTable, HelpPutsEveryOptionsHelpInOneColumn)
{
    // The widest left side, "-q, --quiet", has 11 characters; with 2 spaces before and 3 after,
    // help starts at column 16. The line break in --out's help must continue at that same column.
    session::program_words words{"prog", "usage: prog [-q] [--out FILE] [--n N] [--tag T]... [WORD]\n",
                                 "Does what it is told.\n", "Exit status: 0.\n"};
    EXPECT_EQ(session::help_text(words, session::words_of(table())),
              "usage: prog [-q] [--out FILE] [--n N] [--tag T]... [WORD]\n"
              "Does what it is told.\n"
              "\n"
              "  -q, --quiet   say nothing\n"
              "  --out FILE    write into FILE\n"
              "                or nowhere\n"
              "  --n N         how many\n"
              "  --tag T       a tag (may be given again)\n"
              "  -h, --help    show this and exit\n"
              "\n"
              "Exit status: 0.\n");
}

}
