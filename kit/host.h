// A host shows the visible page and feeds the mouse, keyboard and console.
// The game never talks to a host directly: the kit calls it.
#pragma once

#include <cstdint>

namespace kit {

class Host {
public:
    virtual ~Host() = default;
    // x_set_mode: the graphics mode comes on (a window opens).
    virtual void graphics_mode() {}
    // x_text_mode: back to text (a window closes). May come more than once.
    virtual void text_mode() {}
    // x_page_flip: the page at VisiblePageOffs has just become visible with
    // the palette in DacPalette. Waits for the next retrace, then takes in
    // the input that arrived meanwhile.
    virtual void page_flipped() = 0;
};

// The host in use; null (the default) means flips neither show nor wait.
void set_host(Host *host);

// While the kit holds its drawing, a page is drawn only as far as someone
// reads it (the visible page's pixels below, x_get_pix, a copy out of it):
// a frame that nobody looks at is mostly never drawn, and the picture of
// every frame that is read is the one drawing every frame makes. Turning
// it off draws what is held. The bitmaps handed to the drawing must stay as
// they are until their page is read or settled.
void hold_drawing(bool on);
// Draws everything held now: before video memory is read directly, or the
// bitmaps drawn from go away.
void settle();

// The visible page as 320 x 240 palette indices, row by row.
void read_visible_page(unsigned char *pixels);
// A palette index as 8-bit red, green, blue: (v * 255 + 31) / 63.
void dac_to_rgb(int index, unsigned char rgb[3]);

// The visible page as 320 x 240 opaque pixels of 32 bits, row by row, in
// the colours of the palette: 0xAARRGGBB (argb, as a window's texture takes
// them) or 0xAABBGGRR (abgr: the bytes red, green, blue, alpha in memory on
// a little-endian machine, as a canvas takes them).
enum class pixel_order { argb, abgr };
void visible_picture(std::uint32_t *pixels, pixel_order order);
// The same of the page at page_offs (the hidden page, say).
void page_picture(unsigned page_offs, std::uint32_t *pixels, pixel_order order);

}
