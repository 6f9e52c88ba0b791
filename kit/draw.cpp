// The kit's drawing on planar video memory, done at once (kit/held.cpp
// decides when: it may hold an operation until its page is read). Nothing is ever
// written outside the 320 x 240 page addressed, whatever the coordinates:
// pixels beyond the screen are dropped, as if transparent, and so are pixels
// that would fall past the end of a plane.
//
// Every operation first cuts its rectangle down to the screen (in 64-bit
// arithmetic, so no coordinate can overflow), then works plane by plane: the
// pixels of one plane in one row of a planar bitmap, or of a rectangle, are
// consecutive bytes of one plane of video memory.
#include "kit/draw_now.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

typedef long long wide;

int clip_left = 0, clip_top = 0, clip_right = XKIT_SCREEN_W - 1, clip_bottom = XKIT_SCREEN_H - 1;

constexpr unsigned PAGE_BYTES = XKIT_ROW_BYTES * XKIT_SCREEN_H;

// Where pixel (x, y) of the page lives, or null past the end of its plane.
// (x, y) must be on the screen.
inline unsigned char *pixel_at(int x, int y, unsigned page_offs)
{
    wide offs = static_cast<wide>(page_offs) + static_cast<wide>(y) * XKIT_ROW_BYTES + x / 4;
    if (offs >= XKIT_PLANE_SIZE)
        return nullptr;
    return &VideoPlanes[x & 3][offs];
}

inline bool on_screen(wide x, wide y) { return x >= 0 && x < XKIT_SCREEN_W && y >= 0 && y < XKIT_SCREEN_H; }

inline void plot(wide x, wide y, unsigned page_offs, unsigned char color)
{
    if (!on_screen(x, y))
        return;
    if (unsigned char *p = pixel_at(static_cast<int>(x), static_cast<int>(y), page_offs))
        *p = color;
}

// Rounds a / b towards minus infinity (b > 0).
inline wide floor_div(wide a, wide b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Runs of n bytes in `rows` rows 80 bytes apart, as a plane of a panel cell,
// of the mini-map or of the pointer's square is: copied and filled with two
// overlapping words per row where that covers the run, the size chosen once.
template <typename W>
inline void copy_rows_by(unsigned char *d, const unsigned char *s, size_t n, int rows)
{
    for (int y = 0; y < rows; y++, s += XKIT_ROW_BYTES, d += XKIT_ROW_BYTES) {
        W a, b;
        std::memcpy(&a, s, sizeof(W));
        std::memcpy(&b, s + n - sizeof(W), sizeof(W));
        std::memcpy(d, &a, sizeof(W));
        std::memcpy(d + n - sizeof(W), &b, sizeof(W));
    }
}

void copy_rows(unsigned char *d, const unsigned char *s, size_t n, int rows)
{
    if (n >= 4 && n <= 8) {
        copy_rows_by<std::uint32_t>(d, s, n, rows);
    } else if (n > 8 && n <= 16) {
        copy_rows_by<std::uint64_t>(d, s, n, rows);
    } else if (n > 16 && n <= 32) {
        copy_rows_by<std::uint64_t>(d, s, 16, rows);
        copy_rows_by<std::uint64_t>(d + n - 16, s + n - 16, 16, rows);
    } else {
        for (int y = 0; y < rows; y++, s += XKIT_ROW_BYTES, d += XKIT_ROW_BYTES)
            std::memcpy(d, s, n);
    }
}

void fill_rows(unsigned char *d, unsigned char c, size_t n, int rows)
{
    if (n >= 4 && n <= 8) {
        std::uint32_t w = 0x01010101u * c;
        for (int y = 0; y < rows; y++, d += XKIT_ROW_BYTES) {
            std::memcpy(d, &w, 4);
            std::memcpy(d + n - 4, &w, 4);
        }
    } else {
        for (int y = 0; y < rows; y++, d += XKIT_ROW_BYTES)
            std::memset(d, c, n);
    }
}

// 0xFF in every byte of w that is not 0, 0 in the others, without a branch.
inline std::uint32_t nonzero_bytes(std::uint32_t w)
{
    std::uint32_t high = (((w & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | w) & 0x80808080u;
    return (high >> 7) * 0xFFu;
}

// One 5-byte row of a plane of a 20-pixel-wide bitmap, the common case:
// four bytes at once, then the fifth.
template <bool Masked>
inline void row5(unsigned char *d, const unsigned char *s)
{
    if (!Masked) {
        std::memcpy(d, s, 5);
        return;
    }
    std::uint32_t sw, dw;
    std::memcpy(&sw, s, 4);
    std::memcpy(&dw, d, 4);
    dw = (dw & ~nonzero_bytes(sw)) | sw;
    std::memcpy(d, &dw, 4);
    if (s[4])
        d[4] = s[4];
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool LITTLE_ENDIAN_WORDS = true;
#else
constexpr bool LITTLE_ENDIAN_WORDS = false;
#endif

// The same row as one 8-byte word, for rows with 3 more bytes after them
// both in the bitmap and in the page row: those 3 bytes are written back as
// they were.
inline void masked_row5_wide(unsigned char *d, const unsigned char *s)
{
#if defined(__SSE2__)
    const __m128i five = _mm_set_epi32(0, 0, 0xFF, -1);
    __m128i sw = _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(s)), five);
    __m128i dw = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(d));
    __m128i clear = _mm_cmpeq_epi8(sw, _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_or_si128(_mm_and_si128(clear, dw), sw));
#else
    std::uint64_t sw, dw;
    std::memcpy(&sw, s, 8);
    std::memcpy(&dw, d, 8);
    sw &= 0xFFFFFFFFFFull;
    std::uint64_t high = (((sw & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | sw) & 0x8080808080808080ull;
    dw = (dw & ~((high >> 7) * 0xFFu)) | sw;
    std::memcpy(d, &dw, 8);
#endif
}

// A 20 x 20 bitmap wholly on a page that lies wholly in the planes: each of
// its planes is 20 rows of 5 bytes in one plane of video memory.
template <bool Masked>
void put_whole20(int x, int y, unsigned page_offs, const unsigned char *src)
{
    for (int plane = 0; plane < 4; plane++, src += 100) {
        int sx = x + plane;
        unsigned char *d = &VideoPlanes[sx & 3][page_offs + static_cast<unsigned>(y) * XKIT_ROW_BYTES + sx / 4];
        const unsigned char *s = src;
        if (Masked && LITTLE_ENDIAN_WORDS && sx / 4 + 8 <= static_cast<int>(XKIT_ROW_BYTES)) {
            // The last row of the last plane ends the bitmap.
            int wide_rows = plane == 3 ? 19 : 20;
            int row = 0;
            for (; row < wide_rows; row++, s += 5, d += XKIT_ROW_BYTES)
                masked_row5_wide(d, s);
            if (row < 20)
                row5<true>(d, s);
            continue;
        }
        for (int row = 0; row < 20; row++, s += 5, d += XKIT_ROW_BYTES)
            row5<Masked>(d, s);
    }
}

}

namespace kit::now {

bool whole_page(unsigned page_offs) { return static_cast<wide>(page_offs) + PAGE_BYTES <= XKIT_PLANE_SIZE; }

box clip_box() { return {clip_left, clip_top, clip_right, clip_bottom}; }

// Draws a planar bitmap with its top-left pixel at (x, y), only the part
// inside the rectangle l..r, t..b (inclusive, already within the screen).
void put_pbm(long long x, long long y, unsigned page_offs, const unsigned char *bm, bool masked, int l, int t, int r,
             int b)
{
    const int cols = bm[0];
    const int rows = bm[1];
    const unsigned char *src = bm + 2;
    if (cols == 0 || rows == 0 || l > r || t > b)
        return;
    const bool fast_page = whole_page(page_offs);
    if (cols == 5 && rows == 20 && fast_page && x >= l && x + 19 <= r && y >= t && y + 19 <= b) {
        if (masked)
            put_whole20<true>(static_cast<int>(x), static_cast<int>(y), page_offs, src);
        else
            put_whole20<false>(static_cast<int>(x), static_cast<int>(y), page_offs, src);
        return;
    }
    // Rows of the bitmap that land inside t..b.
    wide row0 = std::max<wide>(0, t - y);
    wide row1 = std::min<wide>(rows - 1, b - y);
    if (row0 > row1)
        return;
    for (int plane = 0; plane < 4; plane++) {
        // Bitmap column `col` of this plane is screen column x + plane + 4 col.
        wide base = x + plane;
        wide col0 = std::max<wide>(0, floor_div(l - base + 3, 4));
        wide col1 = std::min<wide>(cols - 1, floor_div(r - base, 4));
        if (col0 > col1)
            continue;
        const unsigned char *plane_src = src + plane * rows * cols;
        int sx = static_cast<int>(base + 4 * col0);   // first screen column drawn
        int n = static_cast<int>(col1 - col0 + 1);    // bytes per row
        if (fast_page) {
            unsigned char *dst = &VideoPlanes[sx & 3][page_offs + sx / 4];
            for (wide row = row0; row <= row1; row++) {
                const unsigned char *s = plane_src + row * cols + col0;
                unsigned char *d = dst + (y + row) * XKIT_ROW_BYTES;
                if (!masked) {
                    std::memcpy(d, s, static_cast<size_t>(n));
                } else {
                    for (int i = 0; i < n; i++)
                        if (s[i])
                            d[i] = s[i];
                }
            }
        } else {
            for (wide row = row0; row <= row1; row++)
                for (int i = 0; i < n; i++) {
                    unsigned char c = plane_src[row * cols + col0 + i];
                    if (masked && c == 0)
                        continue;
                    plot(sx + 4 * i, y + row, page_offs, c);
                }
        }
    }
}
unsigned char get_pix(int x, int y, unsigned page_offs)
{
    if (!on_screen(x, y))
        return 0;
    unsigned char *p = pixel_at(x, y, page_offs);
    return p ? *p : 0;
}

void put_pix(int x, int y, unsigned page_offs, unsigned char color) { plot(x, y, page_offs, color); }

box fill_area(int x0, int y0, int x1, int y1)
{
    return {std::max(x0, 0), std::max(y0, 0), std::min(x1, XKIT_SCREEN_W - 1), std::min(y1, XKIT_SCREEN_H - 1)};
}

namespace {
// The pixels of columns l..r that lie in `plane`: the first of them in
// `first`, their number returned (each one byte of the plane's row).
size_t plane_columns(int l, int r, int plane, int &first)
{
    first = l + ((plane - l) & 3);
    int last = r - ((r - plane) & 3);
    return first > last ? 0 : static_cast<size_t>((last - first) / 4 + 1);
}
}

void rect_fill(box a, unsigned page_offs, unsigned char c)
{
    const int l = a.l, r = a.r, t = a.t, b = a.b;
    if (l > r || t > b)
        return;
    if (!whole_page(page_offs)) {
        for (int y = t; y <= b; y++)
            for (int x = l; x <= r; x++)
                plot(x, y, page_offs, c);
        return;
    }
    for (int plane = 0; plane < 4; plane++) {
        int first;
        size_t n = plane_columns(l, r, plane, first);
        if (n == 0)
            continue;
        unsigned char *d = &VideoPlanes[plane][page_offs + first / 4 + t * XKIT_ROW_BYTES];
        fill_rows(d, c, n, b - t + 1);
    }
}

copy_area copy_of(int x0, int y0, int x1, int y1, int dx, int dy)
{
    // The source pixels that exist, then those of them whose destination is
    // on the screen.
    wide sl = std::max<wide>(x0, 0), sr = std::min<wide>(static_cast<wide>(x1) - 1, XKIT_SCREEN_W - 1);
    wide st = std::max<wide>(y0, 0), sb = std::min<wide>(static_cast<wide>(y1) - 1, XKIT_SCREEN_H - 1);
    const wide ox = static_cast<wide>(dx) - x0, oy = static_cast<wide>(dy) - y0;
    sl = std::max<wide>(sl, -ox);
    sr = std::min<wide>(sr, XKIT_SCREEN_W - 1 - ox);
    st = std::max<wide>(st, -oy);
    sb = std::min<wide>(sb, XKIT_SCREEN_H - 1 - oy);
    if (sl > sr || st > sb)
        return {{0, 0, -1, -1}, 0, 0};
    // Both the source and its destination lie on the screen, so the move
    // is less than a screen's width and height.
    return {{static_cast<int>(sl), static_cast<int>(st), static_cast<int>(sr), static_cast<int>(sb)},
            static_cast<int>(ox),
            static_cast<int>(oy)};
}

void copy(const copy_area &a, unsigned src_offs, unsigned dest_offs)
{
    const int l = a.from.l, r = a.from.r, t = a.from.t, b = a.from.b;
    const int mx = a.mx, my = a.my;
    if (l > r || t > b)
        return;

    // Areas of one page that overlap are copied as they were before the copy.
    wide gap = static_cast<wide>(src_offs) - dest_offs;
    bool may_overlap = gap < static_cast<wide>(PAGE_BYTES) && -gap < static_cast<wide>(PAGE_BYTES);
    if (!whole_page(src_offs) || !whole_page(dest_offs) || may_overlap || (mx & 3) != 0) {
        const int w = r - l + 1;
        std::vector<unsigned char> held(static_cast<size_t>(w) * (b - t + 1));
        for (int y = t; y <= b; y++)
            for (int x = l; x <= r; x++)
                held[(y - t) * w + (x - l)] = get_pix(x, y, src_offs);
        for (int y = t; y <= b; y++)
            for (int x = l; x <= r; x++)
                plot(x + mx, y + my, dest_offs, held[(y - t) * w + (x - l)]);
        return;
    }
    // Moved by whole 4-pixel columns: each plane's pixels of a row are one
    // run of bytes, at the same plane in the destination.
    for (int plane = 0; plane < 4; plane++) {
        int first;
        size_t n = plane_columns(l, r, plane, first);
        if (n == 0)
            continue;
        const unsigned char *s = &VideoPlanes[plane][src_offs + first / 4 + t * XKIT_ROW_BYTES];
        unsigned char *d = &VideoPlanes[plane][dest_offs + (first + mx) / 4 + (t + my) * XKIT_ROW_BYTES];
        copy_rows(d, s, n, b - t + 1);
    }
}

}

void x_set_cliprect(int left, int top, int right, int bottom)
{
    // Kept within the screen, so the clipped drawing never leaves it.
    clip_left = static_cast<int>(std::clamp<wide>(static_cast<wide>(left) * 4, 0, XKIT_SCREEN_W));
    clip_right = static_cast<int>(std::clamp<wide>(static_cast<wide>(right) * 4 + 3, -1, XKIT_SCREEN_W - 1));
    clip_top = std::clamp(top, 0, XKIT_SCREEN_H);
    clip_bottom = std::clamp(bottom, -1, XKIT_SCREEN_H - 1);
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
    // Plane p holds every fourth pixel from the p-th on, in order.
    const int plane_size = cols * height;
    for (int p = 0; p < 4; p++) {
        unsigned char *out = pbm + 2 + p * plane_size;
        const unsigned char *in = bm + 2 + p;
        for (int i = 0; i < plane_size; i++)
            out[i] = in[4 * i];
    }
    return 0;
}
