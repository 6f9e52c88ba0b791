// The chasers' routes kept between searches, by start and destination:
// chasers on the move ask again at every step, a chaser held up behind a
// friend asks the same at every pass, and those that follow each other
// along the same squares ask the same as their foe comes by again. Four
// routes share a set; a new one takes the place of the one asked for least
// lately. Routes are kept in a compact form, so that the long ones of a
// winding map fit too.
#include "game/path/search.h"

#include "game/core/core.h"

#include <cstring>

namespace vorn {

namespace {

constexpr int KEPT_SETS = 8192, KEPT_WAYS = 4;
// What the kept routes may take in all.
constexpr long KEPT_ROOM = 8L << 20;

kept_route kept[KEPT_SETS][KEPT_WAYS];
std::uint32_t asking = 0;
long kept_room_taken = 0;

inline kept_route *set_of(std::uint32_t key) { return kept[(key * 2654435761u) >> 19]; }
static_assert(KEPT_SETS == 1 << 13, "the set is the top bits of the key's hash");

// A step's direction from its offset, (dx + 1) + 3 (dy + 1): the eight
// neighbours in the search's order, north, south, west, east, north-west,
// north-east, south-west, south-east; 8 for no step.
constexpr unsigned char direction_of[9] = {4, 0, 5, 2, 8, 3, 6, 1, 7};
constexpr int step_of[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

constexpr unsigned int HEAD = 6;   // squares, run bytes, the first square
constexpr unsigned int RUN = 32;   // the longest run a byte holds

inline unsigned int read16(const unsigned char *p) { return p[0] | static_cast<unsigned int>(p[1]) << 8; }

inline void write16(unsigned char *p, unsigned int v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void give_up(kept_route *k)
{
    if (k->route) {
        kept_room_taken -= compact_size(k->route);
        myfree(k->route);
    }
    *k = {0, 0, nullptr, -1};
}

}

namespace {

// The runs of a route, written into `runs` when it is not null; -1 when two
// squares of it do not lie side by side, as no route of the search has.
long runs_of(const unsigned char *nodes, unsigned int count, unsigned char *runs)
{
    long made = 0;
    for (unsigned int k = 1; k < count;) {
        int dx = nodes[2 * k] - nodes[2 * k - 2], dy = nodes[2 * k + 1] - nodes[2 * k - 1];
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0))
            return -1;
        unsigned int length = 1;
        while (k + length < count && length < RUN && nodes[2 * (k + length)] - nodes[2 * (k + length) - 2] == dx &&
               nodes[2 * (k + length) + 1] - nodes[2 * (k + length) - 1] == dy)
            length++;
        if (runs)
            runs[made] = static_cast<unsigned char>(direction_of[(dx + 1) + 3 * (dy + 1)] << 5 | (length - 1));
        made++;
        k += length;
    }
    return made;
}

}

unsigned char *compact_route(const unsigned char *nodes, unsigned int count)
{
    if (count == 0 || count > 0xFFFF)
        return nullptr;
    long runs = runs_of(nodes, count, nullptr);
    if (runs < 0)
        return nullptr;
    unsigned char *block = static_cast<unsigned char *>(mymalloc(HEAD + runs));
    if (!block)
        return nullptr;
    write16(block, count);
    write16(block + 2, static_cast<unsigned int>(runs));
    block[4] = nodes[0];
    block[5] = nodes[1];
    runs_of(nodes, count, block + HEAD);
    return block;
}

unsigned int compact_size(const unsigned char *compact) { return HEAD + read16(compact + 2); }

unsigned int compact_nodes(const unsigned char *compact) { return read16(compact); }

path_type *route_of(const unsigned char *compact)
{
    unsigned int count = read16(compact), runs = read16(compact + 2);
    path_type *route = static_cast<path_type *>(mymalloc(2 + 2 * static_cast<long>(count)));
    if (!route)
        error("Malloc error while stripping start node.\n");
    setpathlength(route, 2 * count);
    // A square as one word, x in the low byte and y in the high: a step
    // adds its offset to the word, and no coordinate of a route leaves its
    // byte.
    unsigned char *out = route + 2;
    unsigned int square = compact[4] | compact[5] << 8;
    *out++ = static_cast<unsigned char>(square);
    *out++ = static_cast<unsigned char>(square >> 8);
    for (unsigned int r = 0; r < runs; r++) {
        unsigned char run = compact[HEAD + r];
        const int *d = step_of[run >> 5];
        const unsigned int step = static_cast<unsigned int>(d[0] + 256 * d[1]);
        for (unsigned int n = (run & (RUN - 1)) + 1; n > 0; n--) {
            square += step;
            *out++ = static_cast<unsigned char>(square);
            *out++ = static_cast<unsigned char>(square >> 8);
        }
    }
    return route;
}

std::uint32_t route_key(int startx, int starty, int endx, int endy)
{
    // The start as its path string holds it; the destination is inside the
    // world, or the object layer would have answered.
    return 1u << 31 | static_cast<std::uint32_t>(startx & 0xFF) << 22 |
           static_cast<std::uint32_t>(starty & 0xFF) << 14 | static_cast<std::uint32_t>(endy * WORLD_SIZE + endx);
}
static_assert(WORLD_SQUARES <= 1 << 14, "a destination fits its key");

kept_route *kept_find(std::uint32_t key)
{
    kept_route *set = set_of(key);
    for (int w = 0; w < KEPT_WAYS; w++) {
        if (set[w].key == key) {
            set[w].asked = ++asking;
            return &set[w];
        }
    }
    return nullptr;
}

kept_route *kept_make(std::uint32_t key)
{
    kept_route *set = set_of(key);
    kept_route *oldest = nullptr;
    for (int w = 0; w < KEPT_WAYS; w++) {
        if (set[w].task >= 0 && set[w].key)
            continue;
        if (!set[w].key) {
            oldest = &set[w];
            break;
        }
        if (!oldest || set[w].asked < oldest->asked)
            oldest = &set[w];
    }
    if (!oldest)
        return nullptr;
    give_up(oldest);
    *oldest = {key, ++asking, nullptr, -1};
    return oldest;
}

void kept_fill(kept_route *k, unsigned char *route)
{
    k->task = -1;
    if (!route) {
        give_up(k);
        return;
    }
    long size = compact_size(route);
    if (kept_room_taken + size > KEPT_ROOM) {
        myfree(route);
        give_up(k);
        return;
    }
    k->route = route;
    kept_room_taken += size;
}

void kept_forget()
{
    for (auto &set : kept)
        for (kept_route &k : set)
            give_up(&k);
    kept_room_taken = 0;
}

long kept_bytes() { return kept_room_taken; }

}
