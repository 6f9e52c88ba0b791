#include "hosts/browser/page_calls.h"

#include <emscripten.h>

EM_JS(void, page_graphics_mode, (), { vornPage.graphicsMode(); });

EM_JS(void, page_show, (const unsigned char *rgba, int w, int h),
      { vornPage.show(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h); });

EM_JS(int, page_take_event, (double *num, char *code, char *key, int text_size), {
    var e = vornPage.takeEvent();
    if (!e)
        return 0;
    for (var i = 0; i < 8; i++)
        HEAPF64[(num >> 3) + i] = (e.n && e.n[i]) || 0;
    stringToUTF8(e.code || "", code, text_size);
    stringToUTF8(e.key || "", key, text_size);
    return e.kind;
});

EM_JS(void, page_flipped_at, (int pass, double now), { vornPage.flipped(pass, now); });

EM_JS(void, page_screen, (const char *name), { vornPage.screen(UTF8ToString(name)); });

EM_JS(int, page_leaving, (), { return vornPage.leaving() ? 1 : 0; });
