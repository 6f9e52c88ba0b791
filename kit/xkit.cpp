// Video memory, pages, palette, mode changes and the page flip.
#include "kit/held.h"
#include "kit/host.h"
#include "kit/xkit.h"

#include <cstring>

unsigned char VideoPlanes[4][XKIT_PLANE_SIZE];
unsigned HiddenPageOffs = 0;
unsigned VisiblePageOffs = 0;
volatile int MouseX = 0;
volatile int MouseY = 0;
volatile int MouseButtonStatus = 0;
unsigned char DacPalette[768];

namespace {
kit::Host *the_host = nullptr;
}

namespace kit {

void set_host(Host *host) { the_host = host; }

namespace {

// Every pixel of the page at page_offs, row by row: the four planes hold every
// fourth pixel of a row. Past the end of the planes a page reads as 0, as
// x_get_pix reads it.
template <typename Put>
void each_pixel(unsigned page_offs, Put put)
{
    // Goes plane by plane, so put gets its indices out of order: 0, 4, 8 and so on, then 1, 5, 9.
    // Pixel x = 5 is byte row + 1 of plane 1. A caller has to place each value by the index it is
    // given.
    for (int y = 0; y < XKIT_SCREEN_H; y++) {
        const unsigned long row = static_cast<unsigned long>(page_offs) + y * XKIT_ROW_BYTES;
        const int at = y * XKIT_SCREEN_W;
        for (int p = 0; p < 4; p++) {
            const unsigned char *plane = VideoPlanes[p];
            for (int x = p; x < XKIT_SCREEN_W; x += 4) {
                // Held in an unsigned long and checked, so a high page does not wrap: at page_offs
                // 65500 the first row has 36 bytes left and reads 0 from x = 144 on.
                unsigned long offs = row + x / 4;
                put(at + x, offs < XKIT_PLANE_SIZE ? plane[offs] : 0);
            }
        }
    }
}

}

void read_visible_page(unsigned char *pixels)
{
    // Held drawing may still change this page, so it has to land before the planes are read.
    held::settle_page(VisiblePageOffs);
    each_pixel(VisiblePageOffs, [&](int i, unsigned char v) { pixels[i] = v; });
}

void visible_picture(std::uint32_t *pixels, pixel_order order) { page_picture(VisiblePageOffs, pixels, order); }

void page_picture(unsigned page_offs, std::uint32_t *pixels, pixel_order order)
{
    held::settle_page(page_offs);
    // The palette is converted once into a table, and each pixel is then a single lookup.
    std::uint32_t colour[256];
    for (int i = 0; i < 256; i++) {
        unsigned char rgb[3];
        dac_to_rgb(i, rgb);
        std::uint32_t hi = order == pixel_order::argb ? rgb[0] : rgb[2];
        std::uint32_t lo = order == pixel_order::argb ? rgb[2] : rgb[0];
        colour[i] = 0xFF000000u | hi << 16 | std::uint32_t(rgb[1]) << 8 | lo;
    }
    each_pixel(page_offs, [&](int i, unsigned char v) { pixels[i] = colour[v]; });
}

void dac_to_rgb(int index, unsigned char rgb[3])
{
    for (int c = 0; c < 3; c++) {
        // The index wraps at 256. Adding 31, half of 63, rounds to the nearest: 32 gives 8191 / 63
        // = 130, and 63 gives 255.
        unsigned v = DacPalette[(index & 255) * 3 + c] & 63;
        rgb[c] = static_cast<unsigned char>((v * 255 + 31) / 63);
    }
}

}

int x_set_mode(int, int)
{
    // Goes before the clearing, so that drawing held for the old contents cannot land on the empty
    // planes.
    kit::held::drop();
    std::memset(VideoPlanes, 0, sizeof VideoPlanes);
    HiddenPageOffs = VisiblePageOffs = 0;
    if (the_host)
        the_host->graphics_mode();
    return XKIT_SCREEN_W;
}

int x_set_doublebuffer(int page_height)
{
    VisiblePageOffs = 0;
    // With 240 rows the hidden page starts at byte 19200, right behind the visible one.
    HiddenPageOffs = static_cast<unsigned>(page_height) * XKIT_ROW_BYTES;
    return page_height;
}

void x_put_pal_raw(const unsigned char *pal, int num_colors, int start_index)
{
    // Colours that fall outside entries 0..255 are skipped, yet still use up their place in pal:
    // with start_index -2 the third colour goes to entry 0.
    for (int i = 0; i < num_colors && start_index + i < 256; i++) {
        if (start_index + i < 0)
            continue;
        for (int c = 0; c < 3; c++)
            DacPalette[(start_index + i) * 3 + c] = pal[i * 3 + c] & 63;
    }
}

void x_mouse_init() {}
void x_hide_mouse() {}
void x_mouse_remove() {}

void x_text_mode()
{
    if (the_host)
        the_host->text_mode();
}

void x_page_flip(int, int)
{
    // Called before the swap, while HiddenPageOffs still names the page just drawn. The host is
    // called after it, when VisiblePageOffs already names that page.
    kit::held::frame_ended();
    unsigned t = HiddenPageOffs;
    HiddenPageOffs = VisiblePageOffs;
    VisiblePageOffs = t;
    if (the_host)
        the_host->page_flipped();
}
