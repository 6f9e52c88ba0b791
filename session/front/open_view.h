// The view of a battle opened where the player's army stands, by the
// game's own input: a press on the mini-map made for the player at the
// first pass and let go at the next, which a replay records like any other.
// A watcher of the pass driver, before the recorder.
#pragma once

#include "session/front/assist.h"
#include "session/run/driver.h"

namespace session {

class OpenView : public Watcher {
public:
    // The next battle opens its view over square (x, y).
    void on(int x, int y);
    // The next battle opens where the game opens it.
    void off() { asked = false; }

    void after_flip(long pass, const std::string &typed) override;

private:
    bool asked = false;
    int x = 0, y = 0;
    Assist hand;
};

}
