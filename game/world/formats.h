// The game's data files, byte by byte: the palette, the graphic sets, the
// unit sprite file, the map and the background picture. The game's loaders,
// the data generator, the modding tool and the tests' fixtures all take the
// layouts from here, so a change to a format is made in one place.
#pragma once

#include "kit/xkit.h"

#include <cstddef>

// ---- The data files ------------------------------------------------------

// The seven files a battle reads, by their fixed names, spelled here alone:
// the shell's name arrays are given the same words.
#define VORN_PALETTE_NAME "glorm.pal"
#define VORN_TILES_NAME "vorntil.dat"
#define VORN_OBJECTS_NAME "vornobj.dat"
#define VORN_MISC_NAME "misc.dat"
#define VORN_GUYS_NAME "vornguys.dat"
#define VORN_MAP_NAME "vornmap.map"
#define VORN_BACKGROUND_NAME "bkgrnd.pcx"

namespace vorn {
namespace format {

constexpr const char *PALETTE_FILE = VORN_PALETTE_NAME;
constexpr const char *TILES_FILE = VORN_TILES_NAME;
constexpr const char *OBJECTS_FILE = VORN_OBJECTS_NAME;
constexpr const char *MISC_FILE = VORN_MISC_NAME;
constexpr const char *GUYS_FILE = VORN_GUYS_NAME;
constexpr const char *MAP_FILE = VORN_MAP_NAME;
constexpr const char *BACKGROUND_FILE = VORN_BACKGROUND_NAME;
// All of them, in the order a replay names them.
constexpr int DATA_FILE_COUNT = 7;
constexpr const char *DATA_FILES[DATA_FILE_COUNT] = {PALETTE_FILE, TILES_FILE, OBJECTS_FILE,   MISC_FILE,
                                                     GUYS_FILE,    MAP_FILE,   BACKGROUND_FILE};

// ---- Numbers in the files ----------------------------------------------

// Every 16-bit number in the files is little-endian.
inline unsigned int get16(const unsigned char *p)
{
    return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8);
}
inline short get16s(const unsigned char *p) { return static_cast<short>(get16(p)); }
inline void put16(unsigned char *p, unsigned int v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

// ---- The palette, "glorm.pal" ------------------------------------------

// 256 entries in colour order, each red, green, blue as the DAC takes them,
// 0..63; anything after the 768 bytes is ignored.
constexpr int PALETTE_COLOURS = 256;
constexpr int PALETTE_BYTES = 3 * PALETTE_COLOURS;
constexpr int DAC_MAX = 63;
// A DAC value as the eight bits of a picture file: 0..63 to 0..255, rounded.
constexpr int dac_to_8bit(int v) { return (v * 255 + DAC_MAX / 2) / DAC_MAX; }

// ---- Bitmaps -----------------------------------------------------------

// Every picture is 20 x 20 pixels. On disk it is 400 bytes, one palette
// index a pixel, row by row; in memory it is the kit's planar bitmap: width
// in 4-pixel columns, height, then the four planes of 100 bytes each.
constexpr int BITMAP_SIDE = 20;
constexpr int DISK_BITMAP_BYTES = BITMAP_SIDE * BITMAP_SIDE;
constexpr int PLANAR_HEADER_BYTES = 2;
constexpr int BITMAP_BYTES = PLANAR_HEADER_BYTES + DISK_BITMAP_BYTES;   // 402
constexpr int PLANE_BYTES = DISK_BITMAP_BYTES / 4;

// Where pixel (x, y) of a bitmap lies in its planar form.
constexpr int planar_offset(int x, int y)
{
    return PLANAR_HEADER_BYTES + (x % 4) * PLANE_BYTES + y * (BITMAP_SIDE / 4) + x / 4;
}

// ---- Graphic set files: "vorntil.dat", "vornobj.dat", "misc.dat" -------

// A signed 16-bit count, then that many disk bitmaps. At most 160 are read;
// a count of 0 or less is refused.
constexpr int SET_COUNT_BYTES = 2;
constexpr int MAX_SET_BITMAPS = 160;
constexpr long set_file_bytes(int count) { return SET_COUNT_BYTES + static_cast<long>(count) * DISK_BITMAP_BYTES; }

// The miscellaneous set must hold the pointers, markers, view frame and the
// projectiles: its pictures are numbered in game/screen/layout.h.
constexpr int MISC_BITMAPS_NEEDED = 53;

// ---- The unit sprite file, "vornguys.dat" ------------------------------

// A 16-bit count of unit types, of which only the low byte counts; then one
// block per type in the form of a set file body. A block declaring more
// than 160 bitmaps has 160 read and the rest skipped.
constexpr int GUY_TYPES_BYTES = 2;
// The unit types the game knows: the rows of the unit type table, the map's
// unit codes 1 to 6, and the blocks a unit file holds at the least.
constexpr int UNIT_TYPES = 6;
// A block's frames: ten a direction standing and walking, five a direction
// fighting, then the dying sequence.
constexpr int WALK_FRAMES = 10;
constexpr int FIGHT_FRAMES = 5;
constexpr int DIE_FRAMES = 10;
constexpr int DIRECTIONS = 8;
constexpr int FIRST_FIGHT_FRAME = DIRECTIONS * WALK_FRAMES;                      // 80
constexpr int FIRST_DIE_FRAME = FIRST_FIGHT_FRAME + DIRECTIONS * FIGHT_FRAMES;   // 120
constexpr int GUY_BITMAPS_NEEDED = FIRST_DIE_FRAME + DIE_FRAMES;                 // 130

// ---- The map file, "vornmap.map" ---------------------------------------

// Three layers of 100 x 100 bytes, square (x, y) at y * 100 + x of each:
// the tile codes, the object codes (0 none, o shows object bitmap o - 1) and
// the units (0 none, n a unit of type n - 1). Bytes after them are ignored.
constexpr int MAP_SIDE = 100;
constexpr int MAP_LAYER_BYTES = MAP_SIDE * MAP_SIDE;
enum map_layer : int { TILE_LAYER = 0, OBJECT_LAYER = 1, UNIT_LAYER = 2 };
constexpr int MAP_LAYERS = 3;
constexpr int MAP_FILE_BYTES = MAP_LAYERS * MAP_LAYER_BYTES;
constexpr int map_offset(map_layer layer, int x, int y) { return layer * MAP_LAYER_BYTES + y * MAP_SIDE + x; }

// ---- The background picture, "bkgrnd.pcx" ------------------------------

// The published PCX layout: a 128-byte header, the run-length coded
// picture, and as the file's last 768 bytes the palette (after a marker
// byte, which the decoder never draws). A byte above 192 starts a run of
// (byte - 192) pixels of the colour in the next byte; any other byte is one
// pixel of that colour.
struct pcx_header {
    char manufacturer;
    char version;
    char encoding;
    char bits_per_pixel;
    short xmin, ymin, xmax, ymax;
    short hres, vres;
    char palette16[48];
    char reserved;
    char color_planes;
    short bytes_per_line;
    short palette_type;
    char filler[58];
};
static_assert(sizeof(pcx_header) == 128, "the PCX header is 128 bytes");

constexpr int PCX_HEADER_BYTES = 128;
constexpr std::size_t PCX_XMIN = offsetof(pcx_header, xmin);   // 4
constexpr std::size_t PCX_YMIN = offsetof(pcx_header, ymin);   // 6
constexpr std::size_t PCX_XMAX = offsetof(pcx_header, xmax);   // 8
constexpr std::size_t PCX_YMAX = offsetof(pcx_header, ymax);   // 10
constexpr std::size_t PCX_HRES = offsetof(pcx_header, hres);
constexpr std::size_t PCX_VRES = offsetof(pcx_header, vres);
constexpr std::size_t PCX_PALETTE16 = offsetof(pcx_header, palette16);
constexpr std::size_t PCX_PLANES = offsetof(pcx_header, color_planes);
constexpr std::size_t PCX_BYTES_PER_LINE = offsetof(pcx_header, bytes_per_line);
constexpr std::size_t PCX_PALETTE_TYPE = offsetof(pcx_header, palette_type);
constexpr unsigned char PCX_MANUFACTURER = 10;
constexpr unsigned char PCX_VERSION = 5;   // with a 256-colour palette
constexpr unsigned char PCX_RLE = 1;
constexpr int PCX_PALETTE_BYTES = 768;
constexpr unsigned char PCX_PALETTE_MARKER = 12;
constexpr int PCX_RUN = 192;   // run bytes are above this
constexpr int PCX_MAX_RUN = 63;
// The header, at least one byte of picture, the palette.
constexpr long PCX_SMALLEST_FILE = PCX_HEADER_BYTES + 1 + PCX_PALETTE_BYTES;
// The screen's size.
constexpr int PICTURE_W = XKIT_SCREEN_W, PICTURE_H = XKIT_SCREEN_H;

}
}
