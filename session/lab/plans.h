// The families of plans, each a player who looks at the battle after every
// pass and, whenever the hand is free, decides what it does next.
#pragma once

#include "session/lab/hand.h"
#include "session/lab/lab.h"

#include <memory>

namespace lab {

class plan {
public:
    virtual ~plan() = default;
    // The battle after a pass; the hand has nothing left to do.
    virtual void tick(const snapshot &eye, hand &h) = 0;
};

std::unique_ptr<plan> make_plan(const plan_drawn &drawn, const ground &g);

}
