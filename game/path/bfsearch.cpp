// The greedy best-first search: every candidate route is weighed only by the
// squared distance from its end to the destination, and the lightest is
// extended next. On open ground it runs straight at the destination.
#include "vorn.h"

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
    int s = node->y * 100 + node->x;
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

namespace {

inline void set_length(path_type *path, unsigned int length)
{
    path[0] = static_cast<path_type>(length & 0xFF);
    path[1] = static_cast<path_type>((length >> 8) & 0xFF);
}

// oknode's rules, for a square inside the search bounds: not yet queued, no
// object, and no unit that blocks this searcher.
inline unsigned passable(int s, bool chasing, int control)
{
    unsigned ok = (visited_nodes[s] | objmap[s]) == 0;
    if (const guy_type *mapguy = guymap[s])
        ok &= chasing || (mapguy->control == control && mapguy->path);
    return ok;
}

// The neighbours in the order they are taken: north, south, west, east,
// north-west, north-east, south-west, south-east.
constexpr int step_x[8] = {0, 0, -1, 1, -1, 1, -1, 1};
constexpr int step_y[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
constexpr int step_s[8] = {-100, 100, -1, 1, -101, -99, 99, 101};

// Bit k set: neighbour k of (x, y) may be stepped onto. Well inside the
// bounds no neighbour needs the bounds test, and the eight are tested
// without a branch each.
inline unsigned open_neighbours(int x, int y, bool chasing, int control)
{
    unsigned mask = 0;
    const int s = y * 100 + x;
    if (x > minx && x < maxx && y > miny && y < maxy) {
        for (int k = 0; k < 8; k++)
            mask |= passable(s + step_s[k], chasing, control) << k;
        return mask;
    }
    for (int k = 0; k < 8; k++) {
        const int nx = x + step_x[k], ny = y + step_y[k];
        if (nx >= minx && nx <= maxx && ny >= miny && ny <= maxy)
            mask |= passable(ny * 100 + nx, chasing, control) << k;
    }
    return mask;
}

}

path_type *bfsearch(int startx, int starty, int endx, int endy, guy_type *guyptr)
{
    if (!guyptr)
        return nullptr;
    std::memset(visited_nodes, 0, sizeof visited_nodes);
    coords end{endx, endy};
    if (!oknode(&end, visited_nodes, guyptr))
        return nullptr;

    const bool chasing = guyptr->action == CHASE;
    const int control = guyptr->control;
    path_type *result = nullptr;
    queue_head *queue = make_queue();
    path_type *start = make_path(nullptr, startx, starty);
    queue = add_to_queue(queue, start, distance(startx, starty, endx, endy));

    while (!empty_queue(queue)) {
        path_type *taken = nullptr;
        queue = delete_queue(queue, &taken);
        coords lastnode;
        getlastnode(taken, &lastnode);
        const unsigned int length = pathlength(taken);
        // Marking one neighbour cannot change the test of another, so all
        // eight are tested first and the open ones taken in order.
        for (unsigned open = open_neighbours(lastnode.x, lastnode.y, chasing, control); open;
             open &= open - 1) {
            const int k = __builtin_ctz(open);
            const int nx = lastnode.x + step_x[k];
            const int ny = lastnode.y + step_y[k];
            if (nx == endx && ny == endy) {
                // The route found, made at once without the start square:
                // the taken path from its second node on, then this square.
                result = static_cast<path_type *>(mymalloc(static_cast<long>(length) + 2));
                if (!result)
                    error("Malloc error while stripping start node.\n");
                set_length(result, length);
                std::memcpy(result + 2, taken + 4, length - 2);
                result[length] = static_cast<path_type>(nx);
                result[length + 1] = static_cast<path_type>(ny);
                continue;
            }
            // The taken path plus this square, in a block of its own.
            path_type *longer = static_cast<path_type *>(mymalloc(static_cast<long>(length) + 4));
            if (!longer)
                error("Malloc error in add_to_path.");
            std::memcpy(longer, taken, length + 2);
            longer[length + 2] = static_cast<path_type>(nx);
            longer[length + 3] = static_cast<path_type>(ny);
            set_length(longer, length + 2);
            visited_nodes[ny * 100 + nx] = 1;
            queue = add_to_queue(queue, longer, distance(nx, ny, endx, endy));
        }
        freepath(taken);
        if (result)
            break;
    }
    freequeue(queue);
    return result;
}

}
