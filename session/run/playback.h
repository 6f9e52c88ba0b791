// A script played into the game: after the flip of each pass, the events
// of the next pass are put in place, as the interrupt handlers would have.
#pragma once

#include "session/run/script.h"

#include <memory>
#include <vector>

namespace session {

// Events read as they are played, in pass order, from the first again
// when asked: a replay read line by line from its file.
class EventSource {
public:
    virtual ~EventSource() = default;
    // The next event; false when there are no more.
    virtual bool next(event &e) = 0;
    // From the first event again.
    virtual void rewind() = 0;
};

// A battle's recorded input: its events in pass order, none after its last
// pass, and whether it was recorded to its end (a replay's body).
struct recorded_input {
    std::vector<event> events;
    // Where set, the events come from it as they are played, and `events`
    // is empty.
    std::shared_ptr<EventSource> source;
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
    // The events of a source, which gives them in pass order.
    explicit Playback(std::shared_ptr<EventSource> source) : source_(std::move(source)) {}
    // Pass `pass` has just been flipped: applies the events of pass + 1.
    void after_flip(long pass);
    // Starts again from the first event.
    void rewind();

private:
    bool peek();

    std::vector<event> events_;
    size_t next_ = 0;
    std::shared_ptr<EventSource> source_;
    event pending_{};
    bool have_pending_ = false;
};

}
