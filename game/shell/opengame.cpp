// Opening and closing the game: the palette, the display with its two pages,
// the mouse, the keyboard trap and the world's storage.
#include "game/shell/shell.h"

#include "game/core/core.h"
#include "game/keyboard/keyboard.h"
#include "game/screen/layout.h"
#include "game/screen/screen.h"
#include "game/world/formats.h"
#include "game/world/world.h"
#include "kit/xkit.h"

#include <cerrno>
#include <cstdio>

namespace vorn {

void opengame()
{
    unsigned char palette[format::PALETTE_BYTES];
    open_file file(format::PALETTE_FILE);
    if (!file.fp) {
        load_problem(format::PALETTE_FILE, "cannot open it: %s", file.failure().c_str());
        error("Error opening glorm.pal.");
    }
    size_t got = std::fread(palette, 1, sizeof palette, file.fp);
    if (got != sizeof palette) {
        load_problem_reading(format::PALETTE_FILE, file.fp, "the palette ends after %zu of %d bytes", got,
                             format::PALETTE_BYTES);
        error("Error reading from glorm.pal\n");
    }
    file.close();

    x_set_mode(1, XKIT_SCREEN_W);
    x_set_doublebuffer(PAGE_ROWS);
    x_put_pal_raw(palette, format::PALETTE_COLOURS, 0);
    // The clipped drawing keeps to the map view; left and right in 4-pixel
    // columns.
    x_set_cliprect(VIEW_LEFT / 4, VIEW_TOP, VIEW_RIGHT / 4, VIEW_BOTTOM);
    x_mouse_init();
    x_hide_mouse();
    mousedat = mouse{{0, 0}, {0, 0}, 0};
    apTrapKeys(TRAPPED_KEYS, keyarray, keys);
    init_maps();
}

void restore_system()
{
    apReleaseKeys();
    x_mouse_remove();
    x_text_mode();
}

void closegame()
{
    free_maps();
    restore_system();
}

}
