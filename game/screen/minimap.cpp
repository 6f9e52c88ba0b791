// The mini-map: the whole world in 70 x 70 pixels, each pixel the dominant
// colour of the tile, or of the object when there is one, of the square it
// samples. Made once when a battle opens and restored from the saved frame
// every pass.
#include "vorn.h"

namespace vorn {

namespace {

// The most frequent colour of a bitmap's 400 pixels, counting colours from
// `lowest` on; the lowest colour wins a tie, 0 when nothing counts.
unsigned int dominant_colour(const unsigned char *bm, int lowest)
{
    unsigned int mostprom[256] = {};
    for (int p = 0; p < DISK_BITMAP_BYTES; p++)
        mostprom[bm[2 + p]]++;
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
        tilecolor[i] = dominant_colour(tiledata + static_cast<long>(i) * BITMAP_BYTES, 0);
    for (int i = 0; i < totalobjects && i < 256; i++)
        objcolor[i] = dominant_colour(objdata + static_cast<long>(i) * BITMAP_BYTES, 1);

    // A pixel samples one square: its object's colour when it has one, else
    // its tile's. Columns and rows 98 and 99 are never sampled.
    for (int mapi = 0; mapi < 70; mapi++)
        for (int mapj = 0; mapj < 70; mapj++) {
            int s = (mapi * 99 / 70) * width + mapj * 99 / 70;
            unsigned int colortile = tilemap[s];
            x_put_pix(mapj + 11, mapi + 8, HiddenPageOffs, static_cast<int>(tilecolor[colortile]));
            if (objmap[s] != 0)
                x_put_pix(mapj + 11, mapi + 8, HiddenPageOffs, static_cast<int>(objcolor[objmap[s] - 1]));
        }
}

void drawdithmap()
{
    x_cp_vid_rect(11, 8, 81, 78, 11, 8, SAVED_FRAME, HiddenPageOffs, 320, 320);
}

}
