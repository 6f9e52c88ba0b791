#include "hosts/browser/page_calls.h"

#include <emscripten.h>
#if VORN_PAGE_THREADS
#include <emscripten/threading.h>

#include <chrono>
#include <thread>
#endif

namespace web {

// With threads the game's thread waits as any thread does, and the page
// goes on meanwhile; without them the game is on the page's own thread,
// which hands the browser its turn while it waits (asyncify).
void page_sleep(unsigned ms)
{
#if VORN_PAGE_THREADS
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
#else
    emscripten_sleep(ms);
#endif
}

bool page_sha256(const char *path, char *out)
{
    int done = 0;
    page_sha256_start(path, out, &done);
#if VORN_PAGE_THREADS
    while (__atomic_load_n(&done, __ATOMIC_SEQ_CST) == 0)
        emscripten_futex_wait(&done, 0, 100);
#else
    while (done == 0)
        emscripten_sleep(1);
#endif
    return done == 1;
}

}
