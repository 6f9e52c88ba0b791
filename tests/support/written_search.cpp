/*
 * Finds a route by taking the best-weighted candidate from a queue and extending it to its eight
 * neighbours until the end square is reached. written_oknode decides which squares may be entered.
 * The visited table is shared by all calls, so two searches must not run at once.
 */
#include "tests/support/written_search.h"

#include <cstring>

namespace fixture {

namespace {

using namespace vorn;

unsigned char visited_nodes[WORLD_SQUARES];

// The passing rules in their first form, kept apart from the game's oknode
// so that a change there shows up as a difference.
int written_oknode(const coords *node, const unsigned char *visited, const guy_type *guyptr)
{
    if (node->x < minx || node->x > maxx || node->y < miny || node->y > maxy)
        return 0;
    int s = node->y * WORLD_SIZE + node->x;
    if (visited[s])
        return 0;
    if (objmap[s])
        return 0;
    const guy_type *mapguy = guymap[s];
    // An occupied square is open to a unit in CHASE, or when its occupant has the same control and
    // a path of its own.
    if (mapguy && guyptr->action != CHASE && !(mapguy->control == guyptr->control && mapguy->path))
        return 0;
    return 1;
}

}

path_type *written_bfsearch(int startx, int starty, int endx, int endy, guy_type *guyptr)
{
    if (!guyptr)
        return nullptr;
    std::memset(visited_nodes, 0, sizeof visited_nodes);
    coords end{endx, endy};
    // An end square that cannot be entered is refused here, before anything is allocated or the
    // world is searched.
    if (!written_oknode(&end, visited_nodes, guyptr))
        return nullptr;

    path_type *result = nullptr;
    queue_head *queue = make_queue();
    path_type *start = make_path(nullptr, startx, starty);
    queue = add_to_queue(queue, start, distance(startx, starty, endx, endy));

    while (!empty_queue(queue)) {
        path_type *taken = nullptr;
        queue = delete_queue(queue, &taken);
        coords lastnode;
        getlastnode(taken, &lastnode);
        int x = lastnode.x, y = lastnode.y;
        const coords neighbours[8] = {
            {x, y - 1},     {x, y + 1},     {x - 1, y},     {x + 1, y},
            {x - 1, y - 1}, {x + 1, y - 1}, {x - 1, y + 1}, {x + 1, y + 1},
        };
        for (const coords &n : neighbours) {
            if (!written_oknode(&n, visited_nodes, guyptr))
                continue;
            path_type *longer = make_path(taken, n.x, n.y);
            if (n.x == endx && n.y == endy) {
                result = longer;
                continue;
            }
            // Marked when queued, not when taken: the first route to reach a square keeps it, even
            // if a later one would be shorter.
            visited_nodes[n.y * WORLD_SIZE + n.x] = 1;
            queue = add_to_queue(queue, longer, weight_path(longer, endx, endy));
        }
        freepath(taken);
        if (result)
            break;
    }
    freequeue(queue);
    if (!result)
        return nullptr;

    // Node 0 is the square the unit starts from, so copying begins at node 1. The full length is
    // more than the shorter copy needs.
    unsigned int length = pathlength(result);
    path_type *route = static_cast<path_type *>(mymalloc(length));
    if (!route)
        error("Malloc error while stripping start node.\n");
    pathcopyfrom(route, result, 1);
    freepath(result);
    return route;
}

}
