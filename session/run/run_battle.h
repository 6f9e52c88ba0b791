// A battle played through the pass driver, as every host, tool, test and
// benchmark plays one: the driver's run begun, the driver set as the kit's
// host for as long as the game runs, and no host again once it is over,
// also when it is left by an exception. And the seed a battle is played
// with when none was given.
#pragma once

#include "kit/host.h"
#include "session/run/driver.h"

namespace session {

// While it lives, the game's flips reach `host`; once it goes, they reach
// no host at all (the kit's null host).
class HostGuard {
public:
    explicit HostGuard(kit::Host &host) { kit::set_host(&host); }
    ~HostGuard() { kit::set_host(nullptr); }
    HostGuard(const HostGuard &) = delete;
    HostGuard &operator=(const HostGuard &) = delete;
};

// Plays one battle of the data folder's map (vorn::mapfilename) with `seed`
// through `driver`, from the start of its run; the game's status.
int run_battle(Driver &driver, unsigned int seed);

// The seed given, or the clock's seconds when none was.
unsigned int seed_or_clock(bool given, unsigned int seed);

// Ends the game's count line ("Number of guys = 45"), which has no line end
// of its own, so that each run's stands on a line of its own on standard
// output. That text is for whoever watches: a standard output that cannot
// take it stops nothing.
void end_count_line();

}
