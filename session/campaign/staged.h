// A battle of the campaign made ready to be played: its variant picked (by
// the seed, unless one is asked for), its map made for the variant and the
// level, the game pointed at it (vorn::mapfilename) and its judge set. A
// map that is the battle's own map file byte for byte is played from that
// file, as a map alone is, and its replay names that file as always;
// another is written into a file of its own, the player's alone, which goes
// when the battle does (or the program).
#pragma once

#include "session/campaign/judge.h"
#include "session/campaign/ladder.h"
#include "session/figures/report.h"
#include "session/replay/replay.h"

#include <string>
#include <vector>

namespace session {

class StagedBattle {
public:
    StagedBattle() = default;
    ~StagedBattle();
    StagedBattle(const StagedBattle &) = delete;
    StagedBattle &operator=(const StagedBattle &) = delete;

    // Makes `b` ready at `level`, its variant `variant` (from 0), or the
    // one `seed` picks when that is -1. False, with why, when its map
    // cannot be made or written.
    bool stage(const battle_entry &b, int level, int variant, unsigned int seed, std::string &why);
    // The game is pointed back at the data folder's own map.
    void clear();

    bool staged() const { return !map_.empty(); }
    const battle_entry &entry() const { return entry_; }
    int variant() const { return variant_; }
    int level() const { return level_; }
    // The file the game opens for the map, and whether it was made for
    // the battle (a random battle's always is: no file of the data folder
    // holds it, and its replay names none).
    const std::string &map() const { return map_; }
    bool made() const { return made_ || !entry_.random.empty(); }
    // The battle as its replay names it.
    named_battle named() const;
    // "First lesson (lesson), variant 2 of 3, normal level".
    std::string said() const;
    // For the player: "First lesson, hard level, variant 2 of 3", the
    // variant told where the battle has more than one.
    std::string title() const;
    // The units of a side as the map made for the battle places them.
    std::vector<placed_unit> units(bool player) const;
    // Where the view opens, on the middle of the player's army, for a
    // battle whose file asks for it; false for one that opens where the
    // game opens it, and for an army that stands whole in the view the game
    // opens (the north-west), which needs no press.
    bool view_on_army(int &x, int &y) const;

    // The battle's judge: a watcher of the driver that plays it.
    Judge judge;

private:
    battle_entry entry_;
    int variant_ = 0, level_ = NORMAL_LEVEL;
    std::string map_, hash_;
    std::vector<uint8_t> bytes_;
    bool made_ = false;
};

// Stages the battle `id` of the data folder's or the player's at `level`,
// its variant `variant` (from 0; -1 the seed's), for a run seeded `seed`.
// False, with why, when there is no such battle (why then lists those there
// are, and `warnings` has a line for each damaged one) or it cannot be
// staged.
bool stage_named(const std::string &id, int level, int variant, unsigned int seed, StagedBattle &staged,
                 std::string &why, std::vector<std::string> &warnings);

// The battle's name, title, variant and level in its report, and the
// objective that ended it and whether it was a practice, as its judge found.
void name_in_report(const StagedBattle &staged, report_source &source);

// The map to play the replay `file` on, as map_for_replay finds it, or for
// a replay of a random battle the battle its code makes (for the data
// folder, the working folder), or for a replay of a battle of the campaign
// that battle among `battles`, staged
// at the variant and level it names (its judge set to leave the ending to
// the replay): `map` is then the staged map. False, with the refusal, when
// the battle is not there, has no such variant or level, or makes another
// map than the one the replay was played on.
bool map_for_battle_replay(const replay_header &h, const std::string &file, const std::string &given,
                           const std::vector<battle_entry> &battles, StagedBattle &staged, std::string &map,
                           std::string &problem, bool map_option = true);

}
