// The title screen: the battles of the campaign in their order, then under
// "Your battles" the player's own, each with a small picture of its map,
// the armies' sizes and the medals it offers at the level chosen (those
// won in gold), then "Random battle", "Watch a replay" where the host
// lists replays, "Settings" and "Quit"; the chosen battle's map, army, brief and level
// beside and under the list. Those last rows always show; the battles above
// them scroll, with a mark beside the list where more lie above or below.
// Enter on a battle shows its briefing; Left and Right change the level.
//
// At launch the first battle not yet won is chosen, and the pointer chooses
// nothing until it moves: the window tells where the pointer stands when it
// opens, which is no choice of the player's.
#pragma once

#include "session/front/screen.h"

namespace session {

class TitleScreen : public Screen {
public:
    explicit TitleScreen(front_world &world) : world(world) {}
    // The list offers the host's replays.
    void list_replays(bool on) { replays_listed = on; }

    const char *name() const override { return "title"; }
    int row() const override { return selected; }
    void draw(canvas &c) const override;
    go event(const ui_event &e) override;

    // The list shows battle `index` chosen (back from its banner).
    void choose_battle(int index);
    // The game starts: the first battle not yet won is chosen (the first
    // when all are), whatever the pointer does until it moves.
    void launch();

private:
    // The lines of the battles' part of the list: a battle's index, or
    // YOURS for the heading of the player's own.
    static constexpr int YOURS = -1;
    std::vector<int> battle_lines() const;
    int line_of(int battle) const;
    int items() const;
    int after_battles(int i) const;
    int battle_rows() const;
    int row_of(int i) const;
    int item_at(int x, int y) const;
    void move_to(int i);
    go take() const;
    void draw_picture(canvas &c) const;
    void draw_list(canvas &c) const;
    void draw_chosen(canvas &c) const;

    front_world &world;
    bool replays_listed = false;
    int selected = 0, top = 0, last_battle = 0;
    // Since launch the pointer has not moved from where it was first seen.
    bool pointer_still = false, pointer_seen = false;
    int seen_x = 0, seen_y = 0;
};

}
