#include "hosts/browser/page_link.h"

#if VORN_PAGE_THREADS
#include <emscripten/threading.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#endif

namespace web {

#if VORN_PAGE_THREADS

namespace {

constexpr int FLIP_RING = 4096;   // ticks kept, one a pass
constexpr int EVENT_RING = 256;   // events that may wait for the game

// The block the game and the page share. Each counter is written by one side
// alone; the page reads and writes it where page_link_start tells it.
struct shared_link {
    std::int32_t serial;             // the pictures put in so far; the newest is picture[serial & 1]
    std::int32_t pass;               // the last pass flipped, -1 before the first
    std::int32_t leaving;            // by the page: a replay was handed over
    std::int32_t written;            // by the page: the events put in the ring so far
    std::int32_t read;               // the events the game has taken so far
    std::int32_t dropped;            // by the page: the events before this one are no more
    double flips[FLIP_RING];         // the tick of pass p, at p % FLIP_RING
    page_event events[EVENT_RING];   // event n at n % EVENT_RING
    std::uint32_t picture[2][PICTURE_PIXELS];
};

alignas(16) shared_link link;
bool started = false;

std::int32_t load(const std::int32_t &v) { return __atomic_load_n(&v, __ATOMIC_SEQ_CST); }
void store(std::int32_t &v, std::int32_t x) { __atomic_store_n(&v, x, __ATOMIC_SEQ_CST); }

void start()
{
    if (started)
        return;
    started = true;
    link.pass = -1;
    page_link_start(&link, offsetof(shared_link, flips), FLIP_RING, offsetof(shared_link, events), EVENT_RING,
                    offsetof(shared_link, picture), PICTURE_PIXELS);
}

}

void PageLink::show(const std::uint32_t *rgba)
{
    start();
    std::int32_t next = link.serial + 1;
    std::memcpy(link.picture[next & 1], rgba, sizeof link.picture[0]);
    store(link.serial, next);
    emscripten_futex_wake(&link.serial, INT_MAX);
}

void PageLink::flipped(int pass, double now)
{
    start();
    link.flips[pass % FLIP_RING] = now;
    store(link.pass, pass);
}

int PageLink::take(page_event *events, int most, int &leaving)
{
    start();
    std::int32_t read = std::max(link.read, load(link.dropped)), written = load(link.written);
    int n = 0;
    for (; n < most && read < written; n++, read++)
        events[n] = link.events[read % EVENT_RING];
    store(link.read, read);
    leaving = load(link.leaving);
    return n;
}

int PageLink::pass(int pass, double now, const std::uint32_t *rgba, page_event *events, int most, int &leaving)
{
    if (rgba)
        show(rgba);
    flipped(pass, now);
    return take(events, most, leaving);
}

#else

void PageLink::show(const std::uint32_t *rgba)
{
    page_show(reinterpret_cast<const unsigned char *>(rgba), XKIT_SCREEN_W, XKIT_SCREEN_H);
}

void PageLink::flipped(int pass, double now) { page_flipped_at(pass, now); }

int PageLink::take(page_event *events, int most, int &leaving) { return page_take_events(events, most, &leaving); }

int PageLink::pass(int pass, double now, const std::uint32_t *rgba, page_event *events, int most, int &leaving)
{
    return page_pass(pass, now, reinterpret_cast<const unsigned char *>(rgba), XKIT_SCREEN_W, XKIT_SCREEN_H, events,
                     most, &leaving);
}

#endif

}
