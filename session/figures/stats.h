// The figures of a battle, counted as it is played: who began where, every
// blow and shot each unit gave, who felled whom and where, how many of each
// side were standing after each pass, and the player's selections and
// orders. Everything is counted from the game's own state and from the
// events of each pass (session/figures/events.h); nothing is estimated. A unit
// falls once, and its kill belongs to the unit whose blow took its last
// health; projectiles are counted as shots, never as damage.
//
// The statistics screen (session/figures/stats_screen.h) and the battle's report
// (session/figures/report.h) show them.
#pragma once

#include "session/draw/world_picture.h"
#include "session/figures/alerts.h"
#include "session/figures/events.h"
#include "session/run/outcome.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace session {

constexpr int PASSES_A_SECOND = 60;
// The actions of the player are counted in windows of ten seconds, and
// told as so many a minute.
constexpr long ACTION_WINDOW = 10 * PASSES_A_SECOND;

// The sides, as the game numbers them: 0 the computer's, 1 the player's.
constexpr int SIDES = 2;
const char *side_name(int side);   // "computer", "player"

// What the unit types are, by the game's type number: the swordsmen (0 and
// 1), the archers (2, 3) and the casters (4, 5), the player's the even ones.
constexpr int KINDS = 3;
int kind_of(int type);               // 0 swordsmen, 1 archers, 2 casters; -1 none
const char *kind_name(int kind);     // "swordsman", "archer", "caster"
const char *kind_plural(int kind);   // "swordsmen", "archers", "casters"

struct unit_figures {
    int id;               // as the trace names it: the square the map placed it on
    int type, side;       // the game's type number, and 1 the player's, 0 the computer's
    int x, y;             // where it began
    long died_at = -1;    // the pass of the blow that felled it; -1 it stood to the end
    int killed_by = -1;   // the unit whose blow felled it; -1 none
    int blows = 0;        // blows it struck, each 5 of its foe's health
    int shots = 0;        // projectiles it sent, one with each blow of a ranged type
    int kills = 0;        // units its blows felled
    int blows_taken = 0;
};

// How many of each side were standing after a pass; told at the first frame
// and whenever a count changed.
struct alive_count {
    long pass;
    std::array<int, SIDES> standing;
};

struct fall_figures {
    long pass;
    int unit, side, type;
    int x, y;   // the square it fell on
    int by;     // who felled it; -1 none
};

struct action_figures {
    long pass;
    happening kind;   // selection, move_order or attack_order
};

struct battle_figures {
    // How it ended: the side that won (1 the player, -1 the computer, 0
    // none, when the run stopped first) and after which pass.
    int winner = 0;
    ending how = ending::none;
    // A battle of the campaign: the winner its judge found (0: the game's),
    // and what the statistics say of it under their title.
    int judged = 0;
    std::string caption;
    long ended_at = -1;
    long first_blow = -1;                        // -1: none was struck
    std::array<long, SIDES> last_fell{-1, -1};   // when each side's last unit fell; -1 it has units left
    std::array<int, SIDES> start{}, left{};      // units at the first frame, and standing at the end
    std::vector<unit_figures> units;             // in the order of their names
    std::vector<alive_count> alive;
    std::vector<fall_figures> falls;
    std::vector<action_figures> actions;
    int alerts = 0;   // the player's units struck out of view that called

    // A battle begins with these units (their figures zero).
    void begin(std::vector<unit_figures> at_start);
    // An event of a pass, in the order they happened.
    void take(const battle_event &e);
    // Pass `pass` is over: its counts stand.
    void pass_over(long pass);
    void finish(int winner_side, ending how_it_ended, long last_pass);

    const unit_figures *unit(int id) const;
    // Units of a side and kind that fell.
    int losses(int side, int kind) const;
    // The player's actions in each window of ACTION_WINDOW passes, as so many
    // a minute; one window for each begun, up to the last pass.
    std::vector<int> actions_a_minute() const;
    // The player's actions a minute over the whole battle, rounded down.
    int average_actions_a_minute() const;

private:
    unit_figures *find(int id);
    std::array<int, SIDES> standing{};
};

// The world at the first frame, as the game had loaded it: its palette, the
// tiles, objects and standing units' bitmaps and the layers, for the
// pictures of the battle drawn after it is over.
struct battle_world {
    std::array<std::uint32_t, 256> colours{};   // 0xFFRRGGBB of each palette index
    std::vector<square_bitmap> tiles, objects, standing;
    std::vector<unsigned char> tile_layer, object_layer, unit_layer;
    bool empty() const { return tile_layer.empty(); }
};

// Reads it from the game; call at the first frame.
battle_world world_now();
// The world's picture, 2000 x 2000 palette indices.
std::vector<unsigned char> world_pixels(const battle_world &w);
// One pixel a square, 100 x 100, 0xFFRRGGBB: the colour that is most of the
// square's object where it has one, else of its tile, as the game's
// mini-map shows them.
std::vector<std::uint32_t> mini_picture(const battle_world &w);

// The figures counted after each flip: a watcher of the pass driver, added
// after the BattleEvents whose events it reads.
class BattleStats : public Watcher {
public:
    explicit BattleStats(const BattleEvents &events) : events(events) {}
    // The alerts to count, told of each pass before these figures.
    void alerts_from(const BattleAlerts *a) { alerts = a; }
    void after_flip(long pass, const std::string &typed) override;
    void ended(const battle_outcome &o, ending how) override;

    const battle_figures &figures() const { return figures_; }
    const battle_world &world() const { return world_; }
    // After the battle: a battle of the campaign's words (its name, level,
    // the objective that ended it) and the winner as its judge found it.
    void judged(int winner, const std::string &caption)
    {
        figures_.judged = winner;
        figures_.caption = caption;
    }

private:
    const BattleEvents &events;
    const BattleAlerts *alerts = nullptr;
    battle_figures figures_;
    battle_world world_;
};

}
