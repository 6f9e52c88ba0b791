// A battle of the campaign: a map and a file beside it, battles/NAME.toml,
// which says what the map alone cannot: the battle's name and its whole
// brief, the placements of the armies it may start from (its variants), its
// three levels, its objectives beyond the last unit and its medals.
//
//   name = "The ford"
//   brief = """Hold the ford ..."""
//   map = "battles/ford.map"          # from the folder that holds battles/;
//                                     # battles/NAME.map unless it says
//   view_on_army = true               # the view opens where your army stands
//
//   [[variant]]                       # one table a placement, the first
//   name = "From the east"            # picked as variant 1, and so on; a
//   computer = [[80, 40, "swordsman"], [82, 40, "archer"]]   # side left out
//   player = [[10, 50, "caster"]]                            # stands as the map has it
//
//   [level.easy]                      # easy, normal, hard: the armies alone
//   computer = -3                     # three fewer of the computer's units (more: +N)
//   archers = 2                       # two of its swordsmen are archers (-N: back)
//   casters = 1                       # one of its swordsmen is a caster
//   advance = -6                      # it starts six squares farther off
//   add = [[60, 60, "archer"]]        # and these besides
//   band = [70, 100]                  # the best plans' win rate the lab looks for
//
//   [[objective]]                     # any number, judged after every pass
//   kind = "survive"                  # survive, hold, keep, within
//   seconds = 120
//   # hold: area = [x0, y0, x1, y1] (or [x, y]), seconds, by (optional)
//   # keep: unit = [x, y] (one of yours starts there), name (optional)
//   # within: seconds
//
//   [medals]
//   quick = 90                        # won within 90 s
//   left = 8                          # won with at least 8 units left
//
// Every key may be left out: a map alone is a battle with one variant, the
// map's own placement, the levels made by default (a quarter fewer and a
// quarter more of the computer's units) and no objective. The normal level
// of the map's own placement is the map itself, byte for byte.
#pragma once

#include "session/store/settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace session {

// The map's unit bytes: the player's odd, the computer's even.
enum unit_code : int { P_SWORD = 1, C_SWORD = 2, P_BOW = 3, C_BOW = 4, P_STAFF = 5, C_STAFF = 6 };

struct placed_unit {
    int x = 0, y = 0;
    int code = 0;   // the map's unit byte
    bool operator==(const placed_unit &o) const { return x == o.x && y == o.y && code == o.code; }
};

struct variant_def {
    std::string name;   // "" for none
    bool sets_player = false, sets_computer = false;
    std::vector<placed_unit> player, computer;
};

struct level_def {
    bool given = false;   // in the file; else made by default
    int computer = 0;     // units more (+) or fewer (-)
    int archers = 0;      // swordsmen turned archers (-: archers turned swordsmen)
    int casters = 0;      // swordsmen turned casters (-: back)
    int advance = 0;      // squares nearer the player's army (-: farther)
    std::vector<placed_unit> add;
    int band_low = -1, band_high = -1;   // percent; -1: the lab's own
};

enum class objective_type { survive, hold, keep, within };
const char *objective_key(objective_type k);

struct objective_def {
    objective_type kind = objective_type::survive;
    long passes = 0;                      // survive, hold, within: how long, 60 a second
    long by_passes = 0;                   // hold: lost when not held by then; 0: never
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // hold: the area; keep: the unit's start square (x0, y0)
    std::string name;                     // the place or the unit, for the player; "" for its squares
};

struct medal_def {
    long quick_passes = 0;   // won within this; 0: no such medal
    int left = 0;            // won with at least so many left; 0: no such medal
};

// The reserved name the check finds is the compiler's own, in its copy of
// the levels.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
struct battle_def {
    std::string id;      // NAME of battles/NAME.toml (or of the map alone)
    std::string name;    // for the player
    std::string brief;   // whole, maybe several paragraphs
    std::string map;     // from the folder that holds battles/
    bool view_on_army = false;
    std::vector<variant_def> variants;   // at least one
    level_def levels[LEVELS];
    std::vector<objective_def> objectives;
    medal_def medals;
};

// The battle `id` from the text of its file, `label` naming the file in
// what is said: false, with one line naming the file, the key and what was
// expected, for a file that is not such a battle.
bool battle_from_text(const std::string &id, const std::string &label, const std::string &text, battle_def &out,
                      std::string &problem);

// The battle of a map with no file beside it.
battle_def plain_battle(const std::string &id, const std::string &map);

// The words of an objective for the player: "Survive until 2:00", "Hold
// the ford for 0:30", "Keep the captain alive", "Win within 3:00".
std::string objective_words(const objective_def &o);

}
