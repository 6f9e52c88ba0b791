// The battles of the campaign: their files read and refused, the maps made
// for a variant and a level, the variant a seed picks, and the list of the
// title screen with the player's own battles.
#include "session/campaign/battle.h"
#include "session/campaign/compose.h"
#include "session/campaign/ladder.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using session::placed_unit;

// The parent folders are made first because an ofstream opens no file in a folder that is missing.
// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read back at once.
void put(const std::string &path, const std::string &text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

void put_map(const std::string &path, const fixture::bytes &map)
{
    fs::create_directories(fs::path(path).parent_path());
    fixture::write_file(path, map);
}

// The id "ford" and the path are fixed, and both show in results: the default name and map come
// from the id, the messages start with the path. A refused text fails the test but does not stop
// it, since a function that returns a value cannot use ASSERT; the caller then goes on with
// whatever b holds.
session::battle_def read(const std::string &text)
{
    session::battle_def b;
    std::string problem;
    EXPECT_TRUE(session::battle_from_text("ford", "battles/ford.toml", text, b, problem)) << problem;
    return b;
}

// ---- A battle's file ------------------------------------------------------------------

TEST(BattleFile, EveryKeyRead)
{
    // The doubled backslashes leave \n for the TOML reader to turn into line breaks, while the
    // single ones end lines of the file itself. The first [[variant]] is left empty on purpose.
    session::battle_def b =
        read("name = \"The ford\"\nbrief = \"Hold it.\\n\\nAll day.\"\nmap = \"battles/x.map\"\n"
             "view_on_army = true\n"
             "[[variant]]\n"
             "[[variant]]\nname = \"East\"\ncomputer = [[80, 40, \"archer\"], [81, 40, \"caster\"]]\n"
             "player = [[1, 2, \"swordsman\"]]\n"
             "[level.hard]\ncomputer = 3\narchers = -1\ncasters = 2\nadvance = -4\n"
             "add = [[60, 61, \"swordsman\"]]\nband = [10, 40]\n"
             "[[objective]]\nkind = \"survive\"\nseconds = 120\n"
             "[[objective]]\nkind = \"hold\"\narea = [40, 41, 44, 45]\nseconds = 30\nby = 90\n"
             "name = \"the ford\"\n"
             "[[objective]]\nkind = \"keep\"\nunit = [1, 2]\nname = \"the captain\"\n"
             "[[objective]]\nkind = \"within\"\nseconds = 180\n"
             "[medals]\nquick = 45\nleft = 8\n");
    EXPECT_EQ(b.name, "The ford");
    EXPECT_EQ(b.brief, "Hold it.\n\nAll day.");
    EXPECT_EQ(b.map, "battles/x.map");
    EXPECT_TRUE(b.view_on_army);
    ASSERT_EQ(b.variants.size(), 2u);
    // An empty [[variant]] still counts as a variant. With neither side set, both armies stay as
    // the map places them.
    EXPECT_FALSE(b.variants[0].sets_player || b.variants[0].sets_computer);
    EXPECT_EQ(b.variants[1].name, "East");
    // The code of a unit joins its kind and its side: "archer" in a computer list reads as C_BOW,
    // "swordsman" in a player list as P_SWORD.
    EXPECT_EQ(b.variants[1].computer, (std::vector<placed_unit>{{80, 40, session::C_BOW}, {81, 40, session::C_STAFF}}));
    EXPECT_EQ(b.variants[1].player, (std::vector<placed_unit>{{1, 2, session::P_SWORD}}));
    // Levels are stored by index, easy at 0 and hard at 2, and given tells a table that was
    // written from one that was not.
    const session::level_def &hard = b.levels[2];
    EXPECT_TRUE(hard.given && !b.levels[0].given);
    EXPECT_EQ(
        std::vector<int>({hard.computer, hard.archers, hard.casters, hard.advance, hard.band_low, hard.band_high}),
        std::vector<int>({3, -1, 2, -4, 10, 40}));
    EXPECT_EQ(hard.add, (std::vector<placed_unit>{{60, 61, session::C_SWORD}}));
    ASSERT_EQ(b.objectives.size(), 4u);
    std::vector<std::string> words;
    for (const auto &o : b.objectives)
        words.push_back(session::objective_words(o));
    // Seconds are shown as minutes and seconds, so 120 reads 2:00 and 90 reads 1:30. The words
    // follow the order of the objectives in the file.
    EXPECT_EQ(words, (std::vector<std::string>{"Survive until 2:00", "Hold the ford for 0:30 by 1:30",
                                               "Keep the captain alive", "Win within 3:00"}));
    // An area is written as two corners, so x1 is the third number of [40, 41, 44, 45].
    EXPECT_EQ(b.objectives[1].x1, 44);
    // The file gives seconds but the medal is kept in passes, sixty to the second: 45 becomes
    // 2700.
    EXPECT_EQ(b.medals.quick_passes, 45 * 60);
    EXPECT_EQ(b.medals.left, 8);
    // Nothing said: one variant, the map's, and its map beside it.
    session::battle_def plain = read("");
    EXPECT_EQ(plain.map, "battles/ford.map");
    EXPECT_EQ(plain.name, "ford");
    // With no [[variant]] at all there is still one entry, so variant 0 can be asked for in any
    // battle that was read.
    EXPECT_EQ(plain.variants.size(), 1u);
}

TEST(BattleFile, ADamagedFileIsRefusedWithOneLineNamingTheKeyAndWhatWasExpected)
{
    // said is only a part of the expected message, searched for below. A case can therefore stop
    // before a long list of keys, or leave out the path at the front.
    struct {
        const char *text, *said;
    } cases[] = {
        {"name = \"x\n", "battles/ford.toml: not TOML (line 1"},
        {"nmae = \"x\"\n", "battles/ford.toml: nmae: expected one of the keys name, brief, map"},
        {"name = 3\n", "battles/ford.toml: name: expected one line of at most 40 characters"},
        {"name = \"a\\u001b]0;x\"\n", "battles/ford.toml: name: expected one line"},
        {"brief = \"a\\u0007\"\n", "battles/ford.toml: brief: expected a text of at most 4000 characters"},
        {"view_on_army = 1\n", "battles/ford.toml: view_on_army: expected true or false"},
        {"variant = 3\n", "battles/ford.toml: variant: expected at most 99 tables [[variant]]"},
        {"[[variant]]\ncomputer = [[1, 2]]\n",
         "battles/ford.toml: variant 1: computer: unit 1: expected [x, y, \"kind\"] with x and y from 0 to 99"},
        {"[[variant]]\n[[variant]]\nplayer = [[1, 100, \"archer\"]]\n", "battles/ford.toml: variant 2: player: unit 1"},
        {"[[variant]]\nplayer = [[1, 2, \"knight\"]]\n", "the kind swordsman, archer or caster"},
        {"[[variant]]\ncolour = 1\n", "battles/ford.toml: variant 1: colour: expected one of the keys name, player"},
        {"[level.brutal]\n", "battles/ford.toml: level.brutal: expected one of the tables [level.easy]"},
        {"[level.easy]\ncomputer = 1.5\n", "battles/ford.toml: level.easy: computer: expected a whole number"},
        {"[level.easy]\nadvance = 100\n", "level.easy: advance: expected a whole number from -99 to 99"},
        {"[level.hard]\nband = [60, 40]\n", "battles/ford.toml: level.hard: band: expected [low, high]"},
        {"[[objective]]\nkind = \"escape\"\n", "battles/ford.toml: objective 1: kind: expected survive, hold, keep"},
        {"[[objective]]\nkind = \"survive\"\n",
         "battles/ford.toml: objective 1: seconds: expected a number of seconds"},
        {"[[objective]]\nkind = \"within\"\nseconds = 0\n", "objective 1: seconds: expected a whole number from 1"},
        {"[[objective]]\nkind = \"hold\"\nseconds = 5\narea = [3, 3, 2, 2]\n",
         "battles/ford.toml: objective 1: area: expected a square [x, y] or an area"},
        {"[[objective]]\nkind = \"keep\"\n", "battles/ford.toml: objective 1: unit: expected a square [x, y]"},
        {"[[objective]]\nkind = \"keep\"\nunit = [1, 1]\nseconds = 3\n", "objective 1: seconds: expected one of"},
        {"[medals]\nfast = 3\n", "battles/ford.toml: medals: fast: expected one of the keys quick, left"},
        {"[medals]\nleft = 0\n", "battles/ford.toml: medals: left: expected a whole number from 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A new battle and a new message for each case, so nothing left by one refusal can satisfy
        // the next.
        session::battle_def b;
        std::string problem;
        EXPECT_FALSE(session::battle_from_text("ford", "battles/ford.toml", c.text, b, problem));
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\x1b'), std::string::npos) << problem;
    }
}

// ---- The map of a variant and a level --------------------------------------------------

// A map with the player's three at the top left and the computer's eight
// in two rows of four at the bottom right, a wall of objects between them.
fixture::map_file small_map()
{
    fixture::map_file m;
    // Odd codes are the player's and even ones the computer's.
    m.unit(2, 2, 1).unit(3, 2, 3).unit(2, 3, 5);
    // k % 4 picks the column and k / 4 the row, two squares apart: k = 5 stands at 82,82. Even k
    // gives code 2 and odd k code 4, which makes four swordsmen and four archers, the numbers the
    // level cases start from.
    for (int k = 0; k < 8; k++)
        m.unit(80 + k % 4 * 2, 80 + k / 4 * 2, k % 2 ? 4 : 2);
    // Twenty objects at x = 50, y from 40 to 59. The refusal cases put units on 50,45 and 50,50
    // because of them.
    for (int y = 40; y < 60; y++)
        m.object(50, y, 1);
    return m;
}

std::vector<uint8_t> bytes_of(const fixture::map_file &m)
{
    // Kept in a variable because begin and end must come from the same container; two calls of
    // contents() could give two.
    fixture::bytes b = m.contents();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// Gives back the computer's army only, or an empty list when the map is refused. Without a problem
// pointer a refusal fails the test; with one, the message is handed over and the caller judges it.
std::vector<placed_unit> composed(const std::string &text, int variant, int level, std::string *problem = nullptr)
{
    session::battle_def b = read(text);
    std::vector<uint8_t> out;
    std::string why;
    bool ok = session::compose_map(b, "battles/ford.toml", bytes_of(small_map()), variant, level, out, why);
    if (problem)
        *problem = why;
    else
        EXPECT_TRUE(ok) << why;
    return ok ? session::map_units(out, false) : std::vector<placed_unit>{};
}

// Since the code includes the side, counting C_BOW never takes in the player's archers.
int count_kind(const std::vector<placed_unit> &units, int code)
{
    return static_cast<int>(
        std::count_if(units.begin(), units.end(), [&](const placed_unit &u) { return u.code == code; }));
}

TEST(Compose, TheNormalLevelOfTheMapsOwnPlacementIsTheMapItself)
{
    std::vector<uint8_t> map = bytes_of(small_map()), out;
    map.resize(30100, 7);   // what lies after the layers is not the game's
    std::string why;
    session::battle_def b = read("[level.normal]\ncomputer = 0\n");
    ASSERT_TRUE(session::compose_map(b, "battles/ford.toml", map, 0, session::NORMAL_LEVEL, out, why)) << why;
    // This form of std::equal looks only as far as out reaches, so the hundred bytes added to map
    // do not matter. An empty out would pass it too, which is why the size is checked as well.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), map.begin()));
    EXPECT_EQ(out.size(), 30000u);
}

TEST(Compose, LevelsChangeTheComputersArmyAlone)
{
    // The map starts with four swordsmen and four archers. A quarter of eight is two, and by
    // default swordsmen leave or join: 2 and 4, or 6 and 4. Changing archers or casters keeps the
    // total at eight and takes the difference from the swordsmen: two more archers leave two
    // swordsmen, one archer fewer and one caster more leave four. Units under add come on top of
    // the count: 8 + 3 + 1 = 12.
    struct {
        const char *text;
        int level;
        int units, swordsmen, archers, casters;
    } cases[] = {
        {"", 0, 6, 2, 4, 0},                                   // a quarter fewer, by default
        {"", 2, 10, 6, 4, 0},                                  // a quarter more
        {"[level.easy]\ncomputer = -20\n", 0, 1, -1, -1, 0},   // one stays
        {"[level.hard]\narchers = 2\n", 2, 8, 2, 6, 0},
        {"[level.hard]\narchers = -1\ncasters = 1\n", 2, 8, 4, 3, 1},
        {"[level.hard]\ncomputer = 3\nadd = [[70, 70, \"caster\"]]\n", 2, 12, -1, -1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at level " + std::to_string(c.level));
        std::vector<placed_unit> army = composed(c.text, 0, c.level);
        EXPECT_EQ(static_cast<int>(army.size()), c.units);
        // -1 in the table leaves a kind unchecked, where only the size of the army and its casters
        // are pinned down.
        if (c.swordsmen >= 0) {
            EXPECT_EQ(count_kind(army, session::C_SWORD), c.swordsmen);
        }
        if (c.archers >= 0) {
            EXPECT_EQ(count_kind(army, session::C_BOW), c.archers);
        }
        EXPECT_EQ(count_kind(army, session::C_STAFF), c.casters);
    }
    // Nearer the player's army, each unit on a square of its own, and the
    // player's army where it was.
    std::vector<placed_unit> near = composed("[level.hard]\nadvance = 20\n", 0, 2);
    // Eight, not ten: the quarter more of the hard level does not apply once the file has a
    // [level.hard] table, even one that leaves computer out.
    ASSERT_EQ(near.size(), 8u);
    std::set<std::pair<int, int>> squares;
    for (const placed_unit &u : near) {
        // The army starts at x 80 to 86 and y 80 to 82, so 74 asks every unit to have come at
        // least six squares closer on both axes without fixing the exact squares.
        EXPECT_LE(u.x, 74);
        EXPECT_LE(u.y, 74);
        squares.insert({u.x, u.y});
    }
    // A set drops duplicates, so two units on one square would leave fewer than eight.
    EXPECT_EQ(squares.size(), 8u);
    // composed() returns the computer's side alone, so the map is made again here to look at the
    // player's.
    session::battle_def b = read("[level.hard]\nadvance = 20\n");
    std::vector<uint8_t> out;
    std::string why;
    ASSERT_TRUE(session::compose_map(b, "x", bytes_of(small_map()), 0, 2, out, why));
    EXPECT_EQ(session::map_units(out, true), session::map_units(bytes_of(small_map()), true));
}

TEST(Compose, AVariantPlacesTheSidesItNames)
{
    const char *text = "[[variant]]\n[[variant]]\ncomputer = [[10, 90, \"archer\"], [12, 90, \"archer\"]]\n"
                       "[[variant]]\nplayer = [[90, 10, \"caster\"]]\n";
    // The empty variant keeps the map's eight. Level 1 is the normal one, so no count is changed
    // in this test.
    EXPECT_EQ(composed(text, 0, 1).size(), 8u);
    EXPECT_EQ(composed(text, 1, 1), (std::vector<placed_unit>{{10, 90, session::C_BOW}, {12, 90, session::C_BOW}}));
    session::battle_def b = read(text);
    std::vector<uint8_t> out;
    std::string why;
    ASSERT_TRUE(session::compose_map(b, "x", bytes_of(small_map()), 2, 1, out, why));
    // Naming a side replaces it whole: the map's three player units are gone and only the caster
    // is left, while the computer's eight stay.
    EXPECT_EQ(session::map_units(out, true), (std::vector<placed_unit>{{90, 10, session::P_STAFF}}));
    EXPECT_EQ(session::map_units(out, false).size(), 8u);
}

TEST(Compose, ArmiesThatCannotStandThereAreRefusedNamingTheVariant)
{
    // Variants and units are numbered from 1 in the messages, though from 0 in the code, and a
    // file without [[variant]] is still reported as variant 1. The unit at 2,2 clashes with the
    // player's swordsman of the map, because that variant names only the computer's side.
    struct {
        const char *text, *said;
    } cases[] = {
        {"[[variant]]\ncomputer = [[50, 45, \"archer\"]]\n",
         "battles/ford.toml: variant 1: computer: unit 1 at 50,45: an object stands there"},
        {"[[variant]]\n[[variant]]\nplayer = [[5, 5, \"archer\"], [5, 5, \"caster\"]]\n",
         "battles/ford.toml: variant 2: player: unit 2 at 5,5: another unit stands there"},
        {"[[variant]]\ncomputer = [[2, 2, \"archer\"]]\n", "variant 1: computer: unit 1 at 2,2: another unit"},
        {"[level.easy]\nadd = [[50, 50, \"archer\"]]\n", "variant 1: level.easy: add: unit 1 at 50,50: an object"},
        {"[[objective]]\nkind = \"keep\"\nunit = [9, 9]\n",
         "battles/ford.toml: objective 1: unit: no unit of yours starts on 9,9 in variant 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        session::battle_def b = read(c.text);
        std::string problem;
        // No variant or level is passed: one call has to find the fault in the second variant as
        // well as the one in the easy level.
        EXPECT_FALSE(session::check_battle(b, "battles/ford.toml", bytes_of(small_map()), problem));
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    }
}

TEST(Compose, TheSeedPicksEveryVariantAndAlwaysTheSame)
{
    std::vector<int> picked(3, 0);
    for (unsigned int seed = 1; seed <= 60; seed++) {
        int v = session::variant_for_seed(seed, 3);
        // These stop the test on a bad value, because v is used as an index into picked right
        // after.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        picked[static_cast<size_t>(v)]++;
        EXPECT_EQ(session::variant_for_seed(seed, 3), v);
        EXPECT_EQ(session::variant_for_seed(seed, 1), 0);
    }
    for (int n : picked)
        EXPECT_GE(n, 10);
}

// ---- The list ------------------------------------------------------------------------

TEST(Ladder, TheCampaignInItsOrderThenYourBattles)
{
    std::string data = fixture::temp_dir(), own = fixture::temp_dir();
    fixture::bytes map = small_map().contents();
    // copied has a map but no toml and no place in the ladder, and vornmap.map serves the river
    // battle, which has no map of its own name.
    for (const char *f : {"vornmap.map", "battles/lesson.map", "battles/copied.map", "battles/damaged.map"})
        put_map(data + "/" + f, map);
    put_map(own + "/battles/mine.map", map);
    // The same name as a battle of the data folder, to show that the player's copy gives way.
    put_map(own + "/battles/lesson.map", map);
    put(data + "/battles/ladder.toml", "order = [\"lesson\", \"river\", \"damaged\", \"gone\"]\n");
    put(data + "/battles/lesson.toml", "name = \"First lesson\"\nbrief = \"Gather.\"\n");
    put(data + "/battles/river.toml", "name = \"The river fort\"\nmap = \"vornmap.map\"\n");
    // This file reads well but puts an archer on the wall at 50,45, so it can only be refused once
    // it is held against its map.
    put(data + "/battles/damaged.toml", "[[variant]]\ncomputer = [[50, 45, \"archer\"]]\n");
    // Neither a map nor a battle's file: it must give no entry and no warning.
    put(data + "/battles/notes.txt", "");
    put(own + "/battles/mine.toml", "name = \"Mine\"\n[level.hard]\ncomputer = 2\n");
    put(own + "/battles/bad.toml", "name = [\n");
    std::vector<std::string> warnings;
    std::vector<session::battle_entry> list = session::battles_in(data, own, warnings);
    std::vector<std::string> ids, files;
    std::vector<bool> yours;
    for (const auto &b : list) {
        ids.push_back(b.id);
        files.push_back(b.file);
        yours.push_back(b.yours);
    }
    // The ladder's order comes first, without the damaged and the missing battle, then copied and
    // mine. vornmap gets no entry of its own here.
    EXPECT_EQ(ids, (std::vector<std::string>{"lesson", "river", "copied", "mine"}));
    EXPECT_EQ(files, (std::vector<std::string>{data + "/battles/lesson.map", data + "/vornmap.map",
                                               data + "/battles/copied.map", own + "/battles/mine.map"}));
    // copied lies in the data folder yet counts as the player's, because the ladder does not name
    // it.
    EXPECT_EQ(yours, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(list[0].name, "First lesson");
    EXPECT_EQ(list[0].brief, "Gather.");
    // Without a toml the name of the file stands in for the title.
    EXPECT_EQ(list[2].name, "copied");
    EXPECT_TRUE(list[3].def.levels[2].given);
    // One line each: the damaged battle, the name the ladder has no battle
    // for, the player's damaged file and the one named as a battle of the
    // data folder.
    ASSERT_EQ(warnings.size(), 4u) << testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("battles/damaged.toml: variant 1: computer: unit 1 at 50,45"), std::string::npos);
    EXPECT_EQ(warnings[1], "battles/ladder.toml: order: no battle named gone");
    EXPECT_NE(warnings[2].find(own + "/battles/bad.toml: not TOML"), std::string::npos) << warnings[2];
    EXPECT_EQ(warnings[3], own + "/battles/lesson.map: a battle of the data folder has that name; it is left out");
    for (const std::string &w : warnings)
        EXPECT_EQ(w.find('\n'), std::string::npos) << w;
}

TEST(Ladder, WithoutALadderTheDataFoldersBattlesTheDefaultFirst)
{
    std::string data = fixture::temp_dir();
    fixture::bytes map = small_map().contents();
    for (const char *f : {"vornmap.map", "battles/zeta.map", "battles/alpha.map", "battles/bad name.map"})
        put_map(data + "/" + f, map);
    // A folder whose name ends in .map must be passed over in silence, as must the map with a
    // space in its name: the only warning expected below is for the short map.
    fs::create_directory(data + "/battles/folder.map");
    put_map(data + "/battles/short.map", fixture::bytes(100, 0));
    std::vector<std::string> warnings;
    std::vector<session::battle_entry> list = session::battles_in(data, "", warnings);
    std::vector<std::string> ids;
    for (const auto &b : list)
        ids.push_back(b.id + (b.yours ? " (yours)" : ""));
    // vornmap leads although alpha sorts before it, and the rest follow by name. With no ladder,
    // none of them is marked as the player's, unlike copied in the test above.
    EXPECT_EQ(ids, (std::vector<std::string>{"vornmap", "alpha", "zeta"}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("short.map: a map of 100 bytes, not 30000"), std::string::npos) << warnings[0];
    // A ladder that is not one is said so, and the folder's order holds.
    put(data + "/battles/ladder.toml", "[[battle]]\nfile = \"battles/zeta.map\"\n");
    // Emptied so that the search below sees only what this second call reports.
    warnings.clear();
    EXPECT_EQ(session::battles_in(data, "", warnings).size(), 3u);
    // The whole line is searched for, not taken by position, since the short map is still in the
    // folder and may be reported too.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "battles/ladder.toml: order: expected the names of the battles, first to last, such as "
                        "order = [\"lesson\", \"siege\"]"),
              warnings.end())
        << testing::PrintToString(warnings);
}

}
