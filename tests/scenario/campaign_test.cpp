// Battles of the campaign played through the pass driver: each objective
// met and lost, the pass the battle ends at and the banner's words; the
// practice; the variant the seed picks, recorded, and the replay of every
// variant and level played back to the same trace; and vorn-sim --battle.
#include "tests/scenario/sim_support.h"

#include "game/vorn.h"
#include "session/campaign/compose.h"
#include "session/campaign/staged.h"
#include "session/front/briefing_screen.h"
#include "session/front/frontend.h"
#include "session/front/open_view.h"
#include "session/front/replay_list.h"
#include "session/replay/recording.h"
#include "session/replay/replay.h"
#include "session/run/run_battle.h"
#include "session/run/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using session::go;

// Makes the missing folders above the file and replaces what the file held. The stream is a
// temporary, closed at the end of its statement, so the text can be read as soon as this returns.
void put(const std::string &path, const std::string &text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// The whole file as one string; a file that cannot be opened gives an empty one, so a test sees
// that as text not found.
std::string text_of(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A data folder with `map` as battles/ford.map and `file` as its battle's
// file, entered for as long as it lives.
class Folder {
public:
    // The working folder is noted before it is left, for the destructor to go back to. The battles
    // are listed from "." after the change of folder, so that the folder has to stay entered while
    // they are staged and played. Any warning about the battle's file fails the test here, before
    // it can show up as an odd result later.
    Folder(const fixture::map_file &map, const std::string &file) : dir(fixture::temp_dir())
    {
        fixture::write_data_dir(dir, map);
        fs::create_directories(dir + "/battles");
        fixture::write_file(dir + "/battles/ford.map", map.contents());
        put(dir + "/battles/ford.toml", file);
        char here[4096];
        EXPECT_TRUE(getcwd(here, sizeof here));
        home = here;
        EXPECT_EQ(chdir(dir.c_str()), 0);
        std::vector<std::string> warnings;
        battles = session::battles_in(".", "", warnings);
        EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
    }
    // Goes back to the folder that was current at construction, so a Folder made while another
    // lives must go first. Scopes see to that: the inner one returns to the outer one's folder.
    ~Folder() { EXPECT_EQ(chdir(home.c_str()), 0); }
    // The constructor wrote this battle's map and file, so the lookup is used without a check for
    // null.
    const session::battle_entry &ford() const { return *session::find_battle(battles, "ford"); }

    std::string dir, home;
    std::vector<session::battle_entry> battles;
};

// Records the pass a unit first stood dying.
class Falls : public session::Watcher {
public:
    std::map<int, long> fell;
    // A dying unit is met again on later passes, so the count() check keeps the first pass alone.
    // Units are keyed by their id, since a unit's place in the list says nothing lasting about it.
    void after_flip(long pass, const std::string &) override
    {
        for (const vorn::guy_type *g = vorn::guys; g; g = g->next)
            if (g->action == vorn::DIE && !fell.count(session::unit_id(g)))
                fell[session::unit_id(g)] = pass;
    }
};

// What is left of one play once its driver is gone. Two of these are compared to tell whether a
// replay went as its battle did, so the trace is held whole, as text.
struct played {
    long last_pass = -1;
    session::verdict v;
    session::banner words;
    std::string summary, trace;
    bool out_of_step = false;
    std::map<int, long> fell;
};

// Plays the staged battle (or, with `replay`, that replay of it) with
// `script`, recorded into `record` when it is named; `hand`, where given,
// puts its input in place before the recorder.
played play(session::StagedBattle &staged, unsigned int seed, const std::string &script = "",
            const std::string &record = "", const session::replay *replay = nullptr, session::Watcher *hand = nullptr)
{
    session::Driver driver;
    session::Recording recording;
    Falls falls;
    if (hand)
        driver.watch(hand);
    // The order matters: input put in by `hand` has to be there before the recorder looks, or the
    // replay would lack it. The judge too comes before the recorder, and the Esc that ends a
    // decided battle is found in the replay's text.
    driver.watch(&staged.judge);
    driver.watch(&recording);
    driver.watch(&falls);
    if (!record.empty()) {
        recording.record(session::Recording::to::file, record, seed);
        recording.name_battle(staged.named(), staged.made(), &staged.judge);
    }
    // A replay wins over a script: with both given, the script is not read. With neither, nobody
    // plays and the battle runs by itself.
    if (replay) {
        driver.play(*replay);
    } else if (!script.empty()) {
        // The script goes through a file because read_script() takes a path; this also puts the
        // tests' scripts through the same parser as any other script file.
        std::string path = fixture::temp_dir() + "/script", problem;
        put(path, script);
        std::vector<session::event> events;
        EXPECT_TRUE(session::read_script(path, events, problem)) << problem;
        driver.play(events);
    }
    std::FILE *trace = std::tmpfile();
    driver.trace_to(trace);
    // A bound for battles that nothing else ends, so that a broken objective gives a failed check
    // on the last pass and not a test that hangs.
    driver.stop_after(20000);
    // What the battle prints is caught and dropped, to keep it out of the test's own output. The
    // capture must be ended after the run, or the next play could not start one.
    testing::internal::CaptureStdout();
    session::run_battle(driver, seed);
    testing::internal::GetCapturedStdout();
    played p;
    p.last_pass = driver.last_pass();
    p.v = staged.judge.result();
    // Banner and summary are both made from the driver's outcome and the judge's verdict, so they
    // are asked for after the run, while driver and judge still hold its end.
    p.words = session::end_banner(driver.outcome(), driver.how_it_ended(), p.v, staged.judge.battle());
    p.summary =
        session::judged_summary(driver.outcome(), driver.how_it_ended(), p.v, staged.judge.battle(), "vorn-sim", true);
    p.out_of_step = driver.out_of_step();
    p.fell = falls.fell;
    // The stream was written up to here; C asks for a repositioning between writing and reading,
    // and reading has to start from the beginning anyway.
    std::rewind(trace);
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, trace)) > 0)
        p.trace.append(buffer, n);
    (void)std::fclose(trace);   // only read back: closing it loses nothing
    return p;
}

// The player's swordsman on (2, 2), an archer far off on (2, 90); the
// computer's swordsman far off on (95, 95), or three close by.
fixture::map_file far_apart() { return fixture::map_file().unit(2, 2, 1).unit(2, 90, 3).unit(95, 95, 2); }
fixture::map_file beset()
{
    return fixture::map_file().unit(2, 2, 1).unit(2, 90, 3).unit(4, 2, 2).unit(2, 4, 2).unit(4, 4, 2);
}
fixture::map_file outnumbering()
{
    // Three swordsmen against one make a win by wiping out the computer's side. The fourth, on (2,
    // 90), is the unit the "keep, met" case names, far from the fight.
    return fixture::map_file().unit(2, 2, 1).unit(3, 2, 1).unit(2, 3, 1).unit(5, 5, 2).unit(2, 90, 1);
}

// Runs each objective to its end, once for each way it can go. A second is 60 passes: surviving 5
// seconds ends at 5 * 60 + 1 = 301, failing to win within 2 at 2 * 60 + 1 = 121, and failing to
// hold by 3 at 181, while a hold of 2 seconds is full at pass 120 itself.
TEST(Objectives, EachMetAndLostEndsTheBattleAsEscWouldWithTheBannersWords)
{
    struct {
        const char *what;
        fixture::map_file map;
        const char *objective;
        // With 0 the pass is not checked: those battles end when the computer's side is gone, and
        // the fight settles when that is.
        long ends_at;   // -1: where the named unit fell, one pass later
        const char *title, *words;
    } cases[] = {
        {"survive, met", far_apart(), "kind = \"survive\"\nseconds = 5", 301, "Victory",
         "Objective met: Survive until 0:05"},
        {"hold, met", far_apart(), "kind = \"hold\"\narea = [1, 1, 3, 3]\nseconds = 2\nname = \"the camp\"", 120,
         "Victory", "Objective met: Hold the camp for 0:02"},
        {"hold, lost", far_apart(), "kind = \"hold\"\narea = [50, 50]\nseconds = 2\nby = 3", 181, "Defeat",
         "Objective lost: Hold 50,50 for 0:02 by 0:03"},
        {"keep, lost", beset(), "kind = \"keep\"\nunit = [2, 2]\nname = \"the captain\"", -1, "Defeat",
         "Objective lost: Keep the captain alive"},
        {"keep, met", outnumbering(), "kind = \"keep\"\nunit = [2, 90]", 0, "Victory", ""},
        {"within, lost", far_apart(), "kind = \"within\"\nseconds = 2", 121, "Defeat",
         "Objective lost: Win within 0:02"},
        {"within, met", outnumbering(), "kind = \"within\"\nseconds = 60", 0, "Victory", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Folder f(c.map, std::string("[[objective]]\n") + c.objective + "\n");
        // Declared after the Folder, so it is destroyed first, while the battle's folder is still
        // entered.
        session::StagedBattle staged;
        std::string why;
        ASSERT_TRUE(staged.stage(f.ford(), session::NORMAL_LEVEL, -1, 1, why)) << why;
        played p = play(staged, 1);
        if (c.ends_at > 0) {
            EXPECT_EQ(p.last_pass, c.ends_at);
        } else if (c.ends_at < 0) {
            // The unit placed on (2, 2) has the id 202. Without this check the lookup below would
            // add an entry of 0 for a unit that never fell, and compare against pass 1.
            ASSERT_TRUE(p.fell.count(202));
            EXPECT_EQ(p.last_pass, p.fell[202] + 1);
        }
        EXPECT_EQ(p.words.title, c.title);
        // Empty words stand for a battle won by wiping out the other side: no objective may be
        // said to have decided it, and `decided` has to stay below 0.
        bool said = !p.words.lines.empty() && p.words.lines[0] == c.words;
        EXPECT_EQ(said, *c.words != '\0') << testing::PrintToString(p.words.lines);
        EXPECT_EQ(p.v.decided >= 0, *c.words != '\0');
        // The summary has the same words in mid-sentence, with a small first letter: "Objective
        // met: ..." is looked for as "objective met: ..." after the dash, by putting an "o" before
        // the words less their first character.
        if (*c.words) {
            EXPECT_NE(p.summary.find(std::string(" \u2014 o") + (c.words + 1)), std::string::npos) << p.summary;
        }
        EXPECT_EQ(p.summary.find(c.title[0] == 'V' ? "vorn-sim: victory after" : "vorn-sim: defeat after"), 0u)
            << p.summary;
    }
}

// Goes the whole way round: play and record, read the file, stage a second battle from its header
// alone, play it back. The one event of the script gives the recorder something of the player's to
// keep beside the ending.
TEST(Objectives, TheirReplayEndsWhereTheBattleDidWithTheObjectiveSaid)
{
    Folder f(far_apart(), "[[objective]]\nkind = \"survive\"\nseconds = 5\n");
    session::StagedBattle staged;
    std::string why, replay_file = f.dir + "/survive.vreplay";
    ASSERT_TRUE(staged.stage(f.ford(), session::NORMAL_LEVEL, -1, 1, why)) << why;
    played first = play(staged, 1, "40 type m\n", replay_file);
    std::string text = text_of(replay_file);
    // One search for all four lines checks their order as well: the Esc stands as an event on the
    // last pass, and the objective, the pass and the manner of ending follow as notes.
    EXPECT_NE(text.find("301 type esc\n# objective 1 met: Survive until 0:05\n# last pass 301\n# ended esc\n"),
              std::string::npos)
        << text;
    session::replay r;
    ASSERT_TRUE(session::read_replay(replay_file, r, why)) << why;
    // A fresh StagedBattle, so that nothing of the first play can help the second: what it stages
    // comes from the replay's header and the list of battles.
    session::StagedBattle again;
    std::string map;
    ASSERT_TRUE(session::map_for_battle_replay(r.header, replay_file, "", f.battles, again, map, why)) << why;
    played back = play(again, r.header.seed, "", "", &r);
    EXPECT_FALSE(back.out_of_step);
    EXPECT_EQ(back.last_pass, 301);
    // The traces are compared as well as the out-of-step flag, so a difference counts even where
    // the driver noticed none.
    EXPECT_EQ(back.trace, first.trace);
    EXPECT_EQ(back.words.lines, first.words.lines);
}

TEST(Practice, TheComputerHeldWithIAtAnyMomentWinsNothing)
{
    Folder f(far_apart(), "[[objective]]\nkind = \"survive\"\nseconds = 3\n[medals]\nquick = 60\n");
    session::StagedBattle staged;
    std::string why;
    ASSERT_TRUE(staged.stage(f.ford(), session::NORMAL_LEVEL, -1, 1, why)) << why;
    // I twice: the computer waits for a moment only.
    played p = play(staged, 1, "20 type i\n30 type i\n");
    EXPECT_TRUE(p.v.practice);
    EXPECT_EQ(p.words.title, "Victory");
    EXPECT_EQ(p.words.lines.back(), "A practice: the computer was held with I");
    EXPECT_NE(p.summary.find("a practice: the computer was held with I"), std::string::npos) << p.summary;
    // An outcome made by hand, with the pass the practice ended at and units left on both sides.
    // It is well within the 60 seconds of the quick medal, so the practice alone can be the reason
    // for no medals.
    session::battle_outcome o;
    o.passes = p.last_pass;
    o.left = {2, 1};
    session::battle_result r = session::result_of(staged.judge.battle(), p.v, o);
    EXPECT_EQ(r.medals, 0);
    session::Progress progress;
    progress.record("ford", "normal", r);
    // The practice is still entered in the progress, but only the first and last fields of the
    // record are other than 0.
    EXPECT_EQ(progress.of("ford", "normal"), (session::battle_best{1, 0, 0, 0, 0, 1}));
    // Not held: won, with its medals.
    played fair = play(staged, 1);
    EXPECT_FALSE(fair.v.practice);
    // The same outcome `o` is judged again with the fair verdict. As nothing else differs between
    // the two calls, the medals gained come from the verdict. Playing the same staged battle twice
    // also shows that the practice does not stick to it.
    EXPECT_EQ(session::result_of(staged.judge.battle(), fair.v, o).medals, session::MARK_WON | session::MARK_QUICK);
}

// The first variant has only a name and so leaves the map's units as they are. The second places
// two archers for the computer and keeps the player's units; the third places units for both
// sides.
const char *const THREE_VARIANTS = "[[variant]]\nname = \"The map's\"\n"
                                   "[[variant]]\ncomputer = [[50, 50, \"archer\"], [52, 50, \"archer\"]]\n"
                                   "[[variant]]\ncomputer = [[90, 10, \"caster\"]]\nplayer = [[10, 90, \"archer\"]]\n";

// Staging with -1 leaves the choice of variant to the seed. The twelve seeds have to reach all
// three variants, or the checks on made maps would pass without having met one.
TEST(Variants, TheSeedPicksOneAndTheReplayNamesIt)
{
    Folder f(far_apart(), THREE_VARIANTS);
    std::vector<int> seen(3, 0);
    for (unsigned int seed = 1; seed <= 12; seed++) {
        session::StagedBattle staged;
        std::string why;
        ASSERT_TRUE(staged.stage(f.ford(), session::NORMAL_LEVEL, -1, seed, why)) << why;
        EXPECT_EQ(staged.variant(), session::variant_for_seed(seed, 3));
        seen[static_cast<size_t>(staged.variant())]++;
        // The map's own placement is played from its file; the others from
        // a map made for them.
        EXPECT_EQ(staged.made(), staged.variant() != 0);
        // Staging also points the game's own map name at the chosen map, which is why run_battle()
        // needs no path.
        EXPECT_EQ(std::string(vorn::mapfilename), staged.map());
        session::named_battle n = staged.named();
        // Variants count from 0 in the code and from 1 in a replay's header, as they do for
        // players: variant() 0 is written as 1.
        EXPECT_EQ(n.variant, staged.variant() + 1);
        EXPECT_EQ(n.level, "normal");
    }
    for (int n : seen)
        EXPECT_GT(n, 0);
    // A made map goes with its battle.
    std::string made;
    {
        session::StagedBattle staged;
        std::string why;
        ASSERT_TRUE(staged.stage(f.ford(), 2, 1, 1, why)) << why;
        made = staged.map();
        EXPECT_TRUE(fs::exists(made));
    }
    // The inner scope has ended and taken the StagedBattle with it; a made map must not outlast
    // it, so whoever plays one has to keep the StagedBattle until the battle is over.
    EXPECT_FALSE(fs::exists(made));
}

// Goes through every pair of variant and level, with the variant given outright instead of left to
// the seed. The replay file is the same each time and is read back before the next round writes
// over it.
TEST(Variants, AReplayOfEachVariantAndLevelPlaysToTheSameTrace)
{
    Folder f(far_apart(), THREE_VARIANTS);
    // A press and release on the view, then a key, so that both mouse and keyboard input have to
    // come back on their passes.
    const std::string script = "10 mouse 120 40\n10 buttons 1\n11 buttons 0\n30 type m\n";
    for (int variant = 0; variant < 3; variant++)
        for (int level = 0; level < session::LEVELS; level++) {
            SCOPED_TRACE("variant " + std::to_string(variant + 1) + ", " + session::level_key(level));
            session::StagedBattle staged;
            std::string why, file = f.dir + "/v.vreplay";
            ASSERT_TRUE(staged.stage(f.ford(), level, variant, 7, why)) << why;
            played first = play(staged, 7, script, file);
            session::replay r;
            ASSERT_TRUE(session::read_replay(file, r, why)) << why;
            EXPECT_EQ(r.header.battle, staged.named());
            // A map made for the battle is named by its battle alone.
            EXPECT_EQ(r.header.map_name.empty(), staged.made());
            session::StagedBattle again;
            std::string map;
            ASSERT_TRUE(session::map_for_battle_replay(r.header, file, "", f.battles, again, map, why)) << why;
            EXPECT_EQ(session::differing_data_message(r.header, file), "");
            played back = play(again, r.header.seed, "", "", &r);
            EXPECT_FALSE(back.out_of_step);
            EXPECT_EQ(back.trace, first.trace);
        }
}

// The replays' list names a battle of the campaign, its level and variant,
// and tells an objective's end as a win or a loss.
TEST(Variants, TheReplaysListNamesTheBattleItsLevelAndVariant)
{
    Folder f(far_apart(), "name = \"The ford\"\n" + std::string(THREE_VARIANTS) +
                              "[[objective]]\nkind = \"survive\"\nseconds = 2\n");
    // The list is read from this folder, so it is made first and the recording goes straight into
    // it.
    fs::create_directories(f.dir + "/replays");
    session::StagedBattle staged;
    std::string why;
    // Level 2 is hard and variant 1 the second, hence "hard, 2 of 3" in the list.
    ASSERT_TRUE(staged.stage(f.ford(), 2, 1, 7, why)) << why;
    play(staged, 7, "", f.dir + "/replays/2026-12-18_20-15-03.vreplay");
    std::vector<session::replay_item> list = session::newest_replays(f.dir + "/replays", 10, f.battles);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].battle, "The ford, hard, 2 of 3");
    EXPECT_EQ(list[0].outcome, "won");
    EXPECT_EQ(list[0].length, "0:02");
}

// Starts from a header that was just recorded and spoils one field at a time, so each refusal can
// have one cause only.
TEST(Variants, AReplayOfABattleThatIsNotHereOrChangedIsRefused)
{
    Folder f(far_apart(), THREE_VARIANTS);
    session::StagedBattle staged;
    std::string why, file = f.dir + "/v.vreplay";
    ASSERT_TRUE(staged.stage(f.ford(), 2, 1, 7, why)) << why;
    play(staged, 7, "", file);
    session::replay r;
    ASSERT_TRUE(session::read_replay(file, r, why)) << why;
    struct {
        const char *what;
        std::function<void(session::replay_header &)> change;
        const char *said;
    } cases[] = {
        {"gone", [](session::replay_header &h) { h.battle.id = "gone"; },
         "was played in the battle gone, which is not among the battles here"},
        {"no such variant", [](session::replay_header &h) { h.battle.variant = 9; }, "ford has 3 variants, not 9"},
        {"no such level", [](session::replay_header &h) { h.battle.level = "brutal"; },
         "at a level this game does not know: brutal"},
        {"another map", [](session::replay_header &h) { h.battle.map_hash = std::string(64, 'a'); },
         "whose map here is another than the one it was played on"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case, so that one case's change does not carry over to the next.
        session::replay_header h = r.header;
        c.change(h);
        session::StagedBattle again;
        std::string map, problem;
        EXPECT_FALSE(session::map_for_battle_replay(h, file, "", f.battles, again, map, problem));
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    }
}

// ---- The briefing and the view ------------------------------------------------------

TEST(Briefing, TellsTheWholeBriefTheObjectivesTheArmiesAndTheMedalsStillToEarn)
{
    Folder f(far_apart(), "brief = \"Hold on.\\n\\nThey come at dawn.\"\n"
                          "[[objective]]\nkind = \"survive\"\nseconds = 5\n[medals]\nquick = 60\nleft = 2\n");
    session::StagedBattle staged;
    std::string why;
    ASSERT_TRUE(staged.stage(f.ford(), 2, -1, 1, why)) << why;
    session::front_world world;
    world.ladder = f.battles;
    // One map entry for each battle of the ladder, so that an index into one serves for the other.
    world.maps.resize(f.battles.size());
    // The record is for the hard level, the one staged above. It has the medals for winning and
    // for units left but not the quick one, so the briefing should count "within 1:00", which is
    // quick = 60, as still to earn.
    std::string text = "[battle.ford.hard]\nplayed = 1\nwins = 1\nfastest_win = 300\nmost_left = 2\n"
                       "medals = [\"won\", \"left\"]\n";
    ASSERT_TRUE(world.progress.from_text(text, why)) << why;
    session::BriefingScreen b(world);
    // The ford is battle 1 because the data folder's own map comes before it in the list, as
    // battle 0.
    b.brief(1, staged);
    std::vector<std::string> lines = b.lines();
    std::string all;
    // The lines are joined so that one search can span several, such as the brief's two paragraphs
    // with the blank line between them.
    for (const std::string &l : lines)
        all += l + "\n";
    for (const char *said : {"Hold on.\n\nThey come at dawn.\n", "To win:\n- Survive until 0:05\n- or wipe out",
                             "Yours: 1 swordsman, 1 archer\n", "The computer's: 1 swordsman\n",
                             "Medals to earn: within 1:00\n", "Earned: won, with 2 left\n"})
        EXPECT_NE(all.find(said), std::string::npos) << said << " in\n" << all;
    // Each key is answered with a request and not acted on by the screen itself: Enter asks to
    // play battle 1, Left to change the level, Esc to go to the title.
    go begin = b.event(session::ui_event::key_of(session::ui_key::enter));
    EXPECT_EQ(begin.kind, go::play);
    EXPECT_EQ(begin.battle, 1);
    EXPECT_EQ(b.event(session::ui_event::key_of(session::ui_key::left)).kind, go::level);
    EXPECT_EQ(b.event(session::ui_event::key_of(session::ui_key::esc)).to, session::screen_id::title);
}

// A battle that asks for it opens its view where the player's army stands,
// by a press on the mini-map that the game reads as any other and a replay
// records: played back without the press made again, it goes the same. One
// that does not ask opens where the game opens it.
TEST(Briefing, TheViewOpensWhereTheArmyStands)
{
    fixture::map_file map = fixture::map_file().unit(70, 60, 1).unit(72, 62, 3).unit(5, 5, 2);
    Folder f(map, "view_on_army = true\n");
    session::StagedBattle staged;
    std::string why, file = f.dir + "/view.vreplay";
    ASSERT_TRUE(staged.stage(f.ford(), 1, -1, 1, why)) << why;
    int x = 0, y = 0;
    ASSERT_TRUE(staged.view_on_army(x, y));
    // The middle of the army: units on (70, 60) and (72, 62) give (71, 61).
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(71, 61));
    session::OpenView opening;
    opening.on(x, y);
    // The opening goes in as `hand`, ahead of the recorder, so its press is recorded. The Esc on
    // pass 40 ends the battle soon after, as only the view matters here.
    played first = play(staged, 1, "40 type esc\n", file, nullptr, &opening);
    // The view's corner puts the army in its middle, as near as the
    // mini-map's pixels go.
    EXPECT_NEAR(vorn::view_mapx, 66, 1);
    // The view shows 11 squares each way, so 61 in its middle puts the corner at 61 - 5 = 56. A
    // mini-map pixel covers more than one square, hence the 1 either way.
    EXPECT_NEAR(vorn::view_mapy, 56, 1);
    session::replay r;
    ASSERT_TRUE(session::read_replay(file, r, why)) << why;
    // Played without the opening: the press has to come from the replay, and the view is then
    // checked to have moved all the same.
    played back = play(staged, r.header.seed, "", "", &r);
    EXPECT_FALSE(back.out_of_step);
    EXPECT_EQ(back.trace, first.trace);
    EXPECT_NEAR(vorn::view_mapx, 66, 1);

    // No press for a battle that does not ask, nor for an army that stands
    // whole in the view the game opens.
    for (const auto &[asked, near] :
         {std::make_pair("", map),
          std::make_pair("view_on_army = true\n", fixture::map_file().unit(2, 3, 1).unit(10, 10, 3).unit(90, 90, 2))}) {
        session::StagedBattle plain;
        // The second pair's units, on (2, 3) and (10, 10), both stand in the 11 by 11 squares from
        // (0, 0), the latter on the very last one.
        Folder g(near, asked);
        ASSERT_TRUE(plain.stage(g.ford(), 1, -1, 1, why)) << why;
        EXPECT_FALSE(plain.view_on_army(x, y)) << asked;
    }
}

// ---- vorn-sim --battle ----------------------------------------------------------------

TEST(SimBattle, PlaysABattleByItsNameAsTheTitleScreenBeginsIt)
{
    Folder f(far_apart(), std::string(THREE_VARIANTS) + "[[objective]]\nkind = \"survive\"\nseconds = 2\n");
    std::string sim = fixture::sim_path() + " --data " + f.dir + " ";
    // Run as its own process on the Folder's files. On the command line the variant counts from 1,
    // so 2 is the one with the computer's two archers, and 2>&1 brings error messages into the
    // text that is searched.
    auto r = fixture::run(sim + "--battle ford --level hard --variant 2 --seed 5 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("vorn-sim: ford (ford), variant 2 of 3, hard level, with seed 5\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("vorn-sim: victory after 0:02, at pass 121 \u2014 2 of your 2 units and 2 of the "
                         "computer's 2 are left \u2014 objective met: Survive until 0:02\n"),
              std::string::npos)
        << r.out;
    // The seed's variant, and the same battle as its map alone where it is one.
    r = fixture::run(sim + "--battle ford --seed 5 --trace " + f.dir + "/a.trace 2>&1");
    // The seed's choice is worked out with the same function the staging tests use, plus 1 for the
    // printed number.
    EXPECT_NE(r.out.find("variant " + std::to_string(session::variant_for_seed(5, 3) + 1) + " of 3, normal level"),
              std::string::npos)
        << r.out;
    // Each of these must end with status 2 and its own message, both for names and values that do
    // not exist and for options that do not go together.
    struct {
        const char *options, *said;
    } refused[] = {
        {"--battle nope --seed 1", "vorn-sim: no battle named nope; the battles are: vornmap ford"},
        {"--battle ford --variant 4 --seed 1", "vorn-sim: ford has 3 variants, not 4"},
        {"--battle ford --level brutal", "vorn-sim: --level needs easy, normal or hard, not brutal"},
        {"--battle ../x", "vorn-sim: no battle named ../x (a battle's name has letters, digits, - and _ alone)"},
        {"--level hard", "vorn-sim: --level goes with --battle NAME or --random CODE"},
        {"--battle ford --map vornmap.map", "vorn-sim: --battle names the battle"},
        {"--battle ford --random x", "vorn-sim: --battle names the battle"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.options);
        auto bad = fixture::run(sim + c.options + " 2>&1");
        EXPECT_EQ(bad.status, 2);
        EXPECT_NE(bad.out.find(c.said), std::string::npos) << bad.out;
    }
    // A damaged battle is told of, and left out.
    put(f.dir + "/battles/ford.toml", "[[variant]]\ncomputer = [[1, 2, \"dragon\"]]\n");
    // The ford's file has just been replaced by one with an unknown kind of unit. The message has
    // to lead to the very entry, by file, variant, side and unit, and the battle asked for can
    // then no longer be played.
    auto damaged = fixture::run(sim + "--battle ford --seed 1 2>&1");
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.out.find("vorn-sim: battles/ford.toml: variant 1: computer: unit 1: expected [x, y, \"kind\"]"),
              std::string::npos)
        << damaged.out;
}

}
