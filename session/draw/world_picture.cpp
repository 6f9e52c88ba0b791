/*
 * Paints the world into one buffer of palette indices, square by square. Each square gets its
 * layers from the bottom up, so that a unit covers the object it stands on. Squares do not
 * overlap, so only the order within one matters.
 */
#include "session/draw/world_picture.h"

namespace session {

namespace {

using vorn::format::BITMAP_SIDE;

void put(std::vector<unsigned char> &pic, const square_bitmap &b, int left, int top, bool masked)
{
    for (int y = 0; y < BITMAP_SIDE; y++)
        for (int x = 0; x < BITMAP_SIDE; x++) {
            unsigned char c = b[static_cast<size_t>(y) * BITMAP_SIDE + static_cast<size_t>(x)];
            if (!masked || c)
                pic[static_cast<size_t>(top + y) * WORLD_PIXELS + static_cast<size_t>(left + x)] = c;
        }
}

}

std::vector<unsigned char> draw_world(const std::vector<square_bitmap> &tiles,
                                      const std::vector<square_bitmap> &objects,
                                      const std::vector<square_bitmap> &standing, world_layers layers)
{
    std::vector<unsigned char> pic(static_cast<size_t>(WORLD_PIXELS) * WORLD_PIXELS, 0);
    for (int i = 0; i < vorn::format::MAP_LAYER_BYTES; i++) {
        // Square 205 of a world 100 squares wide is the sixth of the third row: its corner lies at
        // 100, 40.
        int x = i % vorn::format::MAP_SIDE * BITMAP_SIDE, y = i / vorn::format::MAP_SIDE * BITMAP_SIDE;
        unsigned tile = layers.tiles[i], object = layers.objects[i], unit = layers.units[i];
        if (tile < tiles.size())
            put(pic, tiles[tile], x, y, false);
        // Codes here start at 1, so one equal to the set's size still names its last bitmap.
        if (object && object <= objects.size())
            put(pic, objects[object - 1], x, y, true);
        if (unit && unit <= standing.size())
            put(pic, standing[unit - 1], x, y, true);
    }
    return pic;
}

}
