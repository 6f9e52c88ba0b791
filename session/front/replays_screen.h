// The replays screen: the host's replays, the newest first, each with when
// it was played, its battle, how it ended and how long it lasted; Enter or
// a click watches one in the host's viewer.
#pragma once

#include "session/front/front_host.h"
#include "session/front/screen.h"
#include "session/run/driver.h"

#include <vector>

namespace session {

class ReplaysScreen : public Screen {
public:
    ReplaysScreen(front_world &world, FrontReplays &replays, Device &device)
        : world(world), replays(replays), device(device)
    {
    }

    const char *name() const override { return "replays"; }
    int row() const override { return selected; }
    // The list is read again.
    void enter() override;
    void draw(canvas &c) const override;
    go event(const ui_event &e) override;

private:
    int first_row() const;
    int row_at(int x, int y) const;
    void watch();

    front_world &world;
    FrontReplays &replays;
    Device &device;
    std::vector<replay_item> list;
    int selected = 0;
};

}
