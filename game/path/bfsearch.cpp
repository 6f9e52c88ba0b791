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
#include "path/path.h"

#include "core/core.h"
#include "units/units.h"
#include "world/world.h"

#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

unsigned char visited_nodes[WORLD_SQUARES];

// Every weight a queued square can have: the squared distances on the grid.
constexpr int WEIGHTS = (maxx - minx) * (maxx - minx) + (maxy - miny) * (maxy - miny) + 1;
constexpr int WEIGHT_WORDS = (WEIGHTS + 63) / 64;
constexpr int SUMMARY_WORDS = (WEIGHT_WORDS + 63) / 64;

struct candidate {
    int parent;              // the candidate this one extends; -1 for the start
    int older;               // the next candidate down in its weight's stack
    unsigned char x, y;      // its square, as a path string holds it
    unsigned short steps;    // squares after the start
};

// The start, and at most one candidate per square: a square is queued once.
candidate found[WORLD_SQUARES + 1];
int newest[WEIGHTS];                      // top of each stack, while its bit is set
std::uint64_t held[WEIGHT_WORDS];         // bit w: weight w has candidates
std::uint64_t held_words[SUMMARY_WORDS];  // bit i: held[i] is not 0

inline void push(int c, int weight)
{
    int word = weight >> 6;
    std::uint64_t bit = std::uint64_t{1} << (weight & 63);
    if (held[word] & bit) {
        found[c].older = newest[weight];
    } else {
        found[c].older = -1;
        held[word] |= bit;
        held_words[word >> 6] |= std::uint64_t{1} << (word & 63);
    }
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
    int weight = word * 64 + __builtin_ctzll(held[word]);
    int c = newest[weight];
    int older = found[c].older;
    if (older >= 0) {
        newest[weight] = older;
    } else {
        held[word] &= held[word] - 1;
        if (!held[word])
            held_words[s] &= ~(std::uint64_t{1} << (word & 63));
    }
    return c;
}

// Objects never move in a battle, so the object layer alone can show that
// there is no route: every square a search reaches after the start shares
// its region with a square next to the start, and the destination is one of
// those squares. A destination off the world or on an object has no route
// either.
bool cut_off(int startx, int starty, int endx, int endy)
{
    if (!regionmap)
        return false;
    if (endx < minx || endx > maxx || endy < miny || endy > maxy)
        return true;
    unsigned short region = regionmap[endy * WORLD_SIZE + endx];
    if (!region)
        return true;
    int x = startx & 0xFF, y = starty & 0xFF;    // the start as its path string holds it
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

// The route of the candidate that reached the destination, without the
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
    for (; found[c].parent >= 0; c = found[c].parent) {
        unsigned int k = found[c].steps - 1u;
        route[2 + 2 * k] = found[c].x;
        route[3 + 2 * k] = found[c].y;
    }
    return route;
}

}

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
    if (mapguy && guyptr->action != CHASE &&
        !(mapguy->control == guyptr->control && mapguy->path))
        return 0;
    return 1;
}

path_type *bfsearch(int startx, int starty, int endx, int endy, guy_type *guyptr)
{
    if (!guyptr || cut_off(startx, starty, endx, endy))
        return nullptr;
    std::memset(visited_nodes, 0, sizeof visited_nodes);
    coords end{endx, endy};
    if (!oknode(&end, visited_nodes, guyptr))
        return nullptr;

    std::memset(held, 0, sizeof held);
    std::memset(held_words, 0, sizeof held_words);
    found[0] = {-1, -1, static_cast<unsigned char>(startx), static_cast<unsigned char>(starty), 0};
    int count = 1;
    // The start is the only candidate at first, so it is extended first.
    for (int c = 0; c >= 0; c = pop()) {
        int x = found[c].x, y = found[c].y;
        const coords neighbours[8] = {
            {x, y - 1},     // north
            {x, y + 1},     // south
            {x - 1, y},     // west
            {x + 1, y},     // east
            {x - 1, y - 1}, // north-west
            {x + 1, y - 1}, // north-east
            {x - 1, y + 1}, // south-west
            {x + 1, y + 1}, // south-east
        };
        for (const coords &n : neighbours) {
            if (!oknode(&n, visited_nodes, guyptr))
                continue;
            if (n.x == endx && n.y == endy)
                return route_to(c, endx, endy);
            visited_nodes[n.y * WORLD_SIZE + n.x] = 1;
            found[count] = {c, -1, static_cast<unsigned char>(n.x), static_cast<unsigned char>(n.y),
                            static_cast<unsigned short>(found[c].steps + 1)};
            push(count++, distance(n.x, n.y, endx, endy));
        }
    }
    return nullptr;
}

}
