// The game's options: what each one asks for, and what is refused before
// any window opens.
#include "session/program/options.h"
#include "session/skirmish/code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the game's command line parser on literal argument lists and checks either the filled
// vorn_options or the exact refusal. The tests go through parse(), which puts a program name in
// front and passes the caller's option struct and problem text along. Some faults lie in a single
// argument, others only in how valid options combine, and both are reported through the same
// problem string.
bool parse(std::vector<const char *> args, session::vorn_options &o, std::string &problem)
{
    args.insert(args.begin(), "vorn");
    return session::parse_vorn_options(static_cast<int>(args.size()), args.data(), o, problem);
}

TEST(Options, NoneMeansTheGameAsItAlwaysWas)
{
    session::vorn_options o;
    std::string problem;
    ASSERT_TRUE(parse({}, o, problem));
    // seed_given is kept apart from the seed itself, because 0 is a seed the player may ask for.
    EXPECT_FALSE(o.help || o.version || o.seed_given || o.no_record || o.timedemo || o.mute);
    // `given` holds the settings named on the command line; empty means the stored settings apply
    // unchanged.
    EXPECT_TRUE(o.given.empty());
    EXPECT_TRUE(o.data_dir.empty() && o.map_file.empty() && o.record_file.empty() && o.trace_file.empty() &&
                o.replay_file.empty());
}

TEST(Options, EachAsksForItsOwn)
{
    // One struct serves all the parses in this test, so each parse has to start from defaults:
    // --menu sets o.menu further down, and the --battle parse after it must find it false again.
    session::vorn_options o;
    std::string problem;
    ASSERT_TRUE(
        parse({"--data", "d", "--map", "m.map", "--seed", "4294967295", "--record", "r.vreplay", "--trace", "t.txt"}, o,
              problem))
        << problem;
    EXPECT_EQ(o.data_dir, "d");
    EXPECT_EQ(o.map_file, "m.map");
    EXPECT_TRUE(o.seed_given);
    // 4294967295 is the largest value 32 unsigned bits can hold, so the seed must not pass through
    // a signed int on its way.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.record_file, "r.vreplay");
    EXPECT_EQ(o.trace_file, "t.txt");

    ASSERT_TRUE(parse({"--replay", "x.vreplay", "--timedemo", "--no-record"}, o, problem)) << problem;
    EXPECT_EQ(o.replay_file, "x.vreplay");
    EXPECT_TRUE(o.timedemo && o.no_record);

    // --volume stands in for the settings' volume for this run alone.
    ASSERT_TRUE(parse({"--volume", "0", "--mute"}, o, problem)) << problem;
    session::settings stored;
    stored.volume = 60;
    // Zero is the telling value here: an override recognised by being non-zero would leave the
    // stored 60 in place. with_given returns a changed copy, and the next check holds it to
    // leaving `stored` alone.
    EXPECT_EQ(session::with_given(stored, o.given).volume, 0);
    EXPECT_EQ(stored.volume, 60);
    EXPECT_TRUE(o.mute);
    ASSERT_TRUE(parse({"--menu", "--seed", "3", "--no-record"}, o, problem)) << problem;
    EXPECT_TRUE(o.menu && o.seed_given && o.no_record);
    ASSERT_TRUE(parse({"--battle", "siege-2_b"}, o, problem)) << problem;
    // This name uses each kind of character a battle's name may have: letters, a digit, a dash and
    // an underscore.
    EXPECT_EQ(o.battle, "siege-2_b");
    EXPECT_FALSE(o.menu);

    // Arguments are read left to right, so the unknown option is met before --help can end the
    // reading. The next line swaps the two and succeeds.
    ASSERT_TRUE(parse({"--seed", "0", "--bogus", "--help"}, o, problem) == false);
    ASSERT_TRUE(parse({"--seed", "0", "--help", "--bogus"}, o, problem));
    EXPECT_TRUE(o.help);
    ASSERT_TRUE(parse({"--version"}, o, problem));
    EXPECT_TRUE(o.version);
}

TEST(Options, MistakesAreNamed)
{
    // The first rows are wrong in a single argument; most later ones pair options that are fine
    // alone. 4294967296 is one past the seed's limit and would wrap to 0 in 32 bits, so it must be
    // refused rather than cut down. The two --random codes differ only in their last character:
    // the one ending in X is refused as a code, while the one ending in 3 gets as far as the rules
    // on combinations. --timedemo, --level and --variant are refused for lacking a partner option.
    struct {
        std::vector<const char *> args;
        std::string said;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"battle.map"}, "unknown argument battle.map"},
        {{"--data=dir"}, "unknown option --data=dir"},
        {{"--data"}, "--data needs a value (DIR)"},
        {{"--replay"}, "--replay needs a value (FILE)"},
        {{"--trace", ""}, "--trace needs a value (FILE)"},
        {{"--seed", "x"}, "--seed needs a number from 0 to 4294967295, not x"},
        {{"--seed", "-1"}, "--seed needs a number from 0 to 4294967295, not -1"},
        {{"--seed", "+1"}, "--seed needs a number from 0 to 4294967295, not +1"},
        {{"--seed", "4294967296"}, "--seed needs a number from 0 to 4294967295, not 4294967296"},
        {{"--seed", "1e3"}, "--seed needs a number from 0 to 4294967295, not 1e3"},
        {{"--record", "r", "--no-record"}, "--record and --no-record do not go together"},
        {{"--replay", "x", "--record", "r"}, "a replay is watched, not recorded: --record does not go with --replay"},
        {{"--replay", "x", "--seed", "3"}, "a replay brings its own seed: --seed does not go with --replay"},
        {{"--timedemo"}, "--timedemo needs --replay FILE"},
        {{"--volume"}, "--volume needs a number from 0 to 100"},
        {{"--volume", "101"}, "--volume needs a number from 0 to 100, not 101"},
        {{"--volume", "-1"}, "--volume needs a number from 0 to 100, not -1"},
        {{"--volume", "50%"}, "--volume needs a number from 0 to 100, not 50%"},
        {{"--battle", "../vornmap"}, "no battle named ../vornmap (a battle's name has letters, digits, - and _ alone)"},
        {{"--battle", "a b"}, "no battle named a b (a battle's name has letters, digits, - and _ alone)"},
        {{"--battle", "x", "--map", "m.map"}, "--map and --battle both name the battle: give one"},
        {{"--menu", "--map", "m.map"},
         "--menu chooses the battle itself: it goes with neither --map, --battle nor --replay"},
        {{"--menu", "--battle", "x"},
         "--menu chooses the battle itself: it goes with neither --map, --battle nor --replay"},
        {{"--menu", "--record", "r"}, "--record names the file of one battle: it does not go with --menu"},
        {{"--replay", "x", "--battle", "y"}, "a replay brings its own battle: --battle does not go with --replay"},
        {{"--random", "4J60-2D6R-VWX"},
         std::string("not a battle's code (a letter is wrong or two are swapped): ") + session::CODE_LOOKS},
        {{"--random", "4J60-2D6R-VW3", "--menu"},
         "--random makes the battle to play: it goes with none of --menu, --map, --battle and --replay"},
        {{"--random", "4J60-2D6R-VW3", "--battle", "x"},
         "--random makes the battle to play: it goes with none of --menu, --map, --battle and --replay"},
        {{"--level", "hard"}, "--level goes with --battle NAME or --random CODE"},
        {{"--random", "4J60-2D6R-VW3", "--variant", "2"}, "--variant goes with --battle NAME"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        // Fresh for each case, so that neither an option nor a message left by the case before can
        // make this one pass.
        session::vorn_options o;
        std::string problem;
        EXPECT_FALSE(parse(c.args, o, problem));
        EXPECT_EQ(problem, c.said);
    }
}

}
