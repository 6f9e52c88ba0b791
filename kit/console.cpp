// The console's character stream.
#include "kit/console.h"

#include <deque>

namespace {
std::deque<unsigned char> typed;
bool quit_requested = false;
bool keeping = false;
std::string reads;

int handed_out(unsigned char c)
{
    // Keeps the Esc of a requested quit too, but not the 0 of an empty stream, which getch returns
    // without coming here.
    if (keeping)
        reads.push_back(static_cast<char>(c));
    return c;
}
}

int kbhit() { return quit_requested || !typed.empty(); }

int getch()
{
    if (quit_requested) {
        quit_requested = false;
        return handed_out(27);
    }
    if (typed.empty())
        return 0;
    unsigned char c = typed.front();
    typed.pop_front();
    return handed_out(c);
}

namespace kit {

void console_put(unsigned char c) { typed.push_back(c); }
void console_request_quit() { quit_requested = true; }

void console_reset()
{
    // Whether reads are kept stays as it was; only those not yet taken are dropped.
    typed.clear();
    quit_requested = false;
    reads.clear();
}

void console_keep_reads(bool on)
{
    keeping = on;
    reads.clear();
}

std::string console_take_reads()
{
    std::string taken;
    // The swap leaves reads empty, so each character is taken once.
    taken.swap(reads);
    return taken;
}

}
