// The greedy best-first search: every candidate route is weighed only by the
// squared distance from its end to the destination, and the lightest is
// extended next. On open ground it runs straight at the destination.
#include "path/path.h"

#include "core/core.h"
#include "path/queue.h"
#include "units/units.h"
#include "world/world.h"

#include <cstring>

namespace vorn {

namespace {
unsigned char visited_nodes[WORLD_SQUARES];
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
    if (!guyptr)
        return nullptr;
    std::memset(visited_nodes, 0, sizeof visited_nodes);
    coords end{endx, endy};
    if (!oknode(&end, visited_nodes, guyptr))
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
            path_type *longer = make_path(taken, n.x, n.y);
            if (n.x == endx && n.y == endy) {
                result = longer;
                continue;
            }
            visited_nodes[n.y * WORLD_SIZE + n.x] = 1;
            // The weight of the longer path: the distance from its new end.
            queue = add_to_queue(queue, longer, distance(n.x, n.y, endx, endy));
        }
        freepath(taken);
        if (result)
            break;
    }
    freequeue(queue);
    if (!result)
        return nullptr;

    // The route starts with the first square to step to.
    unsigned int length = pathlength(result);
    path_type *route = static_cast<path_type *>(mymalloc(length));
    if (!route)
        error("Malloc error while stripping start node.\n");
    pathcopyfrom(route, result, 1);
    freepath(result);
    return route;
}

}
