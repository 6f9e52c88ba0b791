// Small data sets that the tests write for themselves: palette, graphic
// sets, unit sprites, background picture and maps, each a few bytes.
#pragma once

#include "tools/datafiles/datafiles.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace fixture {

using bytes = datafiles::bytes;
using bitmap = datafiles::disk_bitmap;   // 20 x 20, row by row

bitmap solid(unsigned char colour);
// Colour in the top-left w x h pixels only, 0 elsewhere.
bitmap corner(unsigned char colour, int w, int h);

bytes palette_file();                                 // 768 bytes
bytes set_file(const std::vector<bitmap> &bitmaps);   // count, then bitmaps
bytes set_file_declaring(int count, const std::vector<bitmap> &bitmaps);
// A unit file of `types` blocks; block k, bitmap n comes from picture(k, n).
bytes guy_file(int types, int per_block, const std::function<bitmap(int, int)> &picture);
// A 320 x 240 PCX, run-length encoded, with the palette marker and palette.
bytes pcx_file(const std::vector<unsigned char> &pixels, int width = 320, int height = 240);

struct map_file : datafiles::map_layers {
    // A unit of map byte `kind` (1..6) on (x, y).
    map_file &unit(int x, int y, unsigned char kind);
    map_file &object(int x, int y, unsigned char code);
    map_file &tile(int x, int y, unsigned char code);
    bytes contents() const;
};

// The standard fixture sets:
//  tiles:   2 bitmaps, tile 0 solid colour 16, tile 1 solid colour 17;
//  objects: 2 bitmaps, object 1 solid colour 18, object 2 colour 19 in the
//           top-left 10 x 10 only;
//  misc:    53 bitmaps, bitmap n colour 100 + n; the pointer pictures 0,
//           3..11 in their top-left 8 x 8 only, the markers 1 and 2 a
//           20 x 2 bar at the top, the rest solid;
//  units:   6 types of 130 bitmaps, type k solid colour 30 + k, with the
//           frame number in pixel (0, 0);
//  palette: entry i = (i mod 64, (i / 4) mod 64, 63 - i mod 64);
//  background: solid colour 5.
bytes standard_tiles();
bytes standard_objects();
bytes standard_misc();
bytes standard_guys();
bytes standard_background();

void write_file(const std::string &path, const bytes &contents);
bytes read_file(const std::string &path);
// A new, empty directory under the system's temporary directory.
std::string temp_dir();
// Writes all seven files of the game into dir: the standard sets and `map`.
void write_data_dir(const std::string &dir, const map_file &map);

// Runs a shell command, returning its exit status and what it printed.
struct run_result {
    int status;
    std::string out;
};
run_result run(const std::string &command);
// The path of the vorn-sim runner that this build made.
std::string sim_path();
// The folder where this build draws the default data set.
std::string build_data_dir();
// The same, or "" when the seven files are not all there.
std::string default_data_dir();
// Copies the seven data files from one folder into another.
void copy_data_files(const std::string &from, const std::string &to);

}
