// The background picture: a 320 x 240 PCX file, run-length encoded, one
// byte a pixel, drawn in the game's palette (the file's own is not used).
#include "vorn.h"

#include <cstdlib>
#include <cstring>

namespace vorn {

namespace {
constexpr long PCX_HEADER_BYTES = 128;
constexpr long PCX_PALETTE_BYTES = 768;
constexpr int PICTURE_PIXELS = 320 * 240;

short le16(const unsigned char *p)
{
    return static_cast<short>(p[0] | (p[1] << 8));
}
}

void draw_pcx(const char *filename, unsigned int Pagebase)
{
    pcx_struct pcx;
    std::FILE *fp = std::fopen(filename, "rb");
    if (!fp)
        fatal_raw("Error opening PCX.\n");
    unsigned char raw[PCX_HEADER_BYTES];
    if (std::fread(raw, 1, sizeof raw, fp) != sizeof raw)
        fatal_raw("Error reading pcx header.\n");
    std::memcpy(&pcx.header, raw, sizeof raw);
    pcx.header.xmin = le16(raw + 4);
    pcx.header.ymin = le16(raw + 6);
    pcx.header.xmax = le16(raw + 8);
    pcx.header.ymax = le16(raw + 10);
    int picture_width = pcx.header.xmax - pcx.header.xmin + 1;
    int picture_height = pcx.header.ymax - pcx.header.ymin + 1;
    if (picture_width != 320 || picture_height != 240)
        fatal_raw("Wrong size PCX.\n");

    std::fseek(fp, 0, SEEK_END);
    long size = std::ftell(fp) - PCX_HEADER_BYTES - PCX_PALETTE_BYTES;
    std::fseek(fp, PCX_HEADER_BYTES, SEEK_SET);
    // A file without a single byte of picture data between the header and
    // the palette has nothing to draw.
    if (size < 1)
        fatal_raw("Error reading compressed data.\n");
    pcx.cimage = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(size)));
    if (!pcx.cimage)
        fatal_raw("Error allocating memory.\n");
    if (std::fread(pcx.cimage, 1, static_cast<size_t>(size), fp) != static_cast<size_t>(size))
        fatal_raw("Error reading compressed data.\n");
    if (std::fread(pcx.palette, 1, sizeof pcx.palette, fp) != sizeof pcx.palette)
        fatal_raw("Error reading pcx palette.\n");
    std::fclose(fp);

    // The last byte of the data is the palette marker of a well-formed file
    // and is only ever read as the colour of a run. Pixels past the bottom
    // row are dropped.
    int drawn = 0;
    long i = 0;
    auto put = [&](unsigned char colour) {
        if (drawn < PICTURE_PIXELS)
            x_put_pix(drawn % 320, drawn / 320, Pagebase, colour);
        drawn++;
    };
    while (i < size - 1 && drawn < PICTURE_PIXELS) {
        unsigned char c = pcx.cimage[i];
        if (c > 192) {
            for (int n = c - 192; n > 0; n--)
                put(pcx.cimage[i + 1]);
            i += 2;
        } else {
            put(c);
            i++;
        }
    }
    std::free(pcx.cimage);
}

}
