// vorn-lab's shared pieces: the battle's ground as the plans see it, the
// plans' families and parameters, what a played plan came to, and the
// battle's state after a pass as a player's eye takes it in.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace lab {

constexpr int SIDE = 100;   // squares a side
constexpr int SQUARES = SIDE * SIDE;

struct square {
    int x = -1, y = -1;
    bool valid() const { return x >= 0; }
};
inline int chebyshev(square a, square b)
{
    int dx = a.x > b.x ? a.x - b.x : b.x - a.x, dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    return dx > dy ? dx : dy;
}
inline long dist2(square a, square b)
{
    long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// A small generator of our own: the game's random numbers are the game's.
struct rng {
    uint64_t state;
    explicit rng(uint64_t seed) : state(seed) {}
    uint64_t next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
};
uint64_t mix(uint64_t a, uint64_t b, uint64_t c = 0);

// ---- The ground ------------------------------------------------------------

struct map_unit {
    square at;
    int code;   // map unit byte 1..6; odd ones are the player's
    bool player() const { return code % 2 == 1; }
    bool ranged() const { return code >= 3; }
};

// What the plans know of the map before the battle: the open squares,
// where the armies stand, and the way from the one to the other.
struct ground {
    std::vector<uint8_t> blocked = std::vector<uint8_t>(SQUARES, 0);   // an object stands there
    std::vector<map_unit> units;                                       // in map order
    square home, enemy;                                                // the open squares nearest each army's middle
    // Steps from home over open ground; -1 where it cannot be walked to.
    std::vector<int> from_home = std::vector<int>(SQUARES, -1);
    // The shortest walk from home to the enemy's middle, home first.
    std::vector<square> route;
    // The open squares within eight steps of home: where a rally at home
    // may be.
    std::vector<square> near_home;
    bool open(int x, int y) const { return x >= 0 && y >= 0 && x < SIDE && y < SIDE && !blocked[y * SIDE + x]; }
    bool reachable(square s) const { return s.valid() && from_home[s.y * SIDE + s.x] >= 0; }
};

// Reads the layers of a map file; false with the reason when the battle has
// no army on a side, or its armies cannot walk to each other.
bool read_ground(const std::vector<unsigned char> &map_file, ground &g, std::string &problem);

// ---- Plans -----------------------------------------------------------------

enum class family { idle, hold, attack, forward, formation, pullback, rush };
constexpr family FAMILIES[] = {family::idle,      family::hold,     family::attack, family::forward,
                               family::formation, family::pullback, family::rush};
constexpr int FAMILY_COUNT = static_cast<int>(std::size(FAMILIES));
const char *family_name(family f);
bool family_from_name(const std::string &name, family &f);

// How the army is cut into selections of at most 15.
enum class grouping { position, type, halves };
const char *grouping_name(grouping g);

// One plan: its family, its place, the seed of its battle and the
// parameters drawn for it.
struct plan_drawn {
    family fam = family::idle;
    int index = 0;            // the plan's number within its family
    unsigned int seed = 1;    // the game's seed
    uint64_t hand_seed = 0;   // the hand's own small hesitations
    int pace = 20;            // passes between two actions
    grouping groups = grouping::position;
    square rally;               // where the army gathers first
    square forward;             // the square held further on (forward), or the front (formation)
    square back;                // where the archers and casters stand (formation)
    int wait = 0;               // passes after the gathering orders before the next step
    int reissue = 0;            // passes between renewed attack orders (attack)
    int near = 0;               // how close the chasers may come (pullback), squares
    int cooldown = 0;           // passes between two pull-backs or two focus orders
    bool melee_focus = false;   // formation: the swordsmen too are sent at one enemy
    int late = 0;               // passes every input of the hand comes late
    // The square whose gathering this plan tells about, for the heat map.
    square gathered() const;
};

// Draws the parameters of plan `index` of family `f` on the ground.
plan_drawn draw_plan(family f, int index, unsigned int seed, const ground &g, const std::vector<square> &held);

// The squares the plan gathers on (its rally, the square it holds, its
// front and back) moved `by` squares towards one of the eight neighbours,
// each plan's in turn by its number, and kept on the world.
void move_squares(plan_drawn &p, int by);

// What a played plan came to.
struct outcome {
    int winner = 0;                           // 1 the player, -1 the computer, 0 not over by the limit
    int objective = -1;                       // the battle's objective that decided it (from 0), -1 none
    long passes = 0;                          // the battle's last pass
    int player_left = 0, computer_left = 0;   // units alive at the end
    int actions = 0;                          // mouse presses and keys typed
    bool held = false;                        // the computer held with I at the end
    double apm() const { return passes > 0 ? actions * 3600.0 / passes : 0.0; }
};

// ---- The battle as the eye sees it ------------------------------------------

struct unit_state {
    int id;   // the square the map placed it on, y * 100 + x
    square at;
    bool player;
    bool ranged;
    int action;   // the game's action code
    int health;
    int foe;   // id, -1 none
};

struct snapshot {
    long pass = 0;
    std::vector<unit_state> units;                               // the living ones, in the game's list order
    std::vector<int> occupant = std::vector<int>(SQUARES, -1);   // id on each square, -1 none
    std::vector<int> selected;                                   // ids, in selection order
    const unit_state *find(int id) const;
    int living(bool player) const;
};

}
