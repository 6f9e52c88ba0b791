// The random battle screen: a field for a battle's code, typed or pasted,
// the land and the armies' size the code holds, changed with Left and Right
// (the code following them), the level it is played at, "A new code" (a
// seed from the clock), Play and Back. Letters, digits, dashes and
// Backspace go to the code from any row, a paste replaces it; Play with a
// text that is no code says what a code looks like. A new code is measured
// where the front end can (the lab's plans played through it) and the seed
// kept whose battle is fair at the level; the figures show under the rows.
#pragma once

#include "session/front/screen.h"
#include "session/skirmish/skirmish.h"

#include <cstdint>
#include <functional>
#include <string>

namespace session {

// Makes the battle of `c` fair at `level` where it can, the seed it keeps
// in `c`, and says how it measured in `said` ("" when it was not
// measured); false, with why in `said`, when it could not be made.
using fair_maker = std::function<bool(skirmish_choices &c, int level, std::string &said)>;

class RandomScreen : public Screen {
public:
    // `new_seed` gives the seed of "A new code".
    RandomScreen(front_world &world, std::function<uint32_t()> new_seed);
    // How a new code is made fair; none: it is not measured.
    void make_fair_with(fair_maker f) { fair = std::move(f); }
    // The share of the measuring done, 0..1, drawn as a bar; below 0 none.
    void measuring(double done) { measured_share = done; }

    const char *name() const override { return "random"; }
    void enter() override;
    int row() const override { return selected; }
    void draw(canvas &c) const override;
    go event(const ui_event &e) override;

    // The code of the battle to play, as the field holds it, and the level.
    const std::string &code() const { return typed; }
    int level() const { return level_; }
    void set_level(int level);
    // What the lab found of the code in the field at `level`, "" when it
    // was not measured there.
    std::string figures_at(int level) const { return level == figures_level ? figures : ""; }

    // The rows, from the top.
    enum row_id { CODE, LAND, SIZE, LEVEL, NEW_CODE, PLAY, BACK, ROWS };

private:
    int row_at(int x, int y) const;
    void move_to(int r);
    void change(int by);
    go take(int by);
    void type_code(const std::string &text);
    void choices_changed();
    void make_new();
    bool typed_into(const ui_event &e);

    front_world &world;
    std::function<uint32_t()> new_seed;
    fair_maker fair;
    // How the code in the field measured; "" when it was not.
    std::string figures;
    int figures_level = -1;
    double measured_share = -1;
    skirmish_choices choices;
    std::string typed;
    int level_ = NORMAL_LEVEL;
    int selected = CODE;
    bool entered = false;
};

// The seed of a new code: the clock's, at its finest.
uint32_t seed_from_clock();

}
