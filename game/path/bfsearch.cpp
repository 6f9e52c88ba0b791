// The greedy best-first search: every candidate route is weighed only by the
// squared distance from its end to the destination, and the lightest is
// extended next. On open ground it runs straight at the destination.
//
// A candidate is one square and a link to the candidate it extends, kept in
// a flat table that every search of a thread reuses; its route is read back
// along the links only for the candidate that reaches the destination. The
// waiting candidates stand in one stack per weight, newest on top, with a
// bitmap of the weights that have any: the lightest weight's newest
// candidate comes out first, as in the sorted queue.
//
// Objects never move in a battle, so what the object layer decides is
// decided once: a destination in another region than the squares beside the
// start has no route, and a chaser, whom no unit stops, gets the same route
// between the same two squares every time it asks. Those routes are kept
// (path/kept.cpp), and the ones that chasers are about to ask for are worked
// out ahead (path/ahead.cpp). All of it holds while the regions are marked
// (world.h); marking them again, or freeing them, makes the search forget
// what it keeps of the object layer.
#include "game/path/path.h"
#include "game/path/search.h"

#include "game/core/core.h"
#include "game/units/units.h"
#include "game/world/world.h"

#include <chrono>
#include <cstdint>
#include <cstring>

namespace vorn {

layout_type layout;

namespace {

// Nothing is visited when the destination is tested: the squares that a
// search queues are marked in the state's `marks`.
const unsigned char visited_nodes[WORLD_SQUARES] = {};

// The game thread's own working state.
search_state game_state;
// The numbers given to layouts so far.
unsigned int layouts = 0;

// ---- The candidates and their queue -------------------------------------

constexpr unsigned short NONE = 0xFFFF;
// The start, and at most one candidate per square: a square is queued once.
static_assert(WORLD_SQUARES + 1 < NONE, "a candidate's number fits its links");

inline void push(search_state &s, unsigned short c, int weight)
{
    int word = weight >> 6;
    std::uint64_t bit = std::uint64_t{1} << (weight & 63);
    std::uint64_t had = s.held[word];
    s.found[c].older = (had & bit) ? s.newest[weight] : NONE;
    s.held[word] = had | bit;
    s.held_words[word >> 6] |= std::uint64_t{1} << (word & 63);
    s.newest[weight] = c;
}

// The newest candidate of the lightest weight, taken off its stack; -1 when
// none waits.
inline int pop(search_state &s)
{
    int w = 0;
    while (!s.held_words[w])
        if (++w == SUMMARY_WORDS)
            return -1;
    int word = w * 64 + __builtin_ctzll(s.held_words[w]);
    std::uint64_t had = s.held[word];
    int weight = word * 64 + __builtin_ctzll(had);
    int c = s.newest[weight];
    unsigned short older = s.found[c].older;
    s.newest[weight] = older;
    // The last of its weight: the weight's bit goes, and the word's with it
    // when that was the word's last.
    std::uint64_t left = older == NONE ? had & (had - 1) : had;
    s.held[word] = left;
    s.held_words[w] &= ~(std::uint64_t{left == 0} << (word & 63));
    return c;
}

// ---- Where a search may step --------------------------------------------

// What a search may no longer step onto, in the world with its border: the
// border and the objects, marked WALL, and the squares queued so far,
// marked with the number of the search. A square marked by an earlier
// search is open again, so a search begins by taking the next number and
// clears nothing. A step is allowed onto a square that is open here and
// whose unit, if any, lets the searcher pass: for a chaser every unit does,
// for anyone else only a unit of its own side that has a route of its own.
// These are oknode's rules, the bounds kept by the border.
constexpr unsigned short WALL = 0xFFFF;

inline int padded(int x, int y) { return (y + 1) * ROW + x + 1; }

inline bool closed(const search_state &s, int p) { return s.marks[p] >= s.this_search; }

// The border and the objects as they stand in objmap, one byte a square.
void wall_in(unsigned char *wall)
{
    std::memset(wall, 1, ROW * ROW);
    for (int y = 0; y < WORLD_SIZE; y++) {
        unsigned char *row = wall + padded(0, y);
        const unsigned char *objects = objmap + y * WORLD_SIZE;
        for (int x = 0; x < WORLD_SIZE; x++)
            row[x] = objects[x] ? 1 : 0;
    }
}

}

void lay_layout()
{
    if (layout.number || !regionmap)
        return;
    wall_in(layout.wall);
    layout.number = ++layouts;
    if (!layout.number)   // after four billion markings
        layout.number = ++layouts;
}

namespace {

void lay_walls(search_state &s, const unsigned char *wall, unsigned int number)
{
    for (int p = 0; p < ROW * ROW; p++)
        s.marks[p] = wall[p] ? WALL : 0;
    s.this_search = 0;
    s.layout = number;
}

void lay_walls_from_objects(search_state &s)
{
    for (int p = 0; p < ROW * ROW; p++)
        s.marks[p] = WALL;
    for (int y = 0; y < WORLD_SIZE; y++) {
        unsigned short *row = s.marks + padded(0, y);
        const unsigned char *objects = objmap + y * WORLD_SIZE;
        for (int x = 0; x < WORLD_SIZE; x++)
            row[x] = objects[x] ? WALL : 0;
    }
    s.this_search = 0;
    s.layout = 0;
}

// Takes the next search's number, with the walls of the layout or, with
// `from_objects`, of objmap; when the numbers run out the walls are laid
// again, which opens every square.
void close_off(search_state &s, bool from_objects)
{
    if (from_objects)
        lay_walls_from_objects(s);
    else if (s.layout != layout.number || s.this_search == WALL - 1)
        lay_walls(s, layout.wall, layout.number);
    s.this_search++;
}

// The squares of the route of candidate c, which has the destination beside
// it, without the start: back along the links, then the destination.
unsigned int route_nodes(const search_state &s, int c, int endx, int endy, unsigned char *nodes)
{
    unsigned int count = s.found[c].steps + 1u;
    nodes[2 * count - 2] = static_cast<unsigned char>(endx);
    nodes[2 * count - 1] = static_cast<unsigned char>(endy);
    for (; s.found[c].parent != NONE; c = s.found[c].parent) {
        unsigned int k = s.found[c].steps - 1u;
        nodes[2 * k] = s.found[c].x;
        nodes[2 * k + 1] = s.found[c].y;
    }
    return count;
}

path_type *path_of(const unsigned char *nodes, unsigned int count)
{
    path_type *route = static_cast<path_type *>(mymalloc(2 + 2 * static_cast<long>(count)));
    if (!route)
        error("Malloc error while stripping start node.\n");
    setpathlength(route, 2 * count);
    std::memcpy(route + 2, nodes, 2 * count);
    return route;
}

// The search proper, once the destination has passed, from the start in
// candidate 0: the candidate beside the destination, or -1.
template <bool chaser>
int search(search_state &s, int side, int endx, int endy)
{
    std::memset(s.held, 0, sizeof s.held);
    std::memset(s.held_words, 0, sizeof s.held_words);
    const int end = padded(endx, endy);
    unsigned short count = 1;
    // Tries the neighbour (x + dx, y + dy) of candidate c on (x, y), which
    // lies `steps` squares after the start: true when it is the
    // destination, which is never queued.
    auto reaches = [&](int c, int x, int y, unsigned short steps, int dx, int dy) {
        int p = padded(x, y) + dy * ROW + dx;
        if (closed(s, p))
            return false;
        int nx = x + dx, ny = y + dy;
        if (!chaser) {
            const guy_type *mapguy = guymap[ny * WORLD_SIZE + nx];
            if (mapguy && !(mapguy->control == side && mapguy->path))
                return false;
        }
        if (p == end)
            return true;
        s.marks[p] = s.this_search;
        s.found[count] = {static_cast<unsigned short>(c), NONE, static_cast<unsigned char>(nx),
                          static_cast<unsigned char>(ny), steps};
        push(s, count++, distance(nx, ny, endx, endy));
        return false;
    };
    // The eight neighbours in their order: north, south, west, east,
    // north-west, north-east, south-west, south-east.
    constexpr int around[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

    // The start is extended first. It is not marked: a chaser may come back
    // to it. It may lie off the world, where the border does not reach.
    {
        int x = s.found[0].x, y = s.found[0].y;
        for (const auto &d : around) {
            int nx = x + d[0], ny = y + d[1];
            if (nx >= minx && nx <= maxx && ny >= miny && ny <= maxy && reaches(0, x, y, 1, d[0], d[1]))
                return 0;
        }
    }
    for (int c = pop(s); c >= 0; c = pop(s)) {
        int x = s.found[c].x, y = s.found[c].y;
        unsigned short n = static_cast<unsigned short>(s.found[c].steps + 1);
        if (reaches(c, x, y, n, 0, -1) || reaches(c, x, y, n, 0, 1) || reaches(c, x, y, n, -1, 0) ||
            reaches(c, x, y, n, 1, 0) || reaches(c, x, y, n, -1, -1) || reaches(c, x, y, n, 1, -1) ||
            reaches(c, x, y, n, -1, 1) || reaches(c, x, y, n, 1, 1))
            return c;
    }
    return -1;
}

inline void start_at(search_state &s, int startx, int starty)
{
    s.found[0] = {NONE, NONE, static_cast<unsigned char>(startx), static_cast<unsigned char>(starty), 0};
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

}

unsigned int chase_route(search_state &s, int startx, int starty, int endx, int endy, unsigned char *nodes)
{
    start_at(s, startx, starty);
    close_off(s, false);
    int c = search<true>(s, 0, endx, endy);
    return c < 0 ? 0 : route_nodes(s, c, endx, endy, nodes);
}

bool chase_needs_search(int startx, int starty, int endx, int endy)
{
    return regionmap && !cut_off(startx, starty, endx, endy);
}

unsigned char *work_out(int startx, int starty, int endx, int endy, path_type **path)
{
    auto began = std::chrono::steady_clock::now();
    unsigned int count = chase_route(game_state, startx, starty, endx, endy, game_state.nodes);
    ahead_searched(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began).count());
    if (path)
        *path = count ? path_of(game_state.nodes, count) : nullptr;
    return count ? compact_route(game_state.nodes, count) : nullptr;
}

void forget_layout()
{
    ahead_forget();
    kept_forget();
    layout.number = 0;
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
    lay_layout();
    if (guyptr->action != CHASE || !regionmap) {
        search_state &s = game_state;
        start_at(s, startx, starty);
        close_off(s, !regionmap);
        int c = guyptr->action != CHASE ? search<false>(s, guyptr->control, endx, endy)
                                        : search<true>(s, guyptr->control, endx, endy);
        return c < 0 ? nullptr : path_of(s.nodes, route_nodes(s, c, endx, endy, s.nodes));
    }

    // A chaser's route depends on the objects alone, and those hold still
    // while the regions are marked: kept, worked out ahead, or found here.
    std::uint32_t key = route_key(startx, starty, endx, endy);
    kept_route *k = kept_find(key);
    if (k && k->task >= 0)
        return ahead_settle(k, startx, starty, endx, endy);
    if (k && k->route)
        return route_of(k->route);
    path_type *route = nullptr;
    unsigned char *compact = work_out(startx, starty, endx, endy, &route);
    if (!k)
        k = kept_make(key);
    if (k)
        kept_fill(k, compact);
    else
        myfree(compact);
    return route;
}

}
