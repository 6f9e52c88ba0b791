#include "session/run/playback.h"

#include <algorithm>

namespace session {

Playback::Playback(std::vector<event> events) : events_(std::move(events))
{
    std::stable_sort(events_.begin(), events_.end(), [](const event &a, const event &b) { return a.pass < b.pass; });
}

void Playback::after_flip(long pass)
{
    long next = pass + 1;
    while (next_ < events_.size() && events_[next_].pass <= next)
        apply(events_[next_++]);
}

}
