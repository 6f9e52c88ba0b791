// Path finding: routes as path strings, and the greedy best-first search
// that makes them.
#pragma once

namespace vorn {

struct guy_type;

// ---- Path strings (path/pathstr.cpp) ------------------------------------

// A route as one block: a 16-bit count of node bytes, low byte first, then
// the squares as (x, y) byte pairs. Read it only through these operations.
typedef unsigned char path_type;

struct coords {
    int x, y;
};

path_type *make_path(const path_type *path, int x, int y);
path_type *add_to_pathnd(const path_type *path, int x, int y);
void getlastnode(const path_type *path, coords *lastnode);
unsigned int pathlength(const path_type *path);   // node bytes: twice the nodes
path_type *pathcopy(path_type *dest, const path_type *source);
void freepath(path_type *path);

void setpathlength(path_type *path, unsigned int length);
// Copies the nodes of `source` from node `first` on; `dest` must have room.
path_type *pathcopyfrom(path_type *dest, const path_type *source, unsigned int first);
unsigned int pathnodes(const path_type *path);
coords pathnode(const path_type *path, unsigned int i);
// A walker keeps its place in a route as the byte offset `dist` of its next
// node: 0 for a fresh route, 2 more for every square walked.
bool pathhasnext(const path_type *path, int dist);
coords nextnode(const path_type *path, int dist);

// ---- Best-first search (path/bfsearch.cpp) ------------------------------

path_type *bfsearch(int startx, int starty, int endx, int endy, guy_type *guyptr);
int oknode(const coords *node, const unsigned char *visited_nodes, const guy_type *guyptr);
int distance(int startx, int starty, int endx, int endy);
int weight_path(const path_type *path, int endx, int endy);
// The search keeps a copy of the object layer, and the chasers' routes for
// the next chaser that asks between the same squares; mark_regions and
// free_maps call this to have it forget them.
void forget_layout();

// Once a pass, after the units' turns: the routes that chasers are about to
// ask for are worked out ahead, on worker threads where there are any (the
// game's thread takes a share when a crowd asks at once). The routes are
// the search's whichever thread finds them.
void route_ahead();
// Works out now every route foreseen, and waits for those in hand: at a
// battle's opening, before its first frame, where no pass waits for it.
void finish_routes_ahead();
// Drops the work ahead and ends the worker threads; closert and free_maps
// call it. They start again when there is work.
void stop_route_workers();
// The number of worker threads from their next start: -1 (the default) one
// fewer than the processors the game may run on, at most three; 0 none,
// every route found on the game's thread.
void set_route_workers(int count);
// The worker threads running now.
int route_workers();
// The processors this process may run on (as taskset and the like leave
// it), at least 1; 1 in a build without threads.
int usable_processors();
// How long the game's thread has waited, in all, for routes worked out on
// other threads, in ns; 0 in a build without threads.
long long route_wait_ns();

}
