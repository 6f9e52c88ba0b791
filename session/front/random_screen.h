// The random battle screen: a field for a battle's code, typed or pasted,
// the land and the armies' size the code holds, changed with Left and Right
// (the code following them), the level it is played at, "A new code" (a
// seed from the clock), Play and Back. Letters, digits, dashes and
// Backspace go to the code from any row, a paste replaces it; Play with a
// text that is no code says what a code looks like.
#pragma once

#include "session/front/screen.h"
#include "session/skirmish/skirmish.h"

#include <cstdint>
#include <functional>
#include <string>

namespace session {

class RandomScreen : public Screen {
public:
    // `new_seed` gives the seed of "A new code".
    RandomScreen(front_world &world, std::function<uint32_t()> new_seed);

    const char *name() const override { return "random"; }
    void enter() override;
    int row() const override { return selected; }
    void draw(canvas &c) const override;
    go event(const ui_event &e) override;

    // The code of the battle to play, as the field holds it, and the level.
    const std::string &code() const { return typed; }
    int level() const { return level_; }

    // The rows, from the top.
    enum row_id { CODE, LAND, SIZE, LEVEL, NEW_CODE, PLAY, BACK, ROWS };

private:
    int row_at(int x, int y) const;
    void move_to(int r);
    void change(int by);
    go take(int by);
    void type_code(const std::string &text);
    void choices_changed();
    bool typed_into(const ui_event &e);

    front_world &world;
    std::function<uint32_t()> new_seed;
    skirmish_choices choices;
    std::string typed;
    int level_ = NORMAL_LEVEL;
    int selected = CODE;
    bool entered = false;
};

// The seed of a new code: the clock's, at its finest.
uint32_t seed_from_clock();

}
