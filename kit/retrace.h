// The old display's retrace as a steady 60 Hz clock: tick k comes at
// t0 + k / 60 s. The hosts that keep the game's pace themselves read their
// own clocks and wait for the tick this one names.
#pragma once

namespace kit {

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

// The retrace on a host's clock, in nanoseconds of that clock.
class Retrace {
public:
    // A page flip at `now_ns`: the time of the tick it waits for, the next
    // one after now. The first flip starts the clock and waits for nothing.
    long long flip(long long now_ns)
    {
        if (!started) {
            started = true;
            t0 = now_ns;
            last = 0;
            return now_ns;
        }
        last = next_tick(now_ns - t0, last);
        return t0 + tick_ns(last);
    }

private:
    bool started = false;
    long long t0 = 0, last = 0;
};

}
