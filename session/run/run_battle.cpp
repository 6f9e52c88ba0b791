/*
 * Runs one battle from a seed, with the driver as the game's host.
 */
#include "session/run/run_battle.h"

#include "game/vorn.h"

#include <cstdio>
#include <ctime>

namespace session {

int run_battle(Driver &driver, unsigned int seed)
{
    // Clears what an earlier run left, so one driver can play several battles.
    driver.begin_run();
    HostGuard guard(driver);
    return vorn::vorn_main(seed);
}

unsigned int seed_or_clock(bool given, unsigned int seed)
{
    return given ? seed : static_cast<unsigned int>(std::time(nullptr));
}

void end_count_line()
{
    (void)std::fputc('\n', stdout);
    (void)std::fflush(stdout);
}

}
