/*
 * Lays out and paints a message panel over a finished picture, its size taken from the text it
 * holds. The content's width and height give a box around the map view's middle, the stored shift
 * moves that box, and the choices and words are then placed inside it. Drawing, hit testing and
 * the search for a place clear of the pointer start from the same sizes, so what is painted and
 * what is clicked agree. Nothing is cached: each call works the layout out anew from the banner.
 */
#include "session/draw/banner.h"

#include "session/draw/font.h"

#include "kit/xkit.h"

#include <algorithm>
#include <cstdlib>

namespace session {

namespace {

constexpr int W = XKIT_SCREEN_W, H = XKIT_SCREEN_H;
// The map view's middle, where the battle was.
constexpr int MIDDLE_X = 88 + 110, MIDDLE_Y = 10 + 110;
constexpr int PAD = 8, TITLE_SCALE = 2, LINE_GAP = 3, TITLE_GAP = 6;
// A line takes 8 + 3 = 11 rows, the gap below it included.
constexpr int LINE_H = GLYPH_H + LINE_GAP;
// A choice: its label in a frame, side by side with a gap; rows of them as
// wide as the map view holds, one under the other.
constexpr int CHOICE_PAD = 3, CHOICE_GAP = 4, CHOICE_H = GLYPH_H + 2 * CHOICE_PAD;
// A row of choices may fill 220 - 16 = 204 pixels.
constexpr int VIEW_W = 220, ROW_MOST = VIEW_W - 2 * PAD;

int choice_width(const banner_choice &c) { return text_width(c.label, 1) + 2 * CHOICE_PAD; }

struct choice_row {
    size_t from, to;   // the choices [from, to)
    int width;
};

// The choices in rows: as many side by side as fit in the view, and at
// least one a row.
std::vector<choice_row> choice_rows(const banner &b)
{
    std::vector<choice_row> rows;
    for (size_t i = 0; i < b.choices.size(); i++) {
        int w = choice_width(b.choices[i]);
        // The gap counts only between neighbours. Widths of 100, 100 and 60 give 100 + 4 + 100 =
        // 204, which just fits, so the third begins a new row.
        if (!rows.empty() && rows.back().width + CHOICE_GAP + w <= ROW_MOST) {
            rows.back().to = i + 1;
            rows.back().width += CHOICE_GAP + w;
        } else {
            rows.push_back({i, i + 1, w});
        }
    }
    return rows;
}

int choices_width(const banner &b)
{
    int w = 0;
    for (const choice_row &r : choice_rows(b))
        w = std::max(w, r.width);
    return w;
}

// The height of the choices' rows with the gaps around them; 0 for none.
int choices_height(const banner &b)
{
    int rows = static_cast<int>(choice_rows(b).size());
    // One row takes 3 + 14 + 3 = 20, two take 38. The first gap has to match the one in
    // choices_top.
    return rows ? TITLE_GAP / 2 + rows * CHOICE_H + (rows - 1) * CHOICE_GAP + LINE_GAP : 0;
}

int content_width(const banner &b)
{
    int w = text_width(b.title, TITLE_SCALE);
    for (const auto &l : b.lines)
        w = std::max(w, text_width(l, 1));
    w = std::max(w, choices_width(b));
    return std::max(w, text_width(b.hint, 1));
}

int content_height(const banner &b)
{
    int h = GLYPH_H * TITLE_SCALE + TITLE_GAP + static_cast<int>(b.lines.size()) * LINE_H + choices_height(b);
    if (!b.hint.empty())
        h += TITLE_GAP / 2 + LINE_H;
    // Whatever comes last needs no gap below it. Three lines and a hint without choices make 22 +
    // 33 + 14 - 3 = 66.
    return h - LINE_GAP;
}

// The top of the rows of choices within the banner's box.
int choices_top(const banner &b, const box &bx)
{
    return bx.y + PAD + GLYPH_H * TITLE_SCALE + TITLE_GAP + static_cast<int>(b.lines.size()) * LINE_H + TITLE_GAP / 2;
}

// Shifts each channel down: keeps `keep` / 8 of the brightness.
std::uint32_t darken(std::uint32_t c, int keep)
{
    // keep runs from 0 to 8; more could push a channel into its neighbour. 0xFFD040 with keep 3
    // becomes 0x5F4E18, and the top byte stays as it was.
    std::uint32_t r = (c >> 16 & 0xFF) * keep / 8, g = (c >> 8 & 0xFF) * keep / 8, b = (c & 0xFF) * keep / 8;
    return (c & 0xFF000000u) | r << 16 | g << 8 | b;
}

void text_with_shadow(std::uint32_t *picture, int x, int y, const std::string &text, std::uint32_t colour, int scale)
{
    draw_text(picture, W, H, x + 1, y + 1, text, 0xFF000000u, scale);
    draw_text(picture, W, H, x, y, text, colour, scale);
}

box middle_box(const banner &b)
{
    // With the size capped at the picture's, the upper bounds below cannot go under 0, as
    // std::clamp requires. A box 300 wide would begin at 198 - 150 = 48 and is pulled back to 20.
    int w = std::min(W, content_width(b) + 2 * PAD), h = std::min(H, content_height(b) + 2 * PAD);
    return {std::clamp(MIDDLE_X - w / 2, 0, W - w), std::clamp(MIDDLE_Y - h / 2, 0, H - h), w, h};
}

std::vector<box> choice_boxes_in(const banner &b, const box &bx)
{
    std::vector<box> out;
    int y = choices_top(b, bx);
    for (const choice_row &r : choice_rows(b)) {
        // Each row is centred by its own width. The boxes come out in the order of the choices, so
        // one index serves for both.
        int x = bx.x + (bx.w - r.width) / 2;
        for (size_t i = r.from; i < r.to; i++) {
            out.push_back({x, y, choice_width(b.choices[i]), CHOICE_H});
            x += choice_width(b.choices[i]) + CHOICE_GAP;
        }
        y += CHOICE_H + CHOICE_GAP;
    }
    return out;
}

// One of the banner's words: its title, a line, a choice's label or its
// hint, where it is drawn.
struct worded {
    int x, y;
    // Refers to the banner's own string, so the banner has to outlive the words.
    const std::string &text;
    std::uint32_t colour;
    int scale;

    // Where it lies, with its shadow.
    box area() const { return {x, y, text_width(text, scale) + 1, GLYPH_H * scale + 1}; }
};

std::vector<worded> words_of(const banner &b, const box &bx)
{
    std::vector<worded> words;
    const std::uint32_t frame = 0xFF000000u | b.title_colour;
    auto centred = [&](const std::string &text, int scale) { return bx.x + (bx.w - text_width(text, scale)) / 2; };
    int y = bx.y + PAD;
    words.push_back({centred(b.title, TITLE_SCALE), y, b.title, frame, TITLE_SCALE});
    y += GLYPH_H * TITLE_SCALE + TITLE_GAP;
    for (const auto &l : b.lines) {
        words.push_back({centred(l, 1), y, l, 0xFFF0F0F0u, 1});
        y += LINE_H;
    }
    std::vector<box> boxes = choice_boxes_in(b, bx);
    for (size_t i = 0; i < boxes.size(); i++)
        words.push_back({boxes[i].x + CHOICE_PAD, boxes[i].y + CHOICE_PAD, b.choices[i].label,
                         static_cast<int>(i) == b.chosen ? 0xFFFFFFFFu : 0xFFC8C8C8u, 1});
    // This is 0 without choices, and the hint then follows the lines. banner_line_at repeats the
    // sum and has to change with it.
    y += choices_height(b);
    if (!b.hint.empty())
        words.push_back({centred(b.hint, 1), y + TITLE_GAP / 2, b.hint, 0xFFA0A0A0u, 1});
    return words;
}

bool overlap(const box &a, const box &b)
{
    // Boxes that only touch do not overlap: columns 0 to 9 and a box beginning at 10 are apart.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}

box banner_box(const banner &b)
{
    box bx = middle_box(b);
    // The shift is limited here and not in the banner, so any stored value gives a box on the
    // picture.
    bx.x = std::clamp(bx.x + b.shift_x, 0, W - bx.w);
    bx.y = std::clamp(bx.y + b.shift_y, 0, H - bx.h);
    return bx;
}

void place_clear_of(banner &b, const box &keep_clear)
{
    // The search starts from the unshifted box, so an earlier shift has no effect. The texts have
    // to be set before, since they decide the size.
    const box middle = middle_box(b);
    auto clear_at = [&](int x, int y) {
        if (x < 0 || y < 0 || x + middle.w > W || y + middle.h > H)
            return false;
        for (const worded &w : words_of(b, {x, y, middle.w, middle.h}))
            if (overlap(w.area(), keep_clear))
                return false;
        return true;
    };
    // The places a step further from the middle each round, the nearest
    // first.
    for (int d = 0; d <= W + H; d++)
        for (int dx = -d; dx <= d; dx++)
            for (int dy : {d - std::abs(dx), std::abs(dx) - d})
                if (clear_at(middle.x + dx, middle.y + dy)) {
                    // The first hit has the least |dx| + |dy|. Among equals the leftmost wins,
                    // then the lower one.
                    b.shift_x = dx;
                    b.shift_y = dy;
                    return;
                }
    b.shift_x = b.shift_y = 0;
}

int banner_line_at(const banner &b, int x, int y)
{
    box bx = banner_box(b);
    if (!bx.contains(x, y))
        return -1;
    int top = bx.y + PAD + GLYPH_H * TITLE_SCALE + TITLE_GAP;
    int lines = static_cast<int>(b.lines.size());
    // The gap below a line belongs to it: 25 rows below the top gives 25 / 11 = 2, the third line.
    if (y >= top && y < top + lines * LINE_H)
        return (y - top) / LINE_H;
    int hint = top + lines * LINE_H + choices_height(b) + TITLE_GAP / 2;
    if (!b.hint.empty() && y >= hint && y < hint + LINE_H)
        return lines;
    return -1;
}

std::vector<box> banner_words(const banner &b)
{
    std::vector<box> out;
    for (const worded &w : words_of(b, banner_box(b)))
        out.push_back(w.area());
    return out;
}

std::vector<box> choice_boxes(const banner &b) { return choice_boxes_in(b, banner_box(b)); }

void draw_banner(std::uint32_t *picture, const banner &b)
{
    box bx = banner_box(b);
    const std::uint32_t frame = 0xFF000000u | b.title_colour;
    for (int y = bx.y; y < bx.y + bx.h; y++)
        for (int x = bx.x; x < bx.x + bx.w; x++) {
            bool edge = x == bx.x || y == bx.y || x == bx.x + bx.w - 1 || y == bx.y + bx.h - 1;
            std::uint32_t &p = picture[y * W + x];
            // The panel keeps a quarter of the picture's brightness, so the picture shows through.
            p = edge ? frame : darken(p, 2);
        }
    std::vector<box> boxes = choice_boxes_in(b, bx);
    for (size_t i = 0; i < boxes.size(); i++) {
        const box &c = boxes[i];
        // A chosen of -1 matches no index, and no choice is then lit.
        bool on = static_cast<int>(i) == b.chosen;
        for (int py = c.y; py < c.y + c.h; py++)
            for (int px = c.x; px < c.x + c.w; px++) {
                bool edge = px == c.x || py == c.y || px == c.x + c.w - 1 || py == c.y + c.h - 1;
                std::uint32_t &p = picture[py * W + px];
                if (edge)
                    p = on ? frame : 0xFF808080u;
                else if (on)
                    p = darken(frame, 3);
            }
    }
    // The words go last, or the fill of the chosen choice would cover its label.
    for (const worded &w : words_of(b, bx))
        text_with_shadow(picture, w.x, w.y, w.text, w.colour, w.scale);
}

}
