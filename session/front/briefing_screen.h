// The briefing: what a battle chosen on the title screen asks before it
// begins. Its whole brief, its objectives, the armies by type, the level it
// will be played at and the medals still to earn there, with its map where
// the mini-map is and the armies' starts marked on it, the army where the
// panel is. Enter (or a click) begins, Esc goes back, Left and Right change
// the level, Up and Down go through a long brief.
#pragma once

#include "session/campaign/staged.h"
#include "session/front/screen.h"

#include <string>
#include <vector>

namespace session {

class BriefingScreen : public Screen {
public:
    explicit BriefingScreen(front_world &world) : world(world) {}

    // Battle `index` of the list, as `staged` has made it ready.
    void brief(int index, const StagedBattle &staged);
    // The random battle screen's battle (RANDOM_BATTLE), as `staged` has
    // made it ready, its map summed up in `map`, and what the lab's plans
    // found of it ("" when it was not measured); Esc goes back to that
    // screen.
    void brief_random(const StagedBattle &staged, map_summary map, std::string measured);

    const char *name() const override { return "briefing"; }
    void enter() override { first_line = 0; }
    int row() const override { return first_line; }
    void draw(canvas &c) const override;
    go event(const ui_event &e) override;

    // The lines it shows of the battle, from the top: its brief, its
    // objectives, the armies, the level and the medals.
    std::vector<std::string> lines() const;

private:
    front_world &world;
    int index = 0;
    const StagedBattle *battle = nullptr;
    int first_line = 0;
    map_summary random_map;
    std::string measured;
    // The screen Esc goes back to.
    screen_id back() const { return index == RANDOM_BATTLE ? screen_id::random : screen_id::title; }
};

// "6 swordsmen, 5 archers, 3 casters".
std::string army_words(const std::vector<placed_unit> &army);

}
