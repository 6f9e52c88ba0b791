// The settings screen: a row for each setting the host has, its value
// changed with Left and Right (or a click, the secondary button going
// back), each kept at once in the player's settings; "Back" under them.
// When they are more than the screen has room for, the settings scroll,
// with a mark beside them where more lie above or below, and Back stays.
#pragma once

#include "session/front/screen.h"
#include "session/store/settings.h"
#include "session/store/store.h"

#include <functional>
#include <vector>

namespace session {

class SettingsScreen : public Screen {
public:
    // A row for each of `rows` (the table's rows that the host offers);
    // `changed` hears of every change, once it is kept in `store`.
    SettingsScreen(front_world &world, settings &chosen, Store &store, std::vector<const setting_row *> rows,
                   std::function<void(const settings &)> changed)
        : world(world), chosen(chosen), store(store), rows(std::move(rows)), changed(std::move(changed))
    {
    }

    const char *name() const override { return "settings"; }
    void enter() override { selected = top = 0; }
    int row() const override { return selected; }
    void draw(canvas &c) const override;
    go event(const ui_event &e) override;
    // A press on setting `r`, forward (1) or back (-1), kept at once.
    void change(const setting_row &r, int by);

private:
    int setting_rows_shown() const;
    int line_of(int i) const;
    int row_at(int x, int y) const;
    void move_to(int i);
    go take(int by);

    front_world &world;
    settings &chosen;
    Store &store;
    std::vector<const setting_row *> rows;
    std::function<void(const settings &)> changed;
    int selected = 0, top = 0;
};

}
