// The display kit: planar video memory with two pages and a saved frame,
// planar bitmaps, the palette, the page flip and the mouse state. The game
// draws only through these operations; what is shown, and when, is up to the
// host (kit/host.h), and a frame is drawn only as far as someone looks at it
// (kit::hold_drawing).
#pragma once

// Video memory: four planes of 64 KiB. Offsets count bytes within a plane;
// pixel (x, y) of the page at offset o lies in plane x mod 4 at byte
// o + y * 80 + x / 4.
constexpr unsigned XKIT_PLANE_SIZE = 65536;
constexpr int XKIT_SCREEN_W = 320;
constexpr int XKIT_SCREEN_H = 240;
constexpr unsigned XKIT_ROW_BYTES = 80;
// Read it directly only after kit::settle() while the kit holds its drawing.
extern unsigned char VideoPlanes[4][XKIT_PLANE_SIZE];

extern unsigned HiddenPageOffs;    // the page being drawn
extern unsigned VisiblePageOffs;   // the page on screen

// Written by the mouse handler (the host) at any time.
extern volatile int MouseX;
extern volatile int MouseY;
extern volatile int MouseButtonStatus;

// The palette as the DAC holds it: 256 entries of red, green, blue, 0..63.
extern unsigned char DacPalette[768];

int x_set_mode(int mode, int logical_width);
int x_set_doublebuffer(int page_height);
void x_put_pal_raw(const unsigned char *pal, int num_colors, int start_index);
// Left and right in 4-pixel columns, top and bottom in rows, all inclusive.
void x_set_cliprect(int left, int top, int right, int bottom);
void x_mouse_init();
void x_hide_mouse();
void x_mouse_remove();
void x_text_mode();
void x_page_flip(int x, int y);

// Copies the pixels x0..x1-1, y0..y1-1 of the page at src_offs to the place
// whose top-left is (dx, dy) on the page at dest_offs.
void x_cp_vid_rect(int x0, int y0, int x1, int y1, int dx, int dy, unsigned src_offs, unsigned dest_offs, int src_width,
                   int dest_width);
void x_put_pbm(int x, int y, unsigned page_offs, const unsigned char *bitmap);
void x_put_masked_pbm(int x, int y, unsigned page_offs, const unsigned char *bitmap);
void x_put_masked_pbm_clipxy(int x, int y, unsigned page_offs, const unsigned char *bitmap);
void x_put_pix(int x, int y, unsigned page_offs, int color);
// Fills x0..x1, y0..y1, both corners included.
void x_rect_fill(int x0, int y0, int x1, int y1, unsigned page_offs, int color);
// Linear bitmap (width, height, pixels row by row) to planar form.
int x_bm_to_pbm(const unsigned char *bm, unsigned char *pbm);
// Reads pixel (x, y) of the page at page_offs (for the hosts and the tests).
unsigned char x_get_pix(int x, int y, unsigned page_offs);
