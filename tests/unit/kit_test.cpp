// The display kit: page layout, planar bitmaps, clipping, copies and fills,
// checked pixel by pixel against a plain model of video memory, and never a
// byte written outside the page addressed.
#include "kit/errors.h"
#include "kit/host.h"
#include "kit/xkit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using planes = std::vector<unsigned char>;   // 4 x 65536, plane after plane

// The byte at offset i of plane p lands at p * XKIT_PLANE_SIZE + i, the layout model::mem uses
// too, so a test can compare the two with a plain ==.
planes snapshot()
{
    planes p(4 * XKIT_PLANE_SIZE);
    std::memcpy(p.data(), VideoPlanes, p.size());
    return p;
}

// A pattern that no drawing here produces, so every changed byte shows.
void fill_with_pattern()
{
    // Values run from 160 to 172. Since 7 is no multiple of 13 and the plane number shifts the
    // sequence, a copy taken one byte, one row or one plane off gives different values.
    for (unsigned plane = 0; plane < 4; plane++)
        for (unsigned i = 0; i < XKIT_PLANE_SIZE; i++)
            VideoPlanes[plane][i] = static_cast<unsigned char>(0xA0 + ((i * 7 + plane) % 13));
}

// The model: what a kit of one pixel at a time would do.
struct model {
    // Taken when the model is constructed, so create it after fill_with_pattern() and before the
    // kit call it is compared with.
    planes mem = snapshot();

    // The long long coordinates keep sums such as INT_MAX + 19 from overflowing before the screen
    // test.
    void pix(long long x, long long y, unsigned page, unsigned char c)
    {
        if (x < 0 || x >= 320 || y < 0 || y >= 240)
            return;
        long long offs = static_cast<long long>(page) + y * 80 + x / 4;
        // A late page can run past the plane's end; those pixels are dropped, not wrapped. On page
        // 50000, row 194 starts at 65520, so x = 63 is the last pixel that fits and x = 64 would
        // need byte 65536.
        if (offs >= static_cast<long long>(XKIT_PLANE_SIZE))
            return;
        mem[static_cast<size_t>((x % 4) * XKIT_PLANE_SIZE + offs)] = c;
    }
    unsigned char get(long long x, long long y, unsigned page) const
    {
        // Used as an index only after the range test below. Past the plane's end the result is 0,
        // and copy() writes that 0 like any other pixel.
        long long offs = static_cast<long long>(page) + y * 80 + x / 4;
        if (x < 0 || x >= 320 || y < 0 || y >= 240 || offs >= static_cast<long long>(XKIT_PLANE_SIZE))
            return 0;
        return mem[static_cast<size_t>((x % 4) * XKIT_PLANE_SIZE + offs)];
    }
    // A planar bitmap; with clip, only inside x 88..307, y 10..229.
    void pbm(long long x, long long y, unsigned page, const unsigned char *bm, bool masked, bool clip)
    {
        int cols = bm[0], rows = bm[1];
        for (int j = 0; j < rows; j++)
            for (int i = 0; i < cols * 4; i++) {
                // Two header bytes, then one block of rows * cols bytes for each plane. With cols
                // 5 and rows 20, pixel (6, 2) is at 2 + 2 * 100 + 2 * 5 + 1 = 213.
                unsigned char c = bm[2 + (i % 4) * rows * cols + j * cols + i / 4];
                long long sx = x + i, sy = y + j;
                if (masked && c == 0)
                    continue;
                // Must match the x_set_cliprect call in SetUp(), whose x values count columns of
                // four pixels: 22 * 4 = 88 and 76 * 4 + 3 = 307.
                if (clip && (sx < 88 || sx > 307 || sy < 10 || sy > 229))
                    continue;
                pix(sx, sy, page, c);
            }
    }
    void fill(long long x0, long long y0, long long x1, long long y1, unsigned page, unsigned char c)
    {
        // Corners can be as far out as INT_MIN and INT_MAX, so the loops stop one pixel beyond the
        // screen, and pix() rejects that extra pixel. Both corners are included; reversed corners
        // fill nothing.
        for (long long y = std::max(y0, -1LL); y <= std::min(y1, 240LL); y++)
            for (long long x = std::max(x0, -1LL); x <= std::min(x1, 320LL); x++)
                pix(x, y, page, c);
    }
    void copy(long long x0, long long y0, long long x1, long long y1, long long dx, long long dy, unsigned src,
              unsigned dest)
    {
        // Reading from the state before the copy keeps pixels written here from being read again
        // as source where the two areas overlap.
        model before = *this;
        // Cutting the source to the screen does not shift the rest, because the destination still
        // counts from the uncut x0 and y0: with x0 = -20 and dx = 100, source column 0 lands at
        // 120.
        for (long long y = std::max(y0, 0LL); y < std::min(y1, 240LL); y++)
            for (long long x = std::max(x0, 0LL); x < std::min(x1, 320LL); x++)
                pix(dx + x - x0, dy + y - y0, dest, before.get(x, y, src));
    }
};

// A 20 x 20 planar bitmap made through the kit's own conversion from a
// linear picture.
std::vector<unsigned char> planar(const std::vector<unsigned char> &pixels)
{
    // Two header bytes and 400 pixels. The linear header gives the width in pixels, the planar one
    // in columns of four. More than 400 input pixels would overrun the buffer.
    std::vector<unsigned char> linear(402), out(402);
    linear[0] = 20;
    linear[1] = 20;
    std::copy(pixels.begin(), pixels.end(), linear.begin() + 2);
    EXPECT_EQ(x_bm_to_pbm(linear.data(), out.data()), 0);
    return out;
}

std::vector<unsigned char> patterned(int seed, bool holes)
{
    std::vector<unsigned char> px(400);
    for (int i = 0; i < 400; i++) {
        px[i] = static_cast<unsigned char>(1 + (i * 31 + seed * 17) % 250);
        // The formula above gives 1 to 250, so zeros come only from here. Every fifth pixel is
        // cleared, and as the width is 20 the holes form whole columns: 4, 9, 14 and 19 for seed
        // 3, one in each plane.
        if (holes && (i * 13 + seed) % 5 == 0)
            px[i] = 0;
    }
    return px;
}

class Kit : public ::testing::Test {
protected:
    void SetUp() override
    {
        x_set_mode(1, 320);
        x_set_doublebuffer(240);
        x_set_cliprect(22, 10, 76, 229);
        fill_with_pattern();
    }
};

TEST_F(Kit, PagesLieAtZeroAndAfterOneScreenAndFlipSwapsThem)
{
    EXPECT_EQ(VisiblePageOffs, 0u);
    EXPECT_EQ(HiddenPageOffs, 19200u);
    x_page_flip(0, 0);
    EXPECT_EQ(VisiblePageOffs, 19200u);
    EXPECT_EQ(HiddenPageOffs, 0u);
    x_page_flip(0, 0);
    EXPECT_EQ(VisiblePageOffs, 0u);
}

TEST_F(Kit, PixelLiesInPlaneXMod4AtRowTimes80PlusXDiv4)
{
    struct {
        int x, y;
        unsigned page;
    } cases[] = {
        {0, 0, 0}, {5, 3, 19200}, {319, 239, 19200}, {318, 1, 38400}, {87, 229, 0},
    };
    for (auto c : cases) {
        x_put_pix(c.x, c.y, c.page, 0x42);
        // For (5, 3) on page 19200 this is plane 1, byte 19200 + 240 + 1 = 19441. Looking at raw
        // memory matters because a put and a get that were wrong in the same way would still agree
        // with each other.
        EXPECT_EQ(VideoPlanes[c.x % 4][c.page + c.y * 80 + c.x / 4], 0x42) << c.x << "," << c.y;
        EXPECT_EQ(x_get_pix(c.x, c.y, c.page), 0x42);
    }
}

TEST_F(Kit, LinearToPlanarPutsEachColumnInItsPlane)
{
    std::vector<unsigned char> px(400);
    px[1 * 20 + 5] = 77;     // pixel (5, 1), byte 25 on disk
    px[19 * 20 + 19] = 88;   // the last pixel: plane 3, last row, last column
    auto bm = planar(px);
    EXPECT_EQ(bm[0], 5);
    EXPECT_EQ(bm[1], 20);
    // Plane 1 starts at 2 + 100, row 1 adds 5 and column 5 / 4 adds 1.
    EXPECT_EQ(bm[108], 77);
    EXPECT_EQ(bm[401], 88);
    unsigned char odd[2 + 18 * 2] = {18, 2};
    unsigned char out[64];
    EXPECT_NE(x_bm_to_pbm(odd, out), 0) << "a width that is no multiple of 4";
}

TEST_F(Kit, BitmapsLandPixelForPixel)
{
    const auto px = patterned(3, true);
    auto bm = planar(px);
    model before;
    // 101 and 150 leave remainders 1 and 2 when divided by 4, so the bitmap's first plane has to
    // go to planes 1 and 2 of video memory.
    x_put_pbm(101, 47, HiddenPageOffs, bm.data());
    x_put_masked_pbm(150, 100, HiddenPageOffs, bm.data());
    for (int j = 0; j < 20; j++)
        for (int i = 0; i < 20; i++) {
            unsigned char c = px[j * 20 + i];
            ASSERT_EQ(x_get_pix(101 + i, 47 + j, HiddenPageOffs), c) << i << "," << j;
            // Transparent pixels keep what was there.
            ASSERT_EQ(x_get_pix(150 + i, 100 + j, HiddenPageOffs), c ? c : before.get(150 + i, 100 + j, HiddenPageOffs))
                << i << "," << j;
        }
}

TEST_F(Kit, ClipRectangleIsTheMapView)
{
    // A solid 9 has no transparent pixels and does not occur in the background pattern, so a 9 on
    // the page means the bitmap drew there.
    auto bm = planar(std::vector<unsigned char>(400, 9));
    struct {
        int x, y;
        int first_x, last_x, first_y, last_y;
    } cases[] = {
        {80, 5, 88, 99, 10, 24},                                  // top-left corner: cut on both sides
        {86, 100, 88, 105, 100, 119},                             // a unit two pixels left of the view
        {300, 220, 300, 307, 220, 229}, {68, 50, 0, -1, 0, -1},   // wholly left: nothing
        {100, 230, 0, -1, 0, -1},                                 // wholly below: nothing
    };
    for (auto c : cases) {
        fill_with_pattern();
        model m;
        x_put_masked_pbm_clipxy(c.x, c.y, HiddenPageOffs, bm.data());
        for (int y = c.y; y < c.y + 20; y++)
            for (int x = c.x; x < c.x + 20; x++) {
                bool inside = x >= c.first_x && x <= c.last_x && y >= c.first_y && y <= c.last_y;
                ASSERT_EQ(x_get_pix(x, y, HiddenPageOffs) == 9, inside) << c.x << "," << c.y << " at " << x << "," << y;
            }
        // The loop above looks only at the bitmap's own square; the model covers the rest of video
        // memory.
        m.pbm(c.x, c.y, HiddenPageOffs, bm.data(), true, true);
        ASSERT_TRUE(m.mem == snapshot()) << "other pixels changed, bitmap at " << c.x << "," << c.y;
    }
}

TEST_F(Kit, RectFillIncludesBothCorners)
{
    // Neither 11 nor 30 is at the edge of a group of four pixels, so both sides of the rectangle
    // fill only some of the planes.
    x_rect_fill(11, 97, 30, 106, HiddenPageOffs, 4);
    for (int y = 95; y < 109; y++)
        for (int x = 9; x < 33; x++) {
            bool inside = x >= 11 && x <= 30 && y >= 97 && y <= 106;
            ASSERT_EQ(x_get_pix(x, y, HiddenPageOffs) == 4, inside) << x << "," << y;
        }
}

TEST_F(Kit, RectCopyTakesExactlyTheHalfOpenRectangle)
{
    // Source pixels all different from their destination.
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            x_put_pix(x, y, 38400, (x + y) % 7 + 1);
            x_put_pix(x, y, 19200, 200);
        }
    struct {
        int x0, y0, x1, y1;
    } cases[] = {
        {11, 8, 81, 78},       // the mini-map
        {33, 109, 53, 129},    // a panel cell
        {313, 233, 321, 241}   // a cursor square beyond the corner
    };
    for (auto c : cases) {
        x_cp_vid_rect(c.x0, c.y0, c.x1, c.y1, c.x0, c.y0, 38400, 19200, 320, 320);
        // Two pixels around the rectangle are checked as well, up to the screen's edge. In the
        // last case only x 313 to 319 and y 233 to 239 can arrive.
        for (int y = c.y0 - 2; y < c.y1 + 2 && y < 240; y++)
            for (int x = c.x0 - 2; x < c.x1 + 2 && x < 320; x++) {
                bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                ASSERT_EQ(x_get_pix(x, y, 19200), inside ? (x + y) % 7 + 1 : 200) << x << "," << y;
            }
        // Put the destination back for the next case.
        x_rect_fill(0, 0, 319, 239, 19200, 200);
    }
    // Moved to another place, by a distance that is no whole column.
    x_cp_vid_rect(10, 20, 15, 22, 101, 50, 38400, 19200, 320, 320);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 5; x++)
            EXPECT_EQ(x_get_pix(101 + x, 50 + y, 19200), (10 + x + 20 + y) % 7 + 1);
    EXPECT_EQ(x_get_pix(106, 50, 19200), 200);
}

TEST_F(Kit, WholePageCopyLeavesTheOtherAreasAlone)
{
    planes before = snapshot();
    x_cp_vid_rect(0, 0, 320, 240, 0, 0, 19200, 38400, 320, 320);
    planes after = snapshot();
    for (unsigned p = 0; p < 4; p++)
        for (unsigned i = 0; i < XKIT_PLANE_SIZE; i++) {
            size_t at = p * XKIT_PLANE_SIZE + i;
            // A page is 19200 bytes per plane, so the target is 38400 to 57599; page 0, the source
            // and the bytes after the target must stay as they were.
            unsigned char want = i >= 38400 && i < 57600 ? before[at - 19200] : before[at];
            ASSERT_EQ(after[at], want) << "plane " << p << " byte " << i;
        }
}

// Every operation at coordinates near and far beyond the screen, on pages at
// the usual offsets and near the end of the planes, does exactly what the
// one-pixel-at-a-time model does: nothing beyond the screen, nothing past the
// end of a plane, nothing outside the page.
TEST_F(Kit, AnyCoordinatesMatchTheModelAndStayInThePage)
{
    // The extremes provoke integer overflow. The others sit at the edges of the clip rectangle and
    // the screen, or around the bitmap's width: at -20 it is just out of sight, at -19 one column
    // shows.
    const int far_values[] = {INT_MIN, INT_MIN + 5, -1000000, -21, -20, -19, -1,  0,   1,       3,           86,
                              87,      88,          307,      308, 312, 316, 319, 320, 1000000, INT_MAX - 5, INT_MAX};
    // Page 50000 runs off the plane partway down, 65535 has one byte left in each plane, and 70000
    // lies wholly beyond. The last would wrap to 0 in a 32-bit sum after 16 bytes.
    const unsigned pages[] = {0, 19200, 38400, 50000, 65535, 70000, 0xFFFFFFF0u};
    auto bm = planar(patterned(7, true));
    // The fixed seed repeats the same cases on each run with the same standard library.
    std::mt19937 rng(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto coord = [&]() {
        return pick(0, 3) == 0 ? far_values[pick(0, sizeof far_values / sizeof far_values[0] - 1)] : pick(-25, 345);
    };
    for (int round = 0; round < 600; round++) {
        fill_with_pattern();
        model m;
        unsigned page = pages[pick(0, 6)];
        unsigned other = pages[pick(0, 6)];
        // All six are drawn whatever the operation, though only the fill and the copy use more
        // than x and y.
        int x = coord(), y = coord(), x1 = coord(), y1 = coord(), dx = coord(), dy = coord();
        int op = round % 6;
        switch (op) {
        case 0:
            x_put_pbm(x, y, page, bm.data());
            m.pbm(x, y, page, bm.data(), false, false);
            break;
        case 1:
            x_put_masked_pbm(x, y, page, bm.data());
            m.pbm(x, y, page, bm.data(), true, false);
            break;
        case 2:
            x_put_masked_pbm_clipxy(x, y, page, bm.data());
            m.pbm(x, y, page, bm.data(), true, true);
            break;
        case 3:
            x_put_pix(x, y, page, 61);
            m.pix(x, y, page, 61);
            break;
        case 4:
            x_rect_fill(x, y, x1, y1, page, 62);
            m.fill(x, y, x1, y1, page, 62);
            break;
        case 5:
            x_cp_vid_rect(x, y, x1, y1, dx, dy, other, page, 320, 320);
            m.copy(x, y, x1, y1, dx, dy, other, page);
            break;
        }
        ASSERT_TRUE(m.mem == snapshot()) << "operation " << op << " at " << x << "," << y << " to " << x1 << "," << y1
                                         << " / " << dx << "," << dy << " page " << page << " from " << other;
    }
    // The pointer's corner position, drawn with its whole 20 x 20 bitmap.
    fill_with_pattern();
    model m;
    // Only the bitmap's top-left 8 x 8 pixels are on the screen here.
    x_put_masked_pbm(312, 232, HiddenPageOffs, bm.data());
    m.pbm(312, 232, HiddenPageOffs, bm.data(), true, false);
    EXPECT_TRUE(m.mem == snapshot());
}

// ---- Drawing held until a page is read -------------------------------------

// One operation of a sequence played twice, once drawn at once and once held.
struct kit_op {
    enum kind_t { pbm, masked, clipped, pix, fill, copy, cliprect, flip, read_pix, read_page, mode } kind;
    int x = 0, y = 0, x1 = 0, y1 = 0, dx = 0, dy = 0;
    unsigned page = 0, other = 0;
    int bitmap = 0;
};

struct played {
    std::vector<int> reads;   // every pixel read, in order
    std::vector<unsigned char> picture;
    planes end;
};

played play(const std::vector<kit_op> &ops, const std::vector<std::vector<unsigned char>> &bitmaps, bool hold)
{
    x_set_mode(1, 320);
    x_set_doublebuffer(240);
    x_set_cliprect(22, 10, 76, 229);
    fill_with_pattern();
    kit::hold_drawing(hold);
    played out;
    std::vector<unsigned char> page(320 * 240);
    for (const kit_op &o : ops) {
        const unsigned char *bm = bitmaps[o.bitmap].data();
        switch (o.kind) {
        case kit_op::pbm: x_put_pbm(o.x, o.y, o.page, bm); break;
        case kit_op::masked: x_put_masked_pbm(o.x, o.y, o.page, bm); break;
        case kit_op::clipped: x_put_masked_pbm_clipxy(o.x, o.y, o.page, bm); break;
        case kit_op::pix: x_put_pix(o.x, o.y, o.page, o.dx); break;
        case kit_op::fill: x_rect_fill(o.x, o.y, o.x1, o.y1, o.page, o.dx); break;
        case kit_op::copy: x_cp_vid_rect(o.x, o.y, o.x1, o.y1, o.dx, o.dy, o.other, o.page, 320, 320); break;
        case kit_op::cliprect: x_set_cliprect(o.x, o.y, o.x1, o.y1); break;
        case kit_op::flip: x_page_flip(0, 0); break;
        case kit_op::read_pix: out.reads.push_back(x_get_pix(o.x, o.y, o.page)); break;
        case kit_op::read_page:
            kit::read_visible_page(page.data());
            out.picture.insert(out.picture.end(), page.begin(), page.end());
            break;
        case kit_op::mode: x_set_mode(1, 320); break;
        }
    }
    kit::settle();
    out.end = snapshot();
    kit::hold_drawing(false);
    return out;
}

// Frames as the game draws them (the pointer put back from the saved frame,
// the panel's cells, the mini-map, the view square by square with objects,
// units sliding in, dots, the pointer and the view's frame), mixed with any
// operation anywhere: copies out of the pages being drawn and onto the
// saved frame, pages that overlap, coordinates far off the screen, a new
// clip rectangle, a mode change. Whatever is read in between, and the video
// memory at the end, is what drawing everything at once gives.
TEST(HeldDrawing, ReadsWhatDrawingEverythingAtOnceGives)
{
    std::vector<std::vector<unsigned char>> bitmaps = {planar(patterned(1, false)), planar(patterned(2, true)),
                                                       planar(patterned(5, true))};
    std::vector<unsigned char> pointer(400, 0);
    for (int j = 0; j < 8; j++)
        for (int i = 0; i < 8; i++)
            pointer[j * 20 + i] = static_cast<unsigned char>(i == j || i == 0 ? 15 : 0);
    bitmaps.push_back(planar(pointer));
    bitmaps.push_back({3, 7});   // 12 x 7
    for (int i = 0; i < 3 * 7 * 4; i++)
        bitmaps.back().push_back(static_cast<unsigned char>(i % 3 == 0 ? 0 : 40 + i % 50));
    bitmaps.push_back({0, 20});   // no columns
    bitmaps.push_back({3, 7});
    for (int i = 0; i < 3 * 7 * 4; i++)
        bitmaps.back().push_back(static_cast<unsigned char>(100 + i));
    bitmaps.push_back({3, 5});
    for (int i = 0; i < 3 * 5 * 4; i++)
        bitmaps.back().push_back(static_cast<unsigned char>(200 + i % 50));
    const int rows_from = static_cast<int>(bitmaps.size());   // 12 x 7 in colours of their own
    for (int v = 0; v < 8; v++) {
        bitmaps.push_back({3, 7});
        bitmaps.back().resize(2 + 3 * 7 * 4, static_cast<unsigned char>(30 + v * 3));
    }

    std::mt19937 rng(2024);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const unsigned pages[] = {0, 19200, 38400, 100, 50000};
    std::vector<kit_op> ops;
    auto add = [&](kit_op::kind_t k, int x, int y, unsigned page) {
        kit_op o;
        o.kind = k;
        o.x = x;
        o.y = y;
        o.page = page;
        ops.push_back(o);
        return &ops.back();
    };
    int px = 160, py = 120, bx = 0, by = 0;
    for (int frame = 0; frame < 1500; frame++) {
        const unsigned hidden = frame % 2 ? 0 : 19200;
        // Now and then frames of the squares below alone, which then lie on
        // ground that nothing else paints again.
        const bool bare = frame / 20 % 3 == 2;
        if (frame % 37 < 30) {
            // The pointer where this page last showed it, put back.
            kit_op *e = add(kit_op::copy, px, py, hidden);
            e->x1 = px + 8, e->y1 = py + 8, e->dx = px, e->dy = py, e->other = 38400;
            for (int c = 0; c < (bare ? 0 : frame % 5 == 0 ? 3 : 15); c++) {
                int cx = 11 + c % 3 * 22, cy = 87 + c / 3 * 22;
                kit_op *r = add(kit_op::copy, cx, cy, hidden);
                r->x1 = cx + 20, r->y1 = cy + 20, r->dx = cx, r->dy = cy, r->other = 38400;
                if (c < 4) {
                    kit_op *f = add(kit_op::fill, cx, cy + pick(0, 19), hidden);
                    f->x1 = cx + 19, f->y1 = cy + 19, f->dx = 4;
                    add(kit_op::masked, cx, cy, hidden)->bitmap = pick(0, 2);
                }
            }
            kit_op *mm = add(kit_op::copy, 11, 8, hidden);
            mm->x1 = 81, mm->y1 = 78, mm->dx = 11, mm->dy = 8, mm->other = 38400;
            for (int j = 0; j < (bare ? 0 : 11); j++)
                for (int i = 0; i < 11; i++) {
                    add(kit_op::pbm, 88 + i * 20, 10 + j * 20, hidden)->bitmap = (i + j + frame) % 2;
                    if ((i * j + frame) % 7 == 0)
                        add(kit_op::masked, 88 + i * 20, 10 + j * 20, hidden)->bitmap = 2;
                }
            for (int u = 0; u < 12; u++) {
                add(kit_op::clipped, 68 + pick(0, 240), pick(-10, 230), hidden)->bitmap = pick(1, 2);
                add(kit_op::pix, pick(11, 80), pick(8, 77), hidden)->dx = pick(1, 255);
            }
            // Squares side by side and rows one below the other, as the
            // view is drawn, now and then with a flaw: a pixel apart, a
            // shorter square, a shorter second row; and a bitmap over their
            // edges.
            if (frame % 10 == 0)
                bx = pick(0, 1) ? pick(0, 36) : pick(0, 270), by = pick(bare ? 80 : 0, 224);
            const int flaw = pick(0, 4), at = pick(0, 7);
            for (int k = 0; k < (flaw == 4 ? 7 : 8); k++) {
                int sx = bx + k % 4 * 12 + (flaw == 1 && k == at), sy = by + k / 4 * (flaw == 2 ? 8 : 7);
                add(kit_op::pbm, sx, sy, hidden)->bitmap = flaw == 3 && k == at ? 7 : rows_from + frame / 2 % 8;
            }
            add(kit_op::masked, bx + pick(-1, 1) + pick(0, 1) * 37, by + pick(-1, 8), hidden)->bitmap = 4;
            if (pick(0, 3) == 0)
                px = pick(0, 312), py = pick(0, 232);
            add(kit_op::masked, px, py, hidden)->bitmap = 3;
            add(kit_op::masked, pick(11, 73), pick(8, 70), hidden)->bitmap = 3;
        }
        // Anything, anywhere, now and then.
        for (int n = pick(0, frame % 37 < 30 ? 1 : 12); n > 0; n--) {
            kit_op o;
            o.kind = static_cast<kit_op::kind_t>(pick(0, 6));
            o.page = pages[pick(0, 4)];
            o.other = pages[pick(0, 4)];
            o.x = pick(-30, 330), o.y = pick(-30, 250), o.x1 = pick(-30, 330), o.y1 = pick(-30, 250);
            o.dx = pick(-30, 330), o.dy = pick(-30, 250);
            o.bitmap = pick(0, rows_from - 1);
            if (o.kind == kit_op::cliprect)
                o.x = pick(0, 40), o.x1 = pick(0, 80), o.y = pick(0, 120), o.y1 = pick(100, 239);
            if (pick(0, 20) == 0)
                o.x = INT_MIN + pick(0, 8);
            ops.push_back(o);
        }
        if (pick(0, 150) == 0)
            add(kit_op::mode, 0, 0, 0);
        add(kit_op::flip, 0, 0, 0);
        // Looked at after some frames, not after others.
        int look = pick(0, 5);
        if (look == 0)
            add(kit_op::read_page, 0, 0, 0);
        else if (look == 1)
            add(kit_op::read_pix, pick(0, 319), pick(0, 239), pages[pick(0, 4)]);
    }

    played drawn = play(ops, bitmaps, false);
    played held = play(ops, bitmaps, true);
    ASSERT_FALSE(drawn.picture.empty());
    EXPECT_TRUE(held.reads == drawn.reads);
    ASSERT_EQ(held.picture.size(), drawn.picture.size());
    for (size_t i = 0; i < drawn.picture.size(); i++)
        ASSERT_EQ(held.picture[i], drawn.picture[i]) << "picture " << i / (320 * 240) << " pixel " << i % (320 * 240);
    EXPECT_TRUE(held.end == drawn.end);
}

// A held copy reads its source as it was when the copy was made, whatever
// is drawn on the source before the copy's page is read: with and without
// a look at the source in between, and whichever way it is drawn on.
TEST(HeldDrawing, ACopyTakesItsSourceAsItWasWhenCopied)
{
    struct {
        const char *what;
        bool look_between;
        bool by_pixel;
    } cases[] = {
        {"filled over", false, false},
        {"looked at, then filled over", true, false},
        {"looked at, then a pixel over", true, true},
    };
    for (const auto &c : cases) {
        x_set_mode(1, 320);
        kit::hold_drawing(true);
        x_rect_fill(0, 0, 319, 239, 38400, 7);
        x_cp_vid_rect(10, 10, 30, 30, 10, 10, 38400, 0, 320, 320);
        if (c.look_between) {
            EXPECT_EQ(x_get_pix(5, 5, 38400), 7) << c.what;
        }
        if (c.by_pixel)
            x_put_pix(15, 15, 38400, 9);
        else
            x_rect_fill(0, 0, 319, 239, 38400, 9);
        EXPECT_EQ(x_get_pix(15, 15, 0), 7) << c.what;
        EXPECT_EQ(x_get_pix(15, 15, 38400), 9) << c.what;
        kit::hold_drawing(false);
    }
}

TEST(Palette, GoesToTheDacUnchangedAndScalesToEightBits)
{
    unsigned char pal[768];
    for (int i = 0; i < 768; i++)
        pal[i] = static_cast<unsigned char>(i % 64);
    x_put_pal_raw(pal, 256, 0);
    EXPECT_EQ(0, std::memcmp(DacPalette, pal, 768));
    // The expected values equal v * 4 + v / 16, which takes 63 to the full 255 where v * 4 alone
    // would stop at 252.
    struct {
        int v, eight;
    } cases[] = {{0, 0}, {1, 4}, {31, 125}, {32, 130}, {62, 251}, {63, 255}};
    for (auto c : cases) {
        pal[0] = pal[1] = pal[2] = static_cast<unsigned char>(c.v);
        x_put_pal_raw(pal, 1, 0);
        unsigned char rgb[3];
        kit::dac_to_rgb(0, rgb);
        EXPECT_EQ(rgb[0], c.eight) << c.v;
        EXPECT_EQ(rgb[2], c.eight) << c.v;
    }
}

// The system's words for an error, asked for by several threads at once: a
// number the system has no words for is told with that number, never
// another thread's.
TEST(ErrorText, EachThreadGetsTheWordsForItsOwnNumber)
{
    EXPECT_EQ(kit::error_text(ENOENT), "No such file or directory");
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; t++)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; i++) {
                const int number = 100000 + t * 10000 + i;
                if (kit::error_text(number) != "Unknown error " + std::to_string(number))
                    wrong[t]++;
            }
        });
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}
