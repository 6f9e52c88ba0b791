/*
 * Feeds recorded events into the game one pass ahead, from a sorted list or a source; peek holds
 * one event in pending_ until its pass comes.
 */
#include "session/run/playback.h"

#include <algorithm>

namespace session {

Playback::Playback(std::vector<event> events) : events_(std::move(events))
{
    // A stable sort keeps events of the same pass in their given order.
    std::stable_sort(events_.begin(), events_.end(), [](const event &a, const event &b) { return a.pass < b.pass; });
}

// The next event to play, from the list or the source.
bool Playback::peek()
{
    if (!source_) {
        if (next_ >= events_.size())
            return false;
        pending_ = events_[next_];
        return true;
    }
    if (!have_pending_)
        have_pending_ = source_->next(pending_);
    return have_pending_;
}

void Playback::after_flip(long pass)
{
    long next = pass + 1;
    while (peek() && pending_.pass <= next) {
        apply(pending_);
        next_++;
        have_pending_ = false;
    }
}

void Playback::rewind()
{
    next_ = 0;
    have_pending_ = false;
    if (source_)
        source_->rewind();
}

}
