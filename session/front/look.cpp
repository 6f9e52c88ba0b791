/*
 * Gives the screens their colours, background and pointer, and lets them go on drawing when the
 * artwork is missing.
 */
#include "session/front/look.h"

#include "game/vorn.h"

#include <algorithm>

namespace session {

std::uint32_t nearest_colour(const artwork &art, std::uint32_t rgb)
{
    // Without a palette the RGB is kept, made opaque.
    return art.have_palette ? art.colours.nearest(rgb) : 0xFF000000u | rgb;
}

void draw_background(canvas &c, const artwork &art)
{
    // The loop reads PICTURE_PIXELS entries, so a shorter background would be read past its end.
    if (art.have_palette && art.background.size() == static_cast<size_t>(PICTURE_PIXELS)) {
        for (int i = 0; i < PICTURE_PIXELS; i++)
            c.data()[i] = art.colours[art.background[i]];
    } else {
        c.fill(0, 0, PICTURE_W, PICTURE_H, nearest_colour(art, 0x202028));
        c.fill(look::VIEW_X, look::VIEW_Y, look::VIEW_W, look::VIEW_H, 0xFF000000u);
    }
}

box pointer_area(int x, int y)
{
    // Only the right and bottom edges are held here.
    return {std::min(x, vorn::SCROLL_RIGHT), std::min(y, vorn::SCROLL_BOTTOM), vorn::POINTER_SIZE, vorn::POINTER_SIZE};
}

void draw_pointer(canvas &c, const artwork &art, int x, int y)
{
    if (art.misc.empty())
        return;
    // The top-left 8 x 8 of the pointer's picture.
    box at = pointer_area(x, y);
    c.bitmap(at.x, at.y, art.misc[0], art.colours, true, at.w, at.h);
}

int hot_x(int x) { return x + vorn::HOT_SPOT; }

int hot_y(int y) { return y + vorn::HOT_SPOT; }

}
