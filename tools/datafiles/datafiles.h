// Writing the game's data files: the palette, graphic sets, the unit sprite
// file, maps, the background picture and the sounds, all as their bytes. The data
// generator, the modding tool and the tests' fixtures write through here;
// the layouts come from the game's own game/world/formats.h, which its
// loaders read by.
#pragma once

#include "game/world/formats.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace datafiles {

using bytes = std::vector<unsigned char>;
// A picture as the files hold it: 20 x 20 palette indices, row by row.
using disk_bitmap = std::array<unsigned char, vorn::format::DISK_BITMAP_BYTES>;
// 256 colours of red, green and blue.
using palette = std::array<unsigned char, vorn::format::PALETTE_BYTES>;

// "glorm.pal": the DAC's values, 0..63 each.
bytes palette_file(const palette &dac);

// A graphic set: the count, then the bitmaps. `declared` is the count
// written, when it is not the number of bitmaps (for broken files).
bytes set_file(const std::vector<disk_bitmap> &bitmaps);
bytes set_file_declaring(int declared, const std::vector<disk_bitmap> &bitmaps);

// The unit sprite file: the number of types, then a set body per type.
bytes guy_file(const std::vector<std::vector<disk_bitmap>> &blocks);
bytes guy_file_declaring(int declared_types, const std::vector<std::vector<disk_bitmap>> &blocks);

// A map: the three layers of 100 x 100 bytes, square (x, y) at y * 100 + x.
struct map_layers {
    std::array<unsigned char, vorn::format::MAP_LAYER_BYTES> tiles{};
    std::array<unsigned char, vorn::format::MAP_LAYER_BYTES> objects{};   // 0 none
    std::array<unsigned char, vorn::format::MAP_LAYER_BYTES> units{};     // 0 none
};
bytes map_file(const map_layers &map);
// The layers of a map file's first 30000 bytes; false when it is shorter.
bool read_map_file(const bytes &file, map_layers &map);

// The background: a 256-colour PCX. The header's fields that the game
// reads, and the ones a paint program likes to find.
struct pcx_fields {
    int xmin = 0, ymin = 0, xmax = vorn::format::PICTURE_W - 1, ymax = vorn::format::PICTURE_H - 1;
    int hres = 0, vres = 0;
    int bytes_per_line = vorn::format::PICTURE_W;
    int palette_type = 0;
    const unsigned char *palette16 = nullptr;   // 48 bytes, or none
};
bytes pcx_header(const pcx_fields &fields);
// The picture's rows run-length coded one by one: runs of up to 63 equal
// pixels, a lone pixel of colour 192 or more as a run of one.
bytes pcx_runs(const std::vector<unsigned char> &pixels, int w, int h);
// Header, data, the palette marker and the palette (8 bits a colour).
bytes pcx_file(const bytes &header, const bytes &data, const palette &rgb);
// A whole picture of w x h pixels, as a paint program saves it.
bytes pcx_picture(const std::vector<unsigned char> &pixels, int w, int h, const palette &rgb);

// A sound: a RIFF WAVE file of 16-bit mono samples at `rate` a second.
bytes wav_file(const std::vector<int16_t> &samples, int rate);

// ---- Reading ---------------------------------------------------------
// The readers take what the game's loaders take and refuse what they
// refuse; on refusal they return false with the reason in `problem`.

// A palette file's 256 colours (0..63 each).
bool read_palette_file(const bytes &file, palette &dac, std::string &problem);
// A graphic set: the bitmaps the game reads (at most 160).
bool read_set_file(const bytes &file, std::vector<disk_bitmap> &bitmaps, std::string &problem);
// The unit sprite file: one block of bitmaps per unit type.
bool read_guy_file(const bytes &file, std::vector<std::vector<disk_bitmap>> &blocks, std::string &problem);
// The same from an open file, read as it goes: the bitmaps a block skips
// are never read, so memory follows the bitmaps kept (at most 160 a type).
bool read_guy_file(std::FILE *file, std::vector<std::vector<disk_bitmap>> &blocks, std::string &problem);

// The whole file, or false when it cannot be read.
bool read_file(const std::string &path, bytes &contents);

}
