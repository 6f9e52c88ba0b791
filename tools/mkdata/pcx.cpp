// The background's file: a 256-colour PCX, one plane of 8 bits, each row
// run-length encoded on its own, the palette after the marker byte 12.
#include "art.h"

namespace mk {

namespace {
void put16(std::vector<uint8_t> &out, size_t at, int v)
{
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
}

std::vector<uint8_t> pcx_file(const std::vector<uint8_t> &pixels, const std::array<uint8_t, 768> &rgb)
{
    const int w = 320, h = 240;
    std::vector<uint8_t> out(128, 0);
    out[0] = 10;   // the format's mark
    out[1] = 5;    // version with a 256-colour palette
    out[2] = 1;    // run-length encoded
    out[3] = 8;    // bits per pixel
    put16(out, 4, 0);
    put16(out, 6, 0);
    put16(out, 8, w - 1);
    put16(out, 10, h - 1);
    put16(out, 12, 72);
    put16(out, 14, 72);
    for (int i = 0; i < 48; i++)
        out[16 + i] = rgb[i];
    out[65] = 1;   // one colour plane
    put16(out, 66, w);
    put16(out, 68, 1);

    for (int y = 0; y < h; y++) {
        const uint8_t *row = &pixels[static_cast<size_t>(y) * w];
        int x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && run < 63 && row[x + run] == row[x])
                run++;
            if (run > 1 || row[x] >= 192)
                out.push_back(static_cast<uint8_t>(192 + run));
            out.push_back(row[x]);
            x += run;
        }
    }
    out.push_back(12);
    out.insert(out.end(), rgb.begin(), rgb.end());
    return out;
}

}
