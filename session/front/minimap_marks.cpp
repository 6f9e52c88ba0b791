#include "session/front/minimap_marks.h"

#include "game/vorn.h"
#include "kit/host.h"
#include "kit/xkit.h"

namespace session {

using namespace vorn;

namespace {

std::uint32_t palette_argb(int index)
{
    unsigned char rgb[3];
    kit::dac_to_rgb(index, rgb);
    return 0xFF000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
}

}

void MiniMapMarks::take()
{
    dots.clear();
    for (const guy_type *g = guys; g; g = g->next)
        dots.push_back({minimap_x(g->x), minimap_y(g->y), g->control});
    taken = true;
}

void MiniMapMarks::draw(std::uint32_t *picture)
{
    // The battle's first picture comes before its first flip is told.
    if (!taken)
        take();
    const std::uint32_t red = palette_argb(DOT_COLOUR);
    // Where two units share a pixel the game's last one shows: the list is
    // gone through from its end, each pixel coloured once.
    std::vector<bool> done(MINIMAP_SIZE * MINIMAP_SIZE);
    for (auto d = dots.rbegin(); d != dots.rend(); ++d) {
        int i = (d->y - MINIMAP_TOP) * MINIMAP_SIZE + (d->x - MINIMAP_LEFT);
        if (done[i])
            continue;
        done[i] = true;
        std::uint32_t &p = picture[d->y * XKIT_SCREEN_W + d->x];
        if (p == red)
            p = d->side == PLAYER ? PLAYER_DOT : COMPUTER_DOT;
    }
}

}
