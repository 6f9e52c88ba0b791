// A script played into the game: after the flip of each pass, the events
// of the next pass are put in place, as the interrupt handlers would have.
#pragma once

#include "session/run/script.h"

#include <vector>

namespace session {

// A battle's recorded input: its events in pass order, none after its last
// pass, and whether it was recorded to its end (a replay's body).
struct recorded_input {
    std::vector<event> events;
    // The last pass to play: the recorded end, or for a recording that was
    // cut off (a crash, a killed game) the last pass it holds in full.
    long last_pass = 0;
    bool complete = false;   // closed by its end lines
};

class Playback {
public:
    Playback() = default;
    // The events in pass order; events of one pass keep their order.
    explicit Playback(std::vector<event> events);
    // Pass `pass` has just been flipped: applies the events of pass + 1.
    void after_flip(long pass);
    // Starts again from the first event.
    void rewind() { next_ = 0; }
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<event> &events() const { return events_; }

private:
    std::vector<event> events_;
    size_t next_ = 0;
};

}
