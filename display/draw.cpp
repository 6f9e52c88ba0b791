// The kit's drawing operations on planar video memory. Nothing is ever
// written outside the 320 x 240 page addressed, whatever the coordinates:
// pixels beyond the screen are dropped, as if transparent.
#include "xkit.h"

namespace {

// Both edges of the clip rectangle are inclusive and in pixels; until x_set_cliprect is called it
// covers the whole screen.
int clip_left = 0, clip_top = 0, clip_right = XKIT_SCREEN_W - 1, clip_bottom = XKIT_SCREEN_H - 1;

inline unsigned char *pixel_at(int x, int y, unsigned page_offs)
{
    // One offset covers four neighbouring pixels, one in each plane: x = 13 lies 3 bytes into its
    // row, in plane 13 & 3 = 1. Coordinates must already have passed on_screen, because a negative
    // one would wrap in the unsigned casts.
    unsigned offs = page_offs + static_cast<unsigned>(y) * XKIT_ROW_BYTES + static_cast<unsigned>(x) / 4;
    // A point on the screen can still fall past the plane's end when the page offset is high.
    if (offs >= XKIT_PLANE_SIZE)
        return nullptr;
    return &VideoPlanes[x & 3][offs];
}

inline bool on_screen(int x, int y)
{
    return x >= 0 && x < XKIT_SCREEN_W && y >= 0 && y < XKIT_SCREEN_H;
}

inline void plot(int x, int y, unsigned page_offs, unsigned char color)
{
    if (!on_screen(x, y))
        return;
    if (unsigned char *p = pixel_at(x, y, page_offs))
        *p = color;
}

// Draws a planar bitmap within the rectangle l..r, t..b (inclusive).
void put_pbm(int x, int y, unsigned page_offs, const unsigned char *bm, bool masked,
             int l, int t, int r, int b)
{
    int cols = bm[0];
    int rows = bm[1];
    const unsigned char *src = bm + 2;
    for (int plane = 0; plane < 4; plane++) {
        for (int row = 0; row < rows; row++) {
            int py = y + row;
            for (int col = 0; col < cols; col++) {
                // The bitmap's plane counts from x, not from the screen's left edge, so plot works
                // out the video plane afresh: with x = 5, plane 2 and col 1, px is 11, which lies
                // in video plane 3.
                int px = x + col * 4 + plane;
                unsigned char c = src[(plane * rows + row) * cols + col];
                if (masked && c == 0)
                    continue;
                if (px < l || px > r || py < t || py > b)
                    continue;
                plot(px, py, page_offs, c);
            }
        }
    }
}

}

unsigned char x_get_pix(int x, int y, unsigned page_offs)
{
    if (!on_screen(x, y))
        return 0;
    unsigned char *p = pixel_at(x, y, page_offs);
    return p ? *p : 0;
}

void x_set_cliprect(int left, int top, int right, int bottom)
{
    // Left and right come in columns of four pixels, top and bottom in rows: left 2 and right 5
    // clip to pixels 8 to 23.
    clip_left = left * 4;
    clip_right = right * 4 + 3;
    clip_top = top;
    clip_bottom = bottom;
}

void x_put_pix(int x, int y, unsigned page_offs, int color)
{
    plot(x, y, page_offs, static_cast<unsigned char>(color));
}

void x_rect_fill(int x0, int y0, int x1, int y1, unsigned page_offs, int color)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            plot(x, y, page_offs, static_cast<unsigned char>(color));
}

void x_cp_vid_rect(int x0, int y0, int x1, int y1, int dx, int dy,
                   unsigned src_offs, unsigned dest_offs, int, int)
{
    // x1 and y1 are exclusive here, while x_rect_fill includes them.
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            // x_get_pix gives 0 off the screen, so without this skip those pixels would be painted
            // as colour 0 instead of leaving the destination alone.
            if (!on_screen(x, y))
                continue;
            plot(dx + (x - x0), dy + (y - y0), dest_offs, x_get_pix(x, y, src_offs));
        }
}

void x_put_pbm(int x, int y, unsigned page_offs, const unsigned char *bitmap)
{
    put_pbm(x, y, page_offs, bitmap, false, 0, 0, XKIT_SCREEN_W - 1, XKIT_SCREEN_H - 1);
}

void x_put_masked_pbm(int x, int y, unsigned page_offs, const unsigned char *bitmap)
{
    put_pbm(x, y, page_offs, bitmap, true, 0, 0, XKIT_SCREEN_W - 1, XKIT_SCREEN_H - 1);
}

void x_put_masked_pbm_clipxy(int x, int y, unsigned page_offs, const unsigned char *bitmap)
{
    put_pbm(x, y, page_offs, bitmap, true, clip_left, clip_top, clip_right, clip_bottom);
}

int x_bm_to_pbm(const unsigned char *bm, unsigned char *pbm)
{
    int width = bm[0];
    int height = bm[1];
    if (width % 4 != 0)
        return 1;
    int cols = width / 4;
    pbm[0] = static_cast<unsigned char>(cols);
    pbm[1] = static_cast<unsigned char>(height);
    int plane_size = cols * height;
    // j / plane_size is the plane and j % plane_size the byte within it. For an 8 x 2 bitmap
    // plane_size is 4, so j = 5 is byte 1 of plane 1 and takes source pixel 4 * 1 + 1 = 5.
    for (int j = 0; j < plane_size * 4; j++)
        pbm[2 + j] = bm[2 + 4 * (j % plane_size) + j / plane_size];
    return 0;
}
