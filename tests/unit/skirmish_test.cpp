// Random battles: every land and army size makes a battle that can be
// fought, the same code the same battle on every run and thread, and a code
// that is not one is refused.
#include "session/skirmish/code.h"
#include "session/skirmish/playable.h"
#include "session/skirmish/skirmish.h"

#include "game/world/formats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using namespace session;
using vorn::format::MAP_LAYER_BYTES;

namespace {

uint64_t fnv1a(const std::vector<unsigned char> &bytes)
{
    uint64_t h = 14695981039346656037ULL;
    for (unsigned char b : bytes)
        h = (h ^ b) * 1099511628211ULL;
    return h;
}

skirmish_choices choose(land_kind land, army_size size, uint32_t seed, enemy_start enemy = enemy_start::opposite,
                        bool mirrored = false)
{
    skirmish_choices c;
    c.land = land;
    c.size = size;
    c.seed = seed;
    c.enemy = enemy;
    c.mirrored = mirrored;
    return c;
}

const land_kind LANDS[] = {land_kind::field, land_kind::woods,   land_kind::river,
                           land_kind::hills, land_kind::village, land_kind::fort};
const enemy_start STARTS[] = {enemy_start::opposite, enemy_start::east, enemy_start::south, enemy_start::centre};

std::string named(const skirmish_choices &c)
{
    return std::string(land_words().words[static_cast<size_t>(c.land)]) + " " +
           size_words().words[static_cast<size_t>(c.size)] + " " + start_words().words[static_cast<size_t>(c.enemy)] +
           (c.mirrored ? " mirrored" : "") + " seed " + std::to_string(c.seed);
}

// Fought as made: playable, each side's army of its size, the player's in
// the world's north-west.
void expect_fought(const skirmish_choices &c)
{
    skirmish_battle b = make_skirmish(c);
    std::string problem;
    ASSERT_TRUE(playable(b.map, problem)) << named(c) << ": " << problem;
    const int least[] = {10, 30, 100}, most[] = {15, 60, 200};
    int size = static_cast<int>(c.size);
    for (int n : {b.player_units, b.enemy_units}) {
        EXPECT_GE(n, least[size]) << named(c);
        EXPECT_LE(n, most[size]) << named(c);
    }
    if (c.mirrored) {
        EXPECT_EQ(b.player_units, b.enemy_units) << named(c);
    }
    if (c.size != army_size::large) {   // a large army reaches past the opening view
        for (int s = 0; s < MAP_LAYER_BYTES; s++)
            if (unsigned char u = b.map[2 * static_cast<size_t>(MAP_LAYER_BYTES) + static_cast<size_t>(s)]; u & 1) {
                EXPECT_LT(s % 100, 11) << named(c);
                EXPECT_LT(s / 100, 11) << named(c);
            }
    }
    EXPECT_FALSE(b.name.empty());
    ASSERT_EQ(b.objectives.size(), 1u);
    EXPECT_NE(b.brief.find(b.objectives[0].text), std::string::npos) << b.brief;
}

}

TEST(Skirmish, EveryLandAndSizeIsPlayableOnManySeeds)
{
    for (land_kind land : LANDS)
        for (army_size size : {army_size::small, army_size::medium, army_size::large})
            for (uint32_t seed = 0; seed < 12; seed++)
                expect_fought(choose(land, size, seed * 2654435761u));
}

TEST(Skirmish, EveryStartMirroredOrNotIsPlayable)
{
    for (land_kind land : LANDS)
        for (enemy_start enemy : STARTS)
            for (bool mirrored : {false, true})
                for (uint32_t seed = 100; seed < 104; seed++)
                    if (!mirrored || enemy != enemy_start::centre)
                        expect_fought(choose(land, army_size::medium, seed, enemy, mirrored));
}

TEST(Skirmish, AMirroredBattleIsItsOwnReflection)
{
    // The enemy's half is the player's turned about the middle, each unit
    // of the player's an enemy's of the same kind there.
    skirmish_battle b = make_skirmish(choose(land_kind::river, army_size::medium, 5, enemy_start::opposite, true));
    for (int s = 0; s < MAP_LAYER_BYTES; s++) {
        size_t here = static_cast<size_t>(s), there = static_cast<size_t>(MAP_LAYER_BYTES - 1 - s);
        ASSERT_EQ(b.map[MAP_LAYER_BYTES + here] != 0, b.map[MAP_LAYER_BYTES + there] != 0) << s;
        unsigned char u = b.map[2 * MAP_LAYER_BYTES + here], v = b.map[2 * MAP_LAYER_BYTES + there];
        if (u & 1) {
            ASSERT_EQ(v, u + 1) << s;
        }
    }
}

TEST(Skirmish, TheSameChoicesMakeTheSameBattleOnEveryThread)
{
    skirmish_choices c = choose(land_kind::village, army_size::large, 77);
    std::vector<unsigned char> first = make_skirmish(c).map;
    std::vector<std::vector<unsigned char>> made(4);
    std::vector<std::thread> threads;
    for (auto &m : made)
        threads.emplace_back([&m, c] { m = make_skirmish(c).map; });
    for (std::thread &t : threads)
        t.join();
    for (const auto &m : made)
        EXPECT_EQ(m, first);
    // Another seed or another choice is another battle.
    EXPECT_NE(make_skirmish(choose(land_kind::village, army_size::large, 78)).map, first);
    EXPECT_NE(make_skirmish(choose(land_kind::fort, army_size::large, 77)).map, first);
}

TEST(Skirmish, ACodeNamesTheSameWorldOnEveryMachine)
{
    // Held to the bytes this version of the generator makes: a change that
    // moves them makes the codes players share name other battles, and
    // must come with a new SKIRMISH_VERSION.
    struct known {
        const char *code;
        uint64_t hash;
    };
    const known battles[] = {
        {"4000-0000-044", 0xe98954e2bc5b7539ULL},   // a small field
        {"4J60-2D6R-VW3", 0xb417f659d53517abULL},   // a river, mirrored, the enemy east
        {"5CWV-5M2Y-000", 0x6500e2d8cf808f8cULL},   // a large fort in the middle
        {"5100-0000-0W8", 0x098dd920367bcfa5ULL},   // a small village of archers and casters
    };
    for (const known &k : battles) {
        skirmish_choices c;
        std::string why;
        ASSERT_TRUE(read_skirmish_code(k.code, c, why)) << why;
        EXPECT_EQ(fnv1a(make_skirmish(c).map), k.hash) << k.code;
    }
}

TEST(Skirmish, FewerPicturesStillMakeABattle)
{
    // A data folder whose sets have other pictures, or fewer: every code
    // stays inside the sets, and what a set lacks another of its pictures
    // stands in for.
    for (set_counts n : {set_counts{1, 1}, set_counts{9, 4}, set_counts{30, 30}})
        for (land_kind land : LANDS) {
            skirmish_battle b = make_skirmish(choose(land, army_size::small, 3), n);
            for (int s = 0; s < MAP_LAYER_BYTES; s++) {
                ASSERT_LT(b.map[static_cast<size_t>(s)], n.tiles);
                ASSERT_LE(b.map[static_cast<size_t>(MAP_LAYER_BYTES + s)], n.objects);
            }
            std::string problem;
            EXPECT_TRUE(playable(b.map, problem)) << problem;
        }
}

TEST(SkirmishCode, ChoicesGoRoundThroughTheirCode)
{
    const skirmish_choices cases[] = {
        choose(land_kind::field, army_size::small, 0),
        choose(land_kind::fort, army_size::large, 0xFFFFFFFFu, enemy_start::centre),
        choose(land_kind::river, army_size::medium, 123456789, enemy_start::south, true),
    };
    for (skirmish_choices c : cases) {
        c.mix = army_mix::ranged;
        c.objective = objective_kind::survive;
        std::string code = skirmish_code(c), why;
        ASSERT_EQ(code.size(), 13u) << code;
        skirmish_choices back;
        ASSERT_TRUE(read_skirmish_code(code, back, why)) << code << ": " << why;
        EXPECT_EQ(skirmish_code(back), code);
        // Typed in small letters, without the dashes, O for 0.
        std::string typed;
        for (char ch : code)
            if (ch != '-')
                typed += ch == '0' ? 'o' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        ASSERT_TRUE(read_skirmish_code(typed, back, why)) << typed << ": " << why;
        EXPECT_EQ(skirmish_code(back), code);
    }
}

TEST(SkirmishCode, AnyOneLetterMistypedIsRefused)
{
    std::string code = skirmish_code(choose(land_kind::hills, army_size::medium, 987654321));
    const std::string digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (size_t k = 0; k < code.size(); k++)
        for (char d : digits) {
            if (code[k] == '-' || code[k] == d)
                continue;
            std::string typo = code, why;
            typo[k] = d;
            skirmish_choices c;
            EXPECT_FALSE(read_skirmish_code(typo, c, why)) << typo;
        }
}

TEST(SkirmishCode, WhatIsNoCodeIsRefusedSayingWhatACodeIs)
{
    std::string good = skirmish_code(choose(land_kind::woods, army_size::small, 42));
    const struct {
        std::string code;
        const char *why;
    } cases[] = {
        {"", "too short"},
        {good.substr(0, good.size() - 1), "too short"},
        {good + "7", "too long"},
        {good.substr(0, 3) + "U" + good.substr(4), "a letter no code has"},
        {good.substr(0, 5) + "!" + good.substr(6), "a letter no code has"},
        {std::string(good.rbegin(), good.rend()), "wrong or two are swapped"},
    };
    for (const auto &c : cases) {
        skirmish_choices choices;
        std::string why;
        EXPECT_FALSE(read_skirmish_code(c.code, choices, why)) << c.code;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.code << ": " << why;
        EXPECT_NE(why.find(CODE_LOOKS), std::string::npos) << why;
    }
}

TEST(SkirmishCode, ACodeOfAnotherVersionIsRefusedSayingWhose)
{
    // The same choices and seed as 4J60-2D6R-VW3, made by the versions
    // before and after this one.
    const struct {
        const char *code, *why;
    } cases[] = {
        {"2J60-2D6R-VWQ", "made by an older version of the battle maker (1, this one makes 2)"},
        {"6J60-2D6R-VWF", "of a newer version of the battle maker (3, this one makes 2)"},
    };
    for (const auto &c : cases) {
        skirmish_choices choices;
        std::string why;
        EXPECT_FALSE(read_skirmish_code(c.code, choices, why)) << c.code;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.code << ": " << why;
    }
}
