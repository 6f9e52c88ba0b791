// Random battles: from a seed and a few choices, a whole battle (the world's
// terrain and objects, both armies, a name, a brief and its objectives),
// always playable, made the same byte for byte on every machine. The code
// that names one is in code.h, the check that it plays in playable.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace session {

// The generator's version: a code names it, and a code of another version
// is refused rather than read as a different battle.
constexpr int SKIRMISH_VERSION = 2;

enum class land_kind : int { field, woods, river, hills, village, fort };
enum class army_size : int { small, medium, large };
enum class army_mix : int { mixed, foot, ranged };
// Where the enemy starts; the player's army always starts in the
// north-west, where the view opens.
enum class enemy_start : int { opposite, east, south, centre };
enum class objective_kind : int { wipe_out, hold, survive };

struct skirmish_choices {
    land_kind land = land_kind::field;
    army_size size = army_size::small;
    army_mix mix = army_mix::mixed;
    enemy_start enemy = enemy_start::opposite;
    // Both halves of the world and both armies each other's reflection.
    bool mirrored = false;
    objective_kind objective = objective_kind::wipe_out;
    uint32_t seed = 0;
};

// Each choice's words, as the programs take them and the brief tells them,
// in the order of its values.
struct choice_words {
    const char *option;   // "--land"
    std::vector<const char *> words;
};
const choice_words &land_words();
const choice_words &size_words();
const choice_words &mix_words();
const choice_words &start_words();
const choice_words &objective_words();
// The value of `word` among `w`'s words, or -1.
int choice_of(const choice_words &w, const std::string &word);

// False, with the reason, for choices no battle is made of (a mirrored
// battle with the enemy in the centre).
bool check_choices(const skirmish_choices &c, std::string &why);

// The numbers of pictures in the data folder's tile and object sets: the
// ground is found in them by name, and a picture a set has not got is
// stood in for by one it has.
struct set_counts {
    int tiles = 160;
    int objects = 160;
};
// The counts from the data folder's set files; false, with the reason, when
// one cannot be read or holds no picture.
bool read_set_counts(const std::string &data_dir, set_counts &counts, std::string &problem);

struct skirmish_objective {
    objective_kind kind = objective_kind::wipe_out;
    int x = 0, y = 0, radius = 0;   // hold: the ground to hold
    long passes = 0;                // hold and survive: for how long
    std::string text;               // one line for the briefing
};

struct skirmish_battle {
    skirmish_choices choices;
    std::vector<unsigned char> map;   // the map file's 30000 bytes
    std::string name, brief;
    std::vector<skirmish_objective> objectives;
    int player_units = 0, enemy_units = 0;   // on the map
    // The computer's units at each level (easy, normal, hard): the map's
    // armies are as many, and the battle's file adds the rest.
    int computer_units[3] = {};
    // Where the player's army stands: the square to open the view over.
    int army_x = 0, army_y = 0;
};

// The battle of these choices (checked by check_choices) for sets of these
// counts.
skirmish_battle make_skirmish(const skirmish_choices &c, const set_counts &counts = {});

}
