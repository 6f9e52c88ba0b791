// What the files of path/ share about the route search: its working state,
// which belongs to the thread that searches; the chasers' routes kept
// between searches, in a compact form; and the routes worked out ahead of
// the pass that asks for them (path/ahead.cpp).
//
// A chaser's route depends on its start, its destination and the objects
// alone, since no unit stops a chaser. While the regions are marked the
// objects hold still, so such a route is the same whoever works it out and
// whenever: the game's thread, or a worker thread ahead of time.
#pragma once

#include "game/path/path.h"
#include "game/world/world.h"

#include <cstdint>

namespace vorn {

// ---- The search's working state (path/bfsearch.cpp) ---------------------

// Every weight a queued square can have: the squared distances on the grid.
constexpr int WEIGHTS = (maxx - minx) * (maxx - minx) + (maxy - miny) * (maxy - miny) + 1;
constexpr int WEIGHT_WORDS = (WEIGHTS + 63) / 64;
constexpr int SUMMARY_WORDS = (WEIGHT_WORDS + 63) / 64;
// The world with a border of one square all round.
constexpr int ROW = WORLD_SIZE + 2;

struct candidate {
    unsigned short parent;   // the candidate this one extends; NONE for the start
    unsigned short older;    // the next candidate down in its weight's stack, or NONE
    unsigned char x, y;      // its square, as a path string holds it
    unsigned short steps;    // squares after the start
};

// One search's candidates and queue, and the marks of what it may no
// longer step onto (see bfsearch.cpp). About 140 kB: the game's thread has
// one, and every worker thread one of its own.
struct search_state {
    candidate found[WORLD_SQUARES + 1];
    unsigned short newest[WEIGHTS];
    std::uint64_t held[WEIGHT_WORDS];
    std::uint64_t held_words[SUMMARY_WORDS];
    unsigned short marks[ROW * ROW];
    unsigned short this_search;
    unsigned int layout;                            // the layout its walls were laid from, 0 none
    unsigned char nodes[2 * (WORLD_SQUARES + 1)];   // a route found, read back
};

// The walls of the object layer with the border, one byte a square: what a
// chaser's search reads of the world. The game's thread lays them from
// objmap once after each marking of the regions; the worker threads read
// only this copy, which does not change while any of them has work.
struct layout_type {
    unsigned int number;   // 1 and up; 0 while the regions are not marked
    unsigned char wall[ROW * ROW];
};
extern layout_type layout;
// Lays the layout from objmap when the regions are marked and it is not
// laid yet; on the game's thread, while no worker has work.
void lay_layout();

// The chaser's route from (startx, starty) to (endx, endy) with the walls of
// `layout`, into `nodes` (room for 2 x WORLD_SQUARES bytes): its squares as
// x, y byte pairs, without the start. Returns the number of squares; 0 when
// there is none. The state is the calling thread's own.
unsigned int chase_route(search_state &s, int startx, int starty, int endx, int endy, unsigned char *nodes);
// Whether a chaser's question between the two squares comes to a search:
// the regions are marked and do not answer it at once.
bool chase_needs_search(int startx, int starty, int endx, int endy);
// The game thread works out a chaser's route: its path string into *path
// when that is asked for (fatal when memory runs out), and its compact form
// for keeping, or null when memory runs short.
unsigned char *work_out(int startx, int starty, int endx, int endy, path_type **path);

// ---- Kept routes (path/kept.cpp) ----------------------------------------

// A route in compact form, one block from mymalloc: the count of squares
// (16 bits, low byte first), the first square's x and y, then the rest as
// runs of steps, a byte each: the step's direction (0..7) in the top three
// bits and the run's length less one in the low five. Straight stretches,
// which most long routes are made of, take a byte for up to 32 squares.
unsigned char *compact_route(const unsigned char *nodes, unsigned int count);
unsigned int compact_size(const unsigned char *compact);
unsigned int compact_nodes(const unsigned char *compact);
// The path string of a compact route; fatal when memory runs out.
path_type *route_of(const unsigned char *compact);

// The question of a chaser: its start as its path string holds it, and a
// destination in the world.
std::uint32_t route_key(int startx, int starty, int endx, int endy);

// One route kept, by its question: with its compact form, or, while a task
// works it out ahead, the task's number.
struct kept_route {
    std::uint32_t key;     // 0: empty
    std::uint32_t asked;   // when it was last asked for, or predicted
    unsigned char *route;
    int task;   // the task that works it out, or -1
};

// The kept entry of a question, or null; it counts as asked for.
kept_route *kept_find(std::uint32_t key);
// An entry for a question that has none: the one asked for least lately in
// its set gives way, unless every entry there waits for a task. Null then.
kept_route *kept_make(std::uint32_t key);
// Gives the entry its route (or, with null, gives the entry up). A route
// that would take the kept routes past their room is not kept.
void kept_fill(kept_route *k, unsigned char *route);
void kept_forget();
// What the kept routes take, in bytes.
long kept_bytes();

// ---- Routes ahead (path/ahead.cpp) --------------------------------------

// The route of a question whose kept entry waits for a task: taken from the
// task when it is done, waited for while a worker works it out, or worked
// out here. Fills the entry, and returns the route as a new path string.
path_type *ahead_settle(kept_route *k, int startx, int starty, int endx, int endy);
// Drops every task and waits for those in hand; their entries are given up.
void ahead_forget();
// Counts the game thread's own search of a chaser's route, in ns, for the
// pace at which it helps with the work ahead.
void ahead_searched(long long ns);

// How the questions foreseen went, since the start.
struct route_ahead_counts {
    long foreseen;     // tasks made
    long ready;        // asked for, and done ahead (or waited for)
    long waited;       // of those, waited for while a worker was at it
    long taken_here;   // asked for before anyone had started on it
    long helped;       // done by the game's thread after a pass
    long dropped;      // not asked for in the pass expected
};
extern route_ahead_counts ahead_counts;

}
