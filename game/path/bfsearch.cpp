// The greedy best-first search: every candidate route is weighed only by the
// squared distance from its end to the destination, and the lightest is
// extended next. On open ground it runs straight at the destination.
//
// A candidate is one square and a link to the candidate it extends, kept in
// a flat table that every search reuses; its route is read back along the
// links only for the candidate that reaches the destination. The waiting
// candidates stand in one stack per weight, newest on top, with a bitmap of
// the weights that have any: the lightest weight's newest candidate comes
// out first, as in the sorted queue.
//
// Objects never move in a battle, so what the object layer decides is
// decided once: a destination in another region than the squares beside the
// start has no route, and a chaser, whom no unit stops, gets the same route
// between the same two squares every time it asks. Both answers hold while
// the regions are marked (world.h); marking them again, or freeing them,
// makes the search forget what it keeps of the object layer.
#include "path/path.h"

#include "core/core.h"
#include "units/units.h"
#include "world/world.h"

#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

// Nothing is visited when the destination is tested: the squares that a
// search queues are marked in `marks` below.
const unsigned char visited_nodes[WORLD_SQUARES] = {};

// ---- The candidates and their queue -------------------------------------

// Every weight a queued square can have: the squared distances on the grid.
constexpr int WEIGHTS = (maxx - minx) * (maxx - minx) + (maxy - miny) * (maxy - miny) + 1;
constexpr int WEIGHT_WORDS = (WEIGHTS + 63) / 64;
constexpr int SUMMARY_WORDS = (WEIGHT_WORDS + 63) / 64;

constexpr unsigned short NONE = 0xFFFF;

struct candidate {
    unsigned short parent;   // the candidate this one extends; NONE for the start
    unsigned short older;    // the next candidate down in its weight's stack, or NONE
    unsigned char x, y;      // its square, as a path string holds it
    unsigned short steps;    // squares after the start
};

// The start, and at most one candidate per square: a square is queued once.
static_assert(WORLD_SQUARES + 1 < NONE, "a candidate's number fits its links");
candidate found[WORLD_SQUARES + 1];
unsigned short newest[WEIGHTS];            // top of each stack, while its bit is set
std::uint64_t held[WEIGHT_WORDS];          // bit w: weight w has candidates
std::uint64_t held_words[SUMMARY_WORDS];   // bit i: held[i] is not 0

inline void push(unsigned short c, int weight)
{
    int word = weight >> 6;
    std::uint64_t bit = std::uint64_t{1} << (weight & 63);
    std::uint64_t had = held[word];
    found[c].older = (had & bit) ? newest[weight] : NONE;
    held[word] = had | bit;
    held_words[word >> 6] |= std::uint64_t{1} << (word & 63);
    newest[weight] = c;
}

// The newest candidate of the lightest weight, taken off its stack; -1 when
// none waits.
inline int pop()
{
    int s = 0;
    while (!held_words[s])
        if (++s == SUMMARY_WORDS)
            return -1;
    int word = s * 64 + __builtin_ctzll(held_words[s]);
    std::uint64_t had = held[word];
    int weight = word * 64 + __builtin_ctzll(had);
    int c = newest[weight];
    unsigned short older = found[c].older;
    newest[weight] = older;
    // The last of its weight: the weight's bit goes, and the word's with it
    // when that was the word's last.
    std::uint64_t left = older == NONE ? had & (had - 1) : had;
    held[word] = left;
    held_words[s] &= ~(std::uint64_t{left == 0} << (word & 63));
    return c;
}

// ---- Where a search may step --------------------------------------------

// What a search may no longer step onto, in a world with a border of one
// square all round: the border and the objects, marked WALL, and the
// squares queued so far, marked with the number of the search. A square
// marked by an earlier search is open again, so a search begins by taking
// the next number and clears nothing. A step is allowed onto a square that
// is open here and whose unit, if any, lets the searcher pass: for a chaser
// every unit does, for anyone else only a unit of its own side that has a
// route of its own. These are oknode's rules, the bounds kept by the border.
constexpr int ROW = WORLD_SIZE + 2;
constexpr unsigned short WALL = 0xFFFF;
unsigned short marks[ROW * ROW];
unsigned short this_search = 0;

// While the regions are marked the objects hold still, and the walls are
// laid once after each marking; otherwise every search lays them afresh.
bool walls_laid = false;

inline int padded(int x, int y) { return (y + 1) * ROW + x + 1; }

inline bool closed(int p) { return marks[p] >= this_search; }

void lay_walls()
{
    for (int p = 0; p < ROW * ROW; p++)
        marks[p] = WALL;
    for (int y = 0; y < WORLD_SIZE; y++) {
        unsigned short *row = marks + padded(0, y);
        const unsigned char *objects = objmap + y * WORLD_SIZE;
        for (int x = 0; x < WORLD_SIZE; x++)
            row[x] = objects[x] ? WALL : 0;
    }
    this_search = 0;
    walls_laid = regionmap != nullptr;
}

// Takes the next search's number; when the numbers run out the walls are
// laid again, which opens every square.
void close_off()
{
    if (!walls_laid || this_search == WALL - 1)
        lay_walls();
    this_search++;
}

// The route of candidate c, which has the destination beside it, without the
// start square: its squares back along the links, then the destination.
path_type *route_to(int c, int endx, int endy)
{
    unsigned int nodes = found[c].steps + 1u;
    path_type *route = static_cast<path_type *>(mymalloc(2 + 2 * static_cast<long>(nodes)));
    if (!route)
        error("Malloc error while stripping start node.\n");
    setpathlength(route, 2 * nodes);
    route[2 * nodes] = static_cast<path_type>(endx);
    route[2 * nodes + 1] = static_cast<path_type>(endy);
    for (; found[c].parent != NONE; c = found[c].parent) {
        unsigned int k = found[c].steps - 1u;
        route[2 + 2 * k] = found[c].x;
        route[3 + 2 * k] = found[c].y;
    }
    return route;
}

// The search proper, once the destination has passed: the start is
// candidate 0.
template <bool chaser>
path_type *search(const guy_type *guyptr, int endx, int endy)
{
    std::memset(held, 0, sizeof held);
    std::memset(held_words, 0, sizeof held_words);
    close_off();
    const int side = guyptr->control;
    const int end = padded(endx, endy);
    unsigned short count = 1;
    // Tries the neighbour (x + dx, y + dy) of candidate c on (x, y), which
    // lies `steps` squares after the start: true when it is the
    // destination, which is never queued.
    auto reaches = [&](int c, int x, int y, unsigned short steps, int dx, int dy) {
        int p = padded(x, y) + dy * ROW + dx;
        if (closed(p))
            return false;
        int nx = x + dx, ny = y + dy;
        if (!chaser) {
            const guy_type *mapguy = guymap[ny * WORLD_SIZE + nx];
            if (mapguy && !(mapguy->control == side && mapguy->path))
                return false;
        }
        if (p == end)
            return true;
        marks[p] = this_search;
        found[count] = {static_cast<unsigned short>(c), NONE, static_cast<unsigned char>(nx),
                        static_cast<unsigned char>(ny), steps};
        push(count++, distance(nx, ny, endx, endy));
        return false;
    };
    // The eight neighbours in their order: north, south, west, east,
    // north-west, north-east, south-west, south-east.
    constexpr int around[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

    // The start is extended first. It is not marked: a chaser may come back
    // to it. It may lie off the world, where the border does not reach.
    {
        int x = found[0].x, y = found[0].y;
        for (const auto &d : around) {
            int nx = x + d[0], ny = y + d[1];
            if (nx >= minx && nx <= maxx && ny >= miny && ny <= maxy && reaches(0, x, y, 1, d[0], d[1]))
                return route_to(0, endx, endy);
        }
    }
    for (int c = pop(); c >= 0; c = pop()) {
        int x = found[c].x, y = found[c].y;
        unsigned short s = static_cast<unsigned short>(found[c].steps + 1);
        if (reaches(c, x, y, s, 0, -1) || reaches(c, x, y, s, 0, 1) || reaches(c, x, y, s, -1, 0) ||
            reaches(c, x, y, s, 1, 0) || reaches(c, x, y, s, -1, -1) || reaches(c, x, y, s, 1, -1) ||
            reaches(c, x, y, s, -1, 1) || reaches(c, x, y, s, 1, 1))
            return route_to(c, endx, endy);
    }
    return nullptr;
}

// ---- What the object layer decides --------------------------------------

// Every square a search reaches after the start shares its region with a
// square beside the start, and the destination is one of those squares. A
// destination off the world or on an object has no route either.
bool cut_off(int startx, int starty, int endx, int endy)
{
    if (!regionmap)
        return false;
    if (endx < minx || endx > maxx || endy < miny || endy > maxy)
        return true;
    unsigned short region = regionmap[endy * WORLD_SIZE + endx];
    if (!region)
        return true;
    int x = startx & 0xFF, y = starty & 0xFF;   // the start as its path string holds it
    for (int ny = y - 1; ny <= y + 1; ny++) {
        for (int nx = x - 1; nx <= x + 1; nx++) {
            if (nx < minx || nx > maxx || ny < miny || ny > maxy || (nx == x && ny == y))
                continue;
            if (regionmap[ny * WORLD_SIZE + nx] == region)
                return false;
        }
    }
    return true;
}

// Chasers' routes lately found, by start and destination: chasers on the
// move ask again at every step, and those that follow them along the same
// squares ask the same as their foe comes by again. Four routes share a set;
// a new one takes the place of the one asked for least lately. A long route
// is not kept, so that the table stays small.
constexpr int KEPT_SETS = 4096, KEPT_WAYS = 4;
constexpr unsigned int KEPT_NODES = 512;

struct kept_route {
    std::uint32_t key;     // 0: empty
    std::uint32_t asked;   // when it was last asked for
    path_type *route;
};
kept_route kept[KEPT_SETS][KEPT_WAYS];
std::uint32_t asking = 0;

inline std::uint32_t route_key(int startx, int starty, int endx, int endy)
{
    // The start as its path string holds it; the destination is inside the
    // world, or the object layer would have answered.
    return 1u << 31 | static_cast<std::uint32_t>(startx & 0xFF) << 22 |
           static_cast<std::uint32_t>(starty & 0xFF) << 14 | static_cast<std::uint32_t>(endy * WORLD_SIZE + endx);
}
static_assert(WORLD_SQUARES <= 1 << 14, "a destination fits its key");

inline kept_route *set_of(std::uint32_t key) { return kept[(key * 2654435761u) >> 20]; }
static_assert(KEPT_SETS == 1 << 12, "the set is the top bits of the key's hash");

path_type *copy_of(const path_type *route)
{
    unsigned int length = pathlength(route);
    path_type *copy = static_cast<path_type *>(mymalloc(2 + static_cast<long>(length)));
    if (!copy)
        error("Malloc error while stripping start node.\n");
    std::memcpy(copy, route, 2 + length);
    return copy;
}

}

void forget_layout()
{
    walls_laid = false;
    for (auto &set : kept) {
        for (kept_route &k : set) {
            if (k.route)
                freepath(k.route);
            k = {0, 0, nullptr};
        }
    }
}

long long route_wait_ns() { return 0; }

int distance(int startx, int starty, int endx, int endy)
{
    int dx = startx - endx;
    int dy = starty - endy;
    return dx * dx + dy * dy;
}

int weight_path(const path_type *path, int endx, int endy)
{
    coords last;
    getlastnode(path, &last);
    return distance(last.x, last.y, endx, endy);
}

int oknode(const coords *node, const unsigned char *visited, const guy_type *guyptr)
{
    if (node->x < minx || node->x > maxx || node->y < miny || node->y > maxy)
        return 0;
    int s = node->y * WORLD_SIZE + node->x;
    if (visited[s])
        return 0;
    if (objmap[s])
        return 0;
    const guy_type *mapguy = guymap[s];
    if (mapguy && guyptr->action != CHASE && !(mapguy->control == guyptr->control && mapguy->path))
        return 0;
    return 1;
}

path_type *bfsearch(int startx, int starty, int endx, int endy, guy_type *guyptr)
{
    if (!guyptr || cut_off(startx, starty, endx, endy))
        return nullptr;
    coords end{endx, endy};
    if (!oknode(&end, visited_nodes, guyptr))
        return nullptr;
    found[0] = {NONE, NONE, static_cast<unsigned char>(startx), static_cast<unsigned char>(starty), 0};
    if (guyptr->action != CHASE)
        return search<false>(guyptr, endx, endy);

    // A chaser's route depends on the objects alone, and those hold still
    // while the regions are marked.
    if (!regionmap)
        return search<true>(guyptr, endx, endy);
    std::uint32_t key = route_key(startx, starty, endx, endy);
    kept_route *set = set_of(key);
    kept_route *oldest = &set[0];
    for (int w = 0; w < KEPT_WAYS; w++) {
        if (set[w].key == key) {
            set[w].asked = ++asking;
            return copy_of(set[w].route);
        }
        if (set[w].asked < oldest->asked)
            oldest = &set[w];
    }
    path_type *route = search<true>(guyptr, endx, endy);
    if (route && pathlength(route) <= 2 * KEPT_NODES) {
        if (oldest->route)
            freepath(oldest->route);
        *oldest = {key, ++asking, copy_of(route)};
    }
    return route;
}

}
