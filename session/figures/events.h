// What happened in each pass of a battle, as the sounds and the statistics
// need it: blows and the shots that go with them, units falling and who
// felled them, projectiles arriving, and the player's selections and
// orders. Read from the game's state after each flip, and from the game's
// notice of each blow as it lands (the one thing the state after a flip
// cannot tell: two units striking the same foe in one pass both stand again
// once it falls). The battle itself is not touched.
//
// A watcher of the pass driver; watchers that read it are added to the
// driver after it, so that the events of a pass are there when they are
// told of the pass.
#pragma once

#include "session/run/driver.h"

#include <string>
#include <vector>

namespace vorn {
struct guy_type;
struct projectile_type;
}

namespace session {

enum class happening {
    blow,           // unit struck other (a ranged type's blow comes with its shot)
    shot,           // unit sent a projectile of `type` at other; x, y its square
    fall,           // unit was felled by other; x, y where it stood
    burst,          // a projectile of `type` reached x, y
    selection,      // the player changed the selection by a press
    move_order,     // the player sent the selected units to walk
    attack_order,   // the player sent them to attack
};

struct battle_event {
    happening kind;
    long pass;
    int unit = -1;    // the unit it concerns, named as in the trace; -1 none
    int other = -1;   // the unit struck, aimed at or the one who felled it
    int side = -1;    // the unit's side: 1 the player's, 0 the computer's
    int type = -1;    // the unit's type, or the projectile's
    int x = -1, y = -1;
};

class BattleEvents : public Watcher {
public:
    BattleEvents();
    ~BattleEvents() override;
    BattleEvents(const BattleEvents &) = delete;
    BattleEvents &operator=(const BattleEvents &) = delete;

    // The events of the pass just flipped, in the order they happened.
    const std::vector<battle_event> &last_pass() const { return current; }

    void after_flip(long pass, const std::string &typed) override;

private:
    static void blow_landed(const vorn::guy_type *striker, const vorn::guy_type *struck, bool fell);
    void note_blow(const vorn::guy_type *striker, const vorn::guy_type *struck, bool fell);
    void note_projectiles(long pass);
    void note_player(long pass);

    std::vector<battle_event> pending, current;
    // The projectiles seen at the last flip, and where each was going.
    std::vector<const vorn::projectile_type *> flying;
    std::vector<battle_event> flying_to;
    std::vector<const vorn::guy_type *> selection_before;
    int order_before = 0;
    int press_before = 0;
};

}
