// The mini-map: the whole world in 70 x 70 pixels, each pixel the dominant
// colour of the tile, or of the object when there is one, of the square it
// samples. Made once when a battle opens and restored from the saved frame
// every pass.
#include "game/screen/screen.h"

#include "game/screen/layout.h"
#include "game/world/formats.h"
#include "game/world/world.h"
#include "kit/xkit.h"

namespace vorn {

namespace {

// The most frequent colour of a bitmap's 400 pixels, counting colours from
// `lowest` on; the lowest colour wins a tie, 0 when nothing counts.
unsigned int dominant_colour(const unsigned char *bm, int lowest)
{
    unsigned int mostprom[256] = {};
    // The pixels follow the planar header; the order does not matter here.
    for (int p = 0; p < format::DISK_BITMAP_BYTES; p++)
        mostprom[bm[format::PLANAR_HEADER_BYTES + p]]++;
    unsigned int promycolor = 0, best = 0;
    for (int c = lowest; c < 256; c++)
        if (mostprom[c] > best) {
            best = mostprom[c];
            promycolor = static_cast<unsigned int>(c);
        }
    return promycolor;
}

}

void loaddithmap()
{
    unsigned int tilecolor[256] = {};
    unsigned int objcolor[256] = {};
    for (int i = 0; i < totaltiles && i < 256; i++)
        tilecolor[i] = dominant_colour(bitmap(tiledata, i), 0);
    for (int i = 0; i < totalobjects && i < 256; i++)
        objcolor[i] = dominant_colour(bitmap(objdata, i), 1);

    // A pixel samples one square: its object's colour when it has one, else
    // its tile's. Columns and rows 98 and 99 are never sampled.
    for (int mapi = 0; mapi < MINIMAP_SIZE; mapi++)
        for (int mapj = 0; mapj < MINIMAP_SIZE; mapj++) {
            int s = minimap_sample(mapi) * width + minimap_sample(mapj);
            int px = mapj + MINIMAP_LEFT, py = mapi + MINIMAP_TOP;
            unsigned int colortile = tilemap[s];
            x_put_pix(px, py, HiddenPageOffs, static_cast<int>(tilecolor[colortile]));
            if (objmap[s] != 0)
                x_put_pix(px, py, HiddenPageOffs, static_cast<int>(objcolor[objmap[s] - 1]));
        }
}

void drawdithmap()
{
    constexpr int right = MINIMAP_LEFT + MINIMAP_SIZE, bottom = MINIMAP_TOP + MINIMAP_SIZE;
    x_cp_vid_rect(MINIMAP_LEFT, MINIMAP_TOP, right, bottom, MINIMAP_LEFT, MINIMAP_TOP, SAVED_FRAME, HiddenPageOffs,
                  XKIT_SCREEN_W, XKIT_SCREEN_W);
}

}
