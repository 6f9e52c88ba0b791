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

void MiniMapMarks::take(long pass, const std::vector<alert> &alerts)
{
    take_units();
    // The picture after this pass is the next one's.
    now = pass + 1;
    flashing.clear();
    for (const alert &a : alerts)
        if (now - a.pass < ALERT_FLASH)
            flashing.push_back(a);
}

void MiniMapMarks::take_units()
{
    dots.clear();
    for (const guy_type *g = guys; g; g = g->next)
        dots.push_back({minimap_x(g->x), minimap_y(g->y), g->control});
    taken = true;
}

void MiniMapMarks::draw(std::uint32_t *picture, bool sides)
{
    if (sides)
        colour_sides(picture);
    flash(picture);
}

void MiniMapMarks::colour_sides(std::uint32_t *picture) const
{
    // The battle's first picture comes before its first flip is told: the
    // units stand where the game drew them.
    std::vector<dot> first;
    if (!taken)
        for (const guy_type *g = guys; g; g = g->next)
            first.push_back({minimap_x(g->x), minimap_y(g->y), g->control});
    const std::vector<dot> &shown = taken ? dots : first;
    const std::uint32_t red = palette_argb(DOT_COLOUR);
    // Where two units share a pixel the game's last one shows: the list is
    // gone through from its end, each pixel coloured once.
    std::vector<bool> done(MINIMAP_SIZE * MINIMAP_SIZE);
    for (auto d = shown.rbegin(); d != shown.rend(); ++d) {
        int i = (d->y - MINIMAP_TOP) * MINIMAP_SIZE + (d->x - MINIMAP_LEFT);
        if (done[i])
            continue;
        done[i] = true;
        std::uint32_t &p = picture[d->y * XKIT_SCREEN_W + d->x];
        if (p == red)
            p = d->side == PLAYER ? PLAYER_DOT : COMPUTER_DOT;
    }
}

void MiniMapMarks::flash(std::uint32_t *picture) const
{
    for (const alert &a : flashing) {
        if ((now - a.pass) / ALERT_BLINK % 2)
            continue;
        int cx = minimap_x(a.x), cy = minimap_y(a.y);
        for (int y = cy - 2; y <= cy + 2; y++)
            for (int x = cx - 2; x <= cx + 2; x++) {
                bool edge = x == cx - 2 || x == cx + 2 || y == cy - 2 || y == cy + 2;
                if (edge && x >= MINIMAP_LEFT && x < MINIMAP_LEFT + MINIMAP_SIZE && y >= MINIMAP_TOP &&
                    y < MINIMAP_TOP + MINIMAP_SIZE)
                    picture[y * XKIT_SCREEN_W + x] = ALERT_MARK;
            }
    }
}

}
