// The old display's retrace as a steady clock: 60 ticks a second, tick k at
// t0 + k / 60 s. The hosts that keep the game's pace themselves read their
// own clocks and wait for the tick this one names. A battle played faster
// or slower has its flips wait for ticks of another rate; the clock then
// goes on from its last tick at the new rate.
#pragma once

namespace kit {

constexpr int RETRACE_HZ = 60;

// The tick after `last` that a flip `elapsed_ns` after t0 waits for, with
// `rate` ticks a second: the next one still to come, so a late pass skips
// the ticks it missed and the following passes keep their full length
// instead of hurrying.
inline long long next_tick(long long elapsed_ns, long long last, int rate = RETRACE_HZ)
{
    // Tick k lies at k * 10^9 / rate ns; the first tick later than elapsed_ns:
    long long k = elapsed_ns * rate / 1000000000LL + 1;
    return k > last + 1 ? k : last + 1;
}

// Tick k's time after t0, in whole nanoseconds (exact at 60 a second).
inline long long tick_ns(long long k, int rate = RETRACE_HZ) { return k * 1000000000LL / rate; }

// The retrace on a host's clock, in nanoseconds of that clock.
class Retrace {
public:
    // A page flip at `now_ns`: the time of the tick it waits for, the next
    // one after now, with `rate` ticks a second. The first flip starts the
    // clock and waits for nothing; a flip at another rate than the last
    // starts the new rate's ticks at the last tick.
    long long flip(long long now_ns, int rate = RETRACE_HZ)
    {
        if (!started) {
            started = true;
            t0 = now_ns;
            last = 0;
            hz = rate;
            return now_ns;
        }
        if (rate != hz) {
            t0 += tick_ns(last, hz);
            last = 0;
            hz = rate;
        }
        last = next_tick(now_ns - t0, last, hz);
        return t0 + tick_ns(last, hz);
    }

private:
    bool started = false;
    long long t0 = 0, last = 0;
    int hz = RETRACE_HZ;
};

}
