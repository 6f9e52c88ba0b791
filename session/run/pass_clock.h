// How long the passes of a run take: a watcher of the pass driver that
// times each pass from the flip before it to its own, by the CPU time of
// the game's thread plus the time that thread waited for work done for it
// on other threads; so that a busy machine's other work does not count, and
// work moved to a thread is not hidden. Pass 0, the opening of the battle,
// is not timed.
#pragma once

#include "session/run/driver.h"

#include <string>

namespace session {

class PassClock : public Watcher {
public:
    // `waited_ns`: how long the game's thread has waited for work of other
    // threads so far, in nanoseconds (vorn::route_wait_ns: the routes worked
    // out ahead); null where it never waits.
    explicit PassClock(long long (*waited_ns)() = nullptr) : waited(waited_ns) {}

    // A pass longer than this has dropped a frame: 1/60 s.
    static constexpr double FRAME_MS = 1000.0 / 60.0;

    void after_flip(long pass, const std::string &typed) override;

    long passes() const { return timed; }
    double mean_ms() const { return timed ? total_ms / timed : 0.0; }
    double worst_ms() const { return worst; }
    long worst_at() const { return worst_pass; }
    long over_frame() const { return over; }

    // The timedemo's line, without its line end:
    // "timedemo: P passes in T s, R passes/s, mean M ms, worst W ms at pass K, N over 16.7 ms".
    std::string timedemo_line(long passes_played, double seconds) const;

private:
    long long (*waited)();
    long long last_ns = -1;
    long timed = 0, worst_pass = 0, over = 0;
    double total_ms = 0, worst = 0;
};

}
