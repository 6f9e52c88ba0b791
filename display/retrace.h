// The old display's retrace as a steady 60 Hz clock: tick k comes at
// t0 + k / 60 s. Shared by the hosts that keep the game's pace themselves.
#pragma once

namespace display {

// The tick after `last` that a flip `elapsed_ns` after t0 waits for: the next
// one still to come, so a late pass skips the ticks it missed and the
// following passes keep their full length instead of hurrying.
inline long long next_tick(long long elapsed_ns, long long last)
{
    // Tick k lies at k * 10^9 / 60 ns; the first tick later than elapsed_ns:
    long long k = elapsed_ns * 60 / 1000000000LL + 1;
    return k > last + 1 ? k : last + 1;
}

inline long long tick_ns(long long k)
{
    return k * 50000000LL / 3;   // k * 10^9 / 60, exact for whole ticks
}

}
