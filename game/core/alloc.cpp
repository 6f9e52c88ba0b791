// The allocation wrappers: everything the game allocates for itself comes
// from here and goes back here. A null result is the caller's to report.
#include "game/core/core.h"

#include <cstdlib>

namespace vorn {

void *mymalloc(long size)
{
    if (size < 0)
        return nullptr;
    return std::malloc(static_cast<size_t>(size));
}

void myfree(void *p) { std::free(p); }

}
