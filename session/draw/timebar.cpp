/*
 * Paints a replay's progress strip and the sign of an unseen run, and converts between passes and
 * pixel columns. The track's left end depends on the replay's length, so drawing and clicking both
 * take it from the same helper and stay in step.
 */
#include "session/draw/timebar.h"

#include "session/draw/font.h"
#include "session/run/outcome.h"

#include "kit/xkit.h"

#include <algorithm>
#include <string>

namespace session {

namespace {

constexpr int W = XKIT_SCREEN_W, H = XKIT_SCREEN_H;
constexpr int TEXT_LEFT = 4, TEXT_TOP = TIMEBAR_TOP + 1;
// The track runs below the map view, as wide as it, unless the times need
// more room (battles of 100 minutes and more).
constexpr int TRACK_LEFT = 88, TRACK_RIGHT = 307;
constexpr int TRACK_TOP = TIMEBAR_TOP + 3, TRACK_H = 4;
// Clicks a little beside the track still count, at its ends.
constexpr int CLICK_SLACK = 3;

constexpr std::uint32_t PLAYED = 0xFFE0E0E0u, TO_PLAY = 0xFF505058u, EDGE = 0xFF808088u, TEXT = 0xFFF0F0F0u,
                        BLOW = 0xFFE8403Cu, HEAD = 0xFFFFFFFFu, GOING = 0xFFFFD040u, SHADOW = 0xFF000000u;

std::uint32_t darken(std::uint32_t c, int keep)
{
    std::uint32_t r = (c >> 16 & 0xFF) * keep / 8, g = (c >> 8 & 0xFF) * keep / 8, b = (c & 0xFF) * keep / 8;
    // The top byte is set to opaque, whatever the pixel held.
    return 0xFF000000u | r << 16 | g << 8 | b;
}

std::string times(long pass, long last) { return battle_length(pass) + " / " + battle_length(last); }

// The track's left end: after the widest the times get for this replay.
int track_left(long last) { return std::max(TRACK_LEFT, TEXT_LEFT + text_width(times(last, last), 1) + 6); }

void fill(std::uint32_t *picture, int x0, int y0, int x1, int y1, std::uint32_t c)
{
    for (int y = std::max(0, y0); y < std::min(H, y1); y++)
        for (int x = std::max(0, x0); x < std::min(W, x1); x++)
            picture[y * W + x] = c;
}

void text_with_shadow(std::uint32_t *picture, int x, int y, const std::string &text, std::uint32_t colour)
{
    draw_text(picture, W, H, x + 1, y + 1, text, SHADOW, 1);
    draw_text(picture, W, H, x, y, text, colour, 1);
}

}

int timebar_x(long pass, long last)
{
    int left = track_left(last);
    if (last <= 0)
        return left;
    // The product is taken in long long because a long may have 32 bits. Pass 500 of 1000 on a
    // track from 88 lies at 88 + 500 * 219 / 1000 = 197.
    long long p = std::clamp(pass, 0L, last);
    return left + static_cast<int>(p * (TRACK_RIGHT - left) / last);
}

long timebar_pass_at(int x, int y, long last)
{
    int left = track_left(last);
    if (y < TIMEBAR_TOP || y >= H || x < left - CLICK_SLACK || x > TRACK_RIGHT + CLICK_SLACK)
        return -1;
    // A replay without length has just pass 0, and the division below would be by zero.
    if (last <= 0)
        return 0;
    int along = std::clamp(x, left, TRACK_RIGHT) - left;
    // The pass whose column this is: the first that lies there.
    long long p = (static_cast<long long>(along) * last + (TRACK_RIGHT - left) - 1) / (TRACK_RIGHT - left);
    return static_cast<long>(std::clamp<long long>(p, 0, last));
}

void draw_timebar(std::uint32_t *picture, const timebar &t)
{
    for (int y = TIMEBAR_TOP; y < H; y++)
        for (int x = 0; x < W; x++)
            picture[y * W + x] = darken(picture[y * W + x], 2);
    fill(picture, 0, TIMEBAR_TOP, W, TIMEBAR_TOP + 1, EDGE);
    text_with_shadow(picture, TEXT_LEFT, TEXT_TOP, times(t.pass, t.last), TEXT);

    int left = track_left(t.last), at = timebar_x(t.pass, t.last);
    fill(picture, left, TRACK_TOP, TRACK_RIGHT + 1, TRACK_TOP + TRACK_H, TO_PLAY);
    // Drawn over the full track, up to and including the column of the present pass.
    fill(picture, left, TRACK_TOP, at + 1, TRACK_TOP + TRACK_H, PLAYED);
    if (t.first_blow >= 0) {
        int blow = timebar_x(t.first_blow, t.last);
        fill(picture, blow, TIMEBAR_TOP + 2, blow + 1, H - 1, BLOW);
    }
    if (t.going_to >= 0) {
        int to = timebar_x(t.going_to, t.last);
        // The target's marks lie just above and just below the track, so they leave its fill
        // visible.
        fill(picture, to - 1, TIMEBAR_TOP + 2, to + 2, TIMEBAR_TOP + 3, GOING);
        fill(picture, to - 1, TRACK_TOP + TRACK_H, to + 2, TRACK_TOP + TRACK_H + 1, GOING);
    }
    // The head goes last, to stay on top where marks share its columns.
    fill(picture, at - 1, TIMEBAR_TOP + 2, at + 1, H - 1, HEAD);
}

std::string going_to_text(long target) { return "Going to " + battle_length(target) + "..."; }

void draw_sign(std::uint32_t *picture, const std::string &text, long at, long of)
{
    constexpr int PAD = 6, BAR_W = 100, BAR_H = 3;
    int w = std::max(text_width(text, 1), BAR_W) + 2 * PAD, h = GLYPH_H + 4 + BAR_H + 2 * PAD;
    int x0 = 88 + 110 - w / 2, y0 = 10 + 110 - h / 2;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
            std::uint32_t &p = picture[y * W + x];
            p = edge ? GOING : darken(p, 2);
        }
    text_with_shadow(picture, x0 + (w - text_width(text, 1)) / 2, y0 + PAD, text, TEXT);
    int bx = x0 + (w - BAR_W) / 2, by = y0 + PAD + GLYPH_H + 4;
    fill(picture, bx, by, bx + BAR_W, by + BAR_H, TO_PLAY);
    // at is held between 0 and of, so the bar never leaves its track: 50 of 200 passes fill 25
    // pixels. With no passes to run it shows as full.
    long long done = of > 0 ? static_cast<long long>(std::clamp(at, 0L, of)) * BAR_W / of : BAR_W;
    fill(picture, bx, by, bx + static_cast<int>(done), by + BAR_H, GOING);
}

}
