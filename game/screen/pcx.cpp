// The background picture: a 320 x 240 PCX file, run-length encoded, one
// byte a pixel, drawn in the game's palette (the file's own is not used).
#include "game/screen/screen.h"

#include "game/core/core.h"
#include "game/world/formats.h"
#include "kit/xkit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vorn {

namespace {

using namespace format;

struct pcx_struct {
    pcx_header header;
    unsigned char *cimage;
    unsigned char palette[PCX_PALETTE_BYTES];
};

constexpr int PICTURE_PIXELS = PICTURE_W * PICTURE_H;

}

void draw_pcx(const char *filename, unsigned int Pagebase)
{
    pcx_struct pcx;
    open_file file(filename);
    std::FILE *fp = file.fp;
    if (!fp) {
        load_problem(filename, "cannot open it: %s", file.failure().c_str());
        fatal_raw("Error opening PCX.\n");
    }
    unsigned char raw[PCX_HEADER_BYTES];
    size_t got = std::fread(raw, 1, sizeof raw, fp);
    if (got != sizeof raw) {
        load_problem_reading(filename, fp, "the file ends after %zu of the header's %d bytes", got, PCX_HEADER_BYTES);
        fatal_raw("Error reading pcx header.\n");
    }
    std::memcpy(&pcx.header, raw, sizeof raw);
    pcx.header.xmin = get16s(raw + PCX_XMIN);
    pcx.header.ymin = get16s(raw + PCX_YMIN);
    pcx.header.xmax = get16s(raw + PCX_XMAX);
    pcx.header.ymax = get16s(raw + PCX_YMAX);
    int picture_width = pcx.header.xmax - pcx.header.xmin + 1;
    int picture_height = pcx.header.ymax - pcx.header.ymin + 1;
    if (picture_width != PICTURE_W || picture_height != PICTURE_H) {
        load_problem(filename, "the picture is %d x %d; the background must be %d x %d", picture_width, picture_height,
                     PICTURE_W, PICTURE_H);
        fatal_raw("Wrong size PCX.\n");
    }

    // The file is a regular one (open_file), where a seek does not fail; a
    // read after one that did would come up short, and says so.
    (void)std::fseek(fp, 0, SEEK_END);
    long length = std::ftell(fp);
    long size = length - PCX_HEADER_BYTES - PCX_PALETTE_BYTES;
    (void)std::fseek(fp, PCX_HEADER_BYTES, SEEK_SET);
    // A file without a single byte of picture data between the header and
    // the palette has nothing to draw.
    if (size < 1) {
        load_problem(filename, "%ld bytes, too short for the header, picture data and palette (at least %ld)", length,
                     PCX_SMALLEST_FILE);
        fatal_raw("Error reading compressed data.\n");
    }
    // Drawing never takes more of the data than two bytes a pixel and the
    // byte after them: what lies further is not read, however long the
    // file. The palette is still the file's last bytes.
    const long needed = 2L * PICTURE_PIXELS + 1;
    const long skipped = size > needed ? size - needed : 0;
    size -= skipped;
    // Taken from the heap directly, and given back also when the file is
    // refused.
    std::unique_ptr<unsigned char, void (*)(void *)> cimage(
        static_cast<unsigned char *>(std::malloc(static_cast<size_t>(size))), std::free);
    pcx.cimage = cimage.get();
    if (!pcx.cimage) {
        load_problem(filename, "no memory for %ld bytes of picture data", size);
        fatal_raw("Error allocating memory.\n");
    }
    got = std::fread(pcx.cimage, 1, static_cast<size_t>(size), fp);
    if (got != static_cast<size_t>(size)) {
        load_problem_reading(filename, fp, "the picture data ends after %zu of %ld bytes", got, size);
        fatal_raw("Error reading compressed data.\n");
    }
    if (skipped)
        (void)std::fseek(fp, skipped, SEEK_CUR);
    got = std::fread(pcx.palette, 1, sizeof pcx.palette, fp);
    if (got != sizeof pcx.palette) {
        load_problem_reading(filename, fp, "the palette ends after %zu of %d bytes", got, PCX_PALETTE_BYTES);
        fatal_raw("Error reading pcx palette.\n");
    }
    file.close();

    // The last byte of the data is the palette marker of a well-formed file
    // and is only ever read as the colour of a run. Pixels past the bottom
    // row are dropped.
    int drawn = 0;
    long i = 0;
    auto put = [&](unsigned char colour) {
        if (drawn < PICTURE_PIXELS)
            x_put_pix(drawn % PICTURE_W, drawn / PICTURE_W, Pagebase, colour);
        drawn++;
    };
    while (i < size - 1 && drawn < PICTURE_PIXELS) {
        unsigned char c = pcx.cimage[i];
        if (c > PCX_RUN) {
            for (int n = c - PCX_RUN; n > 0; n--)
                put(pcx.cimage[i + 1]);
            i += 2;
        } else {
            put(c);
            i++;
        }
    }
    cimage.reset();
}

}
