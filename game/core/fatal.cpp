// The fatal exit: there is no recovery anywhere in the game, so every
// failure it detects ends the run here.
#include "core/core.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>

namespace vorn {

void error(const char *message)
{
    restore_system();
    std::printf("%s\n", message);
    std::fflush(stdout);
    std::exit(255);
}

void fatal_raw(const char *message)
{
    restore_system();
    std::fputs(message, stdout);
    std::fflush(stdout);
    std::exit(255);
}

}
