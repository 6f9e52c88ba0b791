#include "session/run/pass_clock.h"

#include <cstdio>
#include <ctime>

namespace session {

namespace {

// The game's thread's CPU time and its waits so far, in nanoseconds.
long long thread_time_ns()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}

void PassClock::after_flip(long pass, const std::string &)
{
    long long now = thread_time_ns() + (waited ? waited() : 0);
    if (pass == 0) {
        last_ns = now;
        timed = worst_pass = over = 0;
        total_ms = worst = 0;
        return;
    }
    double ms = static_cast<double>(now - last_ns) / 1e6;
    last_ns = now;
    timed++;
    total_ms += ms;
    if (ms > worst) {
        worst = ms;
        worst_pass = pass;
    }
    if (ms > FRAME_MS)
        over++;
}

std::string PassClock::timedemo_line(long passes_played, double seconds) const
{
    // Six numbers of a run's length beside a line of 80 letters: it fits.
    char line[256];
    (void)std::snprintf(
        line, sizeof line,
        "timedemo: %ld passes in %.2f s, %.0f passes/s, mean %.3f ms, worst %.3f ms at pass %ld, %ld over "
        "16.7 ms",
        passes_played, seconds, seconds > 0 ? passes_played / seconds : 0.0, mean_ms(), worst_ms(), worst_at(),
        over_frame());
    return line;
}

}
