// The drawing operations of xkit.h, held until someone looks. While the kit
// holds (kit::hold_drawing), an operation on a page is written down instead
// of drawn, and a page is drawn only when something reads it: a host
// showing the visible page, x_get_pix, a copy out of it. A frame nobody
// looks at then costs only its list, and most of it is never drawn at all,
// since the next frame on the same page paints over it.
//
// Each page keeps two lists: the frame being drawn on it (newer) and the one
// before (older). When a frame is complete (at the flip) its opaque
// operations (unmasked bitmaps, fills, copies) have painted over some boxes
// of the page; an older operation that lies wholly inside one of them can
// no longer be seen and is forgotten, and the few that are still seen are
// drawn then, so a page holds at most two frames. Each list also keeps
// where its own operations lie (the boxes its opaque operations covered,
// and the others that fell outside them), so that a frame whose every
// operation was painted over goes at once, without a look at each.
//
// A held copy reads its source when it is drawn, so the source stays as it
// was until then: a page that a held copy reads is drawn, with everything
// held, before anything changes it. Drawing on a page that is not one of
// the held pages (one that overlaps another) draws everything held first,
// and then at once. The bitmaps of held operations are read when they are
// drawn: they must stay as they are until then (kit::settle).
#include "kit/draw_now.h"
#include "kit/held.h"
#include "kit/host.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace kit {

namespace {

bool holding = false;

inline bool within(box a, box b) { return a.l >= b.l && a.r <= b.r && a.t >= b.t && a.b <= b.b; }

enum class op_kind : unsigned char { pbm, masked_pbm, pix, fill, copy };

struct held_op {
    op_kind kind;
    unsigned char colour;   // of a pixel or a fill
    short x, y;             // a bitmap's top-left pixel; how far a copy moves
    box at;                 // every pixel it may change, on the screen
    union {
        const unsigned char *bitmap;
        unsigned source;   // the page a copy reads
    };
};

// Boxes kept per frame: beyond these, a frame is looked at op by op.
constexpr std::size_t MOST_BOXES = 48;
// A frame this long is drawn, so that no page holds without bound.
constexpr std::size_t MOST_HELD = std::size_t{1} << 18;

struct frame_list {
    std::vector<held_op> ops;
    std::vector<box> cover;   // painted over by its opaque operations
    std::vector<box> loose;   // its other operations outside the cover
    bool unbounded = false;   // an operation lies in neither
    std::size_t hit = 0;      // the cover box found last

    void clear()
    {
        ops.clear();
        cover.clear();
        loose.clear();
        unbounded = false;
        hit = 0;
    }

    bool covered(box a)
    {
        if (hit < cover.size() && within(a, cover[hit]))
            return true;
        for (std::size_t i = cover.size(); i-- > 0;)
            if (within(a, cover[i])) {
                hit = i;
                return true;
            }
        return false;
    }

    // An opaque box joins the cover: the next square along a row lengthens
    // the row, and a row as long as the one above it joins it, so that a
    // map painted square by square is one box.
    bool add_cover(box a)
    {
        if (!cover.empty()) {
            box &last = cover.back();
            if (within(a, last))
                return true;
            if (a.t == last.t && a.b == last.b && a.l == last.r + 1) {
                last.r = a.r;
                if (cover.size() >= 2) {
                    box &above = cover[cover.size() - 2];
                    if (above.l == last.l && above.r == last.r && above.b + 1 == last.t) {
                        above.b = last.b;
                        cover.pop_back();
                    }
                }
                return true;
            }
        }
        if (cover.size() >= MOST_BOXES)
            return false;
        cover.push_back(a);
        return true;
    }

    void add_loose(box a)
    {
        if (!loose.empty() && within(a, loose.back()))
            return;
        if (loose.size() >= MOST_BOXES)
            unbounded = true;
        else
            loose.push_back(a);
    }

    // A new operation that may change the pixels `at`: the caller fills in
    // the rest where it lies.
    held_op &add(box at, bool opaque)
    {
        if (!(opaque && add_cover(at)) && !covered(at))
            add_loose(at);
        held_op &op = ops.emplace_back();
        op.at = at;
        return op;
    }

    // Does `later`, drawn after this list, paint over all of it?
    bool painted_over_by(frame_list &later) const
    {
        if (unbounded)
            return false;
        // Frames on a page mostly paint the same boxes in the same order.
        for (std::size_t i = 0; i < cover.size(); i++) {
            const box &b = cover[i];
            if (!(i < later.cover.size() && within(b, later.cover[i])) && !later.covered(b))
                return false;
        }
        for (const box &b : loose)
            if (!later.covered(b))
                return false;
        return true;
    }
};

struct held_page {
    unsigned offs = 0;
    frame_list older, newer;
    bool read_by_held = false;   // a held copy on another page reads it

    bool holds() const { return !older.ops.empty() || !newer.ops.empty(); }
};

constexpr std::size_t MOST_PAGES = 4;
std::array<held_page, MOST_PAGES> pages;
std::size_t page_count = 0;
std::size_t last_page = 0;

void draw(const held_op &op, unsigned page)
{
    switch (op.kind) {
    case op_kind::pbm:
    case op_kind::masked_pbm:
        now::put_pbm(op.x, op.y, page, op.bitmap, op.kind == op_kind::masked_pbm, op.at.l, op.at.t, op.at.r, op.at.b);
        break;
    case op_kind::pix: now::put_pix(op.at.l, op.at.t, page, op.colour); break;
    case op_kind::fill: now::rect_fill(op.at, page, op.colour); break;
    case op_kind::copy: {
        copy_area a{{op.at.l - op.x, op.at.t - op.y, op.at.r - op.x, op.at.b - op.y}, op.x, op.y};
        now::copy(a, op.source, page);
        break;
    }
    }
}

void settle(held_page &p)
{
    for (const held_op &op : p.older.ops)
        draw(op, p.offs);
    for (const held_op &op : p.newer.ops)
        draw(op, p.offs);
    p.older.clear();
    p.newer.clear();
}

void settle_all()
{
    for (std::size_t i = 0; i < page_count; i++) {
        settle(pages[i]);
        pages[i].read_by_held = false;
    }
}

inline bool overlapping(unsigned a, unsigned b)
{
    constexpr unsigned PAGE_BYTES = XKIT_ROW_BYTES * XKIT_SCREEN_H;
    return (a > b ? a - b : b - a) < PAGE_BYTES;
}

held_page *find_page(unsigned offs)
{
    if (last_page < page_count && pages[last_page].offs == offs)
        return &pages[last_page];
    for (std::size_t i = 0; i < page_count; i++)
        if (pages[i].offs == offs) {
            last_page = i;
            return &pages[i];
        }
    return nullptr;
}

// The held page at offs, taken on when it is a new one that overlaps none;
// null for a page drawn at once.
held_page *page_at(unsigned offs)
{
    if (held_page *p = find_page(offs))
        return p;
    if (!now::whole_page(offs) || page_count == MOST_PAGES)
        return nullptr;
    for (std::size_t i = 0; i < page_count; i++)
        if (overlapping(pages[i].offs, offs))
            return nullptr;
    held_page &p = pages[page_count];
    p = held_page{};
    p.offs = offs;
    last_page = page_count++;
    return &p;
}

// The page an operation is about to change, with what must be drawn before
// it drawn; null when the operation is to be drawn at once.
held_page *page_to_change_slowly(unsigned offs)
{
    held_page *p = page_at(offs);
    if (!p || p->read_by_held) {
        settle_all();
        return p;
    }
    if (p->newer.ops.size() >= MOST_HELD)
        settle(*p);
    return p;
}

// The page drawn on last, while nothing stands in the way of holding more
// on it, at once; any other through page_to_change_slowly.
inline held_page *page_to_change(unsigned offs)
{
    if (last_page < page_count) {
        held_page &p = pages[last_page];
        if (p.offs == offs && !p.read_by_held && p.newer.ops.size() < MOST_HELD)
            return &p;
    }
    return page_to_change_slowly(offs);
}

void bitmap(int x, int y, unsigned page_offs, const unsigned char *bm, bool masked, const box &clip)
{
    if (!holding) {
        now::put_pbm(x, y, page_offs, bm, masked, clip.l, clip.t, clip.r, clip.b);
        return;
    }
    const long long cols = bm[0], rows = bm[1];
    if (cols == 0 || rows == 0)
        return;
    const box at{static_cast<int>(std::max<long long>(clip.l, x)), static_cast<int>(std::max<long long>(clip.t, y)),
                 static_cast<int>(std::min<long long>(clip.r, x + 4 * cols - 1)),
                 static_cast<int>(std::min<long long>(clip.b, y + rows - 1))};
    if (at.empty())
        return;
    held_page *p = page_to_change(page_offs);
    if (!p) {
        now::put_pbm(x, y, page_offs, bm, masked, clip.l, clip.t, clip.r, clip.b);
        return;
    }
    // A bitmap that reaches the screen starts less than its width (at most
    // 1020 pixels) off it.
    held_op &op = p->newer.add(at, !masked);
    op.kind = masked ? op_kind::masked_pbm : op_kind::pbm;
    op.x = static_cast<short>(x);
    op.y = static_cast<short>(y);
    op.bitmap = bm;
}

constexpr box SCREEN{0, 0, XKIT_SCREEN_W - 1, XKIT_SCREEN_H - 1};

}

void hold_drawing(bool on)
{
    if (!on)
        settle_all();
    holding = on;
}

void settle() { settle_all(); }

namespace held {

void frame_ended()
{
    for (std::size_t i = 0; i < page_count; i++) {
        held_page &p = pages[i];
        if (p.newer.ops.empty())
            continue;
        if (!p.older.ops.empty() && !p.older.painted_over_by(p.newer))
            for (const held_op &op : p.older.ops)
                if (!p.newer.covered(op.at))
                    draw(op, p.offs);
        p.older.clear();
        std::swap(p.older, p.newer);
    }
}

void drop()
{
    for (std::size_t i = 0; i < page_count; i++) {
        pages[i].older.clear();
        pages[i].newer.clear();
        pages[i].read_by_held = false;
    }
}

void settle_page(unsigned page_offs)
{
    if (held_page *p = find_page(page_offs))
        settle(*p);
    else if (page_count)
        settle_all();
}

}

}

unsigned char x_get_pix(int x, int y, unsigned page_offs)
{
    kit::held::settle_page(page_offs);
    return kit::now::get_pix(x, y, page_offs);
}

void x_put_pix(int x, int y, unsigned page_offs, int color)
{
    using namespace kit;
    const unsigned char c = static_cast<unsigned char>(color);
    if (!holding || x < 0 || x >= XKIT_SCREEN_W || y < 0 || y >= XKIT_SCREEN_H) {
        now::put_pix(x, y, page_offs, c);
        return;
    }
    held_page *p = page_to_change(page_offs);
    // On a page that holds nothing, a pixel costs no more to draw than to
    // write down.
    if (!p || !p->holds()) {
        now::put_pix(x, y, page_offs, c);
        return;
    }
    held_op &op = p->newer.add({x, y, x, y}, false);
    op.kind = op_kind::pix;
    op.colour = c;
}

void x_rect_fill(int x0, int y0, int x1, int y1, unsigned page_offs, int color)
{
    using namespace kit;
    const unsigned char c = static_cast<unsigned char>(color);
    const box at = now::fill_area(x0, y0, x1, y1);
    if (at.empty())
        return;
    held_page *p = holding ? page_to_change(page_offs) : nullptr;
    if (!p) {
        now::rect_fill(at, page_offs, c);
        return;
    }
    held_op &op = p->newer.add(at, true);
    op.kind = op_kind::fill;
    op.colour = c;
}

void x_cp_vid_rect(int x0, int y0, int x1, int y1, int dx, int dy, unsigned src_offs, unsigned dest_offs, int, int)
{
    using namespace kit;
    const copy_area a = now::copy_of(x0, y0, x1, y1, dx, dy);
    if (a.from.empty())
        return;
    held_page *from = holding && src_offs != dest_offs ? page_at(src_offs) : nullptr;
    if (!from) {
        if (holding)
            settle_all();
        now::copy(a, src_offs, dest_offs);
        return;
    }
    settle(*from);
    held_page *to = page_to_change(dest_offs);
    if (!to) {
        now::copy(a, src_offs, dest_offs);
        return;
    }
    held_op &op = to->newer.add(a.to(), true);
    op.kind = op_kind::copy;
    op.x = static_cast<short>(a.mx);
    op.y = static_cast<short>(a.my);
    op.source = src_offs;
    from->read_by_held = true;
}

void x_put_pbm(int x, int y, unsigned page_offs, const unsigned char *bitmap)
{
    kit::bitmap(x, y, page_offs, bitmap, false, kit::SCREEN);
}

void x_put_masked_pbm(int x, int y, unsigned page_offs, const unsigned char *bitmap)
{
    kit::bitmap(x, y, page_offs, bitmap, true, kit::SCREEN);
}

void x_put_masked_pbm_clipxy(int x, int y, unsigned page_offs, const unsigned char *bitmap)
{
    kit::bitmap(x, y, page_offs, bitmap, true, kit::now::clip_box());
}
