// Path strings: a 16-bit count of node bytes, low byte first, then the
// route's squares as (x, y) byte pairs. Appending makes a new, longer copy
// and leaves the old string as it was.
#include "game/path/path.h"

#include "game/core/core.h"

#include <cstring>

namespace vorn {

// The length counts node bytes without these two, and must fit in 16 bits: 300 is stored as 44, 1.
void setpathlength(path_type *path, unsigned int length)
{
    path[0] = static_cast<path_type>(length & 0xFF);
    path[1] = static_cast<path_type>((length >> 8) & 0xFF);
}

// A null path starts a one-node route; otherwise the old string stays the caller's to free.
path_type *make_path(const path_type *path, int x, int y)
{
    if (path)
        return add_to_pathnd(path, x, y);
    path_type *fresh = static_cast<path_type *>(mymalloc(4));
    if (!fresh)
        error("Malloc error adding to path.");
    setpathlength(fresh, 2);
    fresh[2] = static_cast<path_type>(x);
    fresh[3] = static_cast<path_type>(y);
    return fresh;
}

path_type *add_to_pathnd(const path_type *path, int x, int y)
{
    unsigned int length = pathlength(path);
    // Two of the four extra bytes hold the count, two the new node.
    path_type *longer = static_cast<path_type *>(mymalloc(static_cast<long>(length) + 4));
    if (!longer)
        error("Malloc error in add_to_path.");
    pathcopy(longer, path);
    longer[2 + length] = static_cast<path_type>(x);
    longer[3 + length] = static_cast<path_type>(y);
    // pathcopy brought the old count along, so it is raised here.
    setpathlength(longer, length + 2);
    return longer;
}

void getlastnode(const path_type *path, coords *lastnode)
{
    if (!path)
        error("Empty path passed to lastnode.");
    unsigned int length = pathlength(path);
    // The count leaves out its own two bytes, so the last pair starts at offset `length`: three
    // nodes give 6, bytes 6 and 7. The route needs at least one node.
    lastnode->x = path[length];
    lastnode->y = path[length + 1];
}

unsigned int pathlength(const path_type *path)
{
    return static_cast<unsigned int>(path[0]) | (static_cast<unsigned int>(path[1]) << 8);
}

unsigned int pathnodes(const path_type *path) { return pathlength(path) / 2; }

coords pathnode(const path_type *path, unsigned int i) { return {path[2 + 2 * i], path[3 + 2 * i]}; }

bool pathhasnext(const path_type *path, int dist)
{
    // The sign is tested first, since -1 would wrap to 1 in the unsigned sum and pass. With length
    // 6, 4 is the last valid offset.
    return dist >= 0 && static_cast<unsigned int>(dist) + 2 <= pathlength(path);
}

coords nextnode(const path_type *path, int dist) { return {path[2 + dist], path[3 + dist]}; }

path_type *pathcopy(path_type *dest, const path_type *source)
{
    unsigned int length = pathlength(source);
    std::memcpy(dest + 2, source + 2, length);
    setpathlength(dest, length);
    return dest;
}

path_type *pathcopyfrom(path_type *dest, const path_type *source, unsigned int first)
{
    // `first` may not exceed the node count, or the subtraction wraps; equal to it, the result is
    // an empty route.
    unsigned int length = pathlength(source) - 2 * first;
    std::memcpy(dest + 2, source + 2 + 2 * first, length);
    setpathlength(dest, length);
    return dest;
}

void freepath(path_type *path) { myfree(path); }

}
