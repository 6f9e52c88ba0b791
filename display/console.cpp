// The console's character stream.
#include "console.h"

#include <deque>

namespace {
std::deque<unsigned char> typed;
bool quit_requested = false;
}

int kbhit()
{
    return quit_requested || !typed.empty();
}

int getch()
{
    // A quit request reads as one Esc (27) ahead of anything already typed; the typed characters
    // stay queued, and several requests before a read still give a single Esc.
    if (quit_requested) {
        quit_requested = false;
        return 27;
    }
    if (typed.empty())
        return 0;
    unsigned char c = typed.front();
    typed.pop_front();
    return c;
}

namespace display {

void console_put(unsigned char c) { typed.push_back(c); }
void console_request_quit() { quit_requested = true; }

void console_reset()
{
    typed.clear();
    quit_requested = false;
}

}
