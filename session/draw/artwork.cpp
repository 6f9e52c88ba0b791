/*
 * Decodes the game's picture files into memory and draws a small summary of a battle map from
 * them. load() passes each file through file_bytes and a decoder; whatever is missing or malformed
 * ends as an empty or shorter list, which the readers check for by index. summarise_map then
 * reduces each tile and object bitmap to one colour and looks it up in the palette, so load()
 * should have run on the artwork it is given.
 */
#include "session/draw/artwork.h"

#include "session/base/lines.h"

#include "game/vorn.h"

#include <cstdio>
#include <memory>

namespace session {

using namespace vorn::format;

namespace {

// The whole file, up to `most` bytes; empty when it cannot be read.
std::vector<unsigned char> file_bytes(const std::string &path, long most)
{
    std::vector<unsigned char> out;
    read_file f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return out;
    unsigned char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        out.insert(out.end(), buffer, buffer + n);
        // A file over the limit counts as unreadable; it is not cut to size.
        if (static_cast<long>(out.size()) > most)
            return {};
    }
    return out;
}

// Bitmaps of a set file's body at `at`: a signed count, then the bitmaps;
// as many as are there, at most MAX_SET_BITMAPS. `at` moves past the body
// as the file declares it.
std::vector<bitmap20> set_body(const std::vector<unsigned char> &bytes, size_t &at)
{
    std::vector<bitmap20> out;
    if (at + SET_COUNT_BYTES > bytes.size())
        return out;
    // The count is signed, so a negative one runs the loop no times and gives an empty set.
    int count = get16s(&bytes[at]);
    at += SET_COUNT_BYTES;
    for (int i = 0; i < count; i++) {
        // A file that ends early keeps the whole bitmaps before the break.
        if (at + DISK_BITMAP_BYTES > bytes.size())
            break;
        // Bitmaps beyond the limit are dropped, but `at` still steps over them, so that the next
        // body in the units' file is read from its true start.
        if (i < MAX_SET_BITMAPS) {
            bitmap20 b;
            std::copy(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + DISK_BITMAP_BYTES,
                      b.begin());
            out.push_back(b);
        }
        at += DISK_BITMAP_BYTES;
    }
    return out;
}

std::vector<bitmap20> set_file(const char *name)
{
    // Room for a full set and 1024 bytes over; anything longer yields no bitmaps.
    std::vector<unsigned char> bytes = file_bytes(name, set_file_bytes(MAX_SET_BITMAPS) + 1024);
    size_t at = 0;
    return set_body(bytes, at);
}

std::vector<unsigned char> background_picture(const char *name)
{
    std::vector<unsigned char> bytes = file_bytes(name, 4L << 20);
    // What lies between the header and the palette at the end. Requiring at least one byte here
    // also makes the header reads below stay inside the file.
    long size = static_cast<long>(bytes.size()) - PCX_HEADER_BYTES - PCX_PALETTE_BYTES;
    if (size < 1)
        return {};
    // PCX limits include both edges, hence the 1: 0 to 319 is 320 wide.
    int w = get16s(&bytes[PCX_XMAX]) - get16s(&bytes[PCX_XMIN]) + 1;
    int h = get16s(&bytes[PCX_YMAX]) - get16s(&bytes[PCX_YMIN]) + 1;
    if (w != PICTURE_W || h != PICTURE_H)
        return {};
    // Decoded as the game draws it: the data's last byte is only ever read
    // as the colour of a run.
    const unsigned char *data = &bytes[PCX_HEADER_BYTES];
    std::vector<unsigned char> out(PICTURE_PIXELS, 0);
    int drawn = 0;
    // A byte above PCX_RUN is a run: PCX_RUN + 5 followed by 7 draws five pixels of colour 7.
    // Stopping one byte short keeps data[i + 1] inside the picture data. A run is cut off at the
    // last pixel, and pixels the data never reaches stay colour 0.
    for (long i = 0; i < size - 1 && drawn < PICTURE_PIXELS;) {
        unsigned char c = data[i];
        if (c > PCX_RUN) {
            for (int n = c - PCX_RUN; n > 0 && drawn < PICTURE_PIXELS; n--)
                out[drawn++] = data[i + 1];
            i += 2;
        } else {
            out[drawn++] = c;
            i++;
        }
    }
    return out;
}

}

bool palette::read(const std::string &file)
{
    std::vector<unsigned char> bytes = file_bytes(file, 1 << 16);
    // A short file fails before any colour is changed.
    if (static_cast<int>(bytes.size()) < PALETTE_BYTES)
        return false;
    for (int i = 0; i < PALETTE_COLOURS; i++) {
        // Three bytes a colour, red, green, blue, each masked to the DAC's range before it is
        // widened to 8 bits.
        std::uint32_t r = dac_to_8bit(bytes[i * 3] & DAC_MAX), g = dac_to_8bit(bytes[i * 3 + 1] & DAC_MAX),
                      b = dac_to_8bit(bytes[i * 3 + 2] & DAC_MAX);
        argb[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return true;
}

std::uint32_t palette::nearest(std::uint32_t rgb) const
{
    long best = -1;
    std::uint32_t found = 0xFF000000u;
    for (std::uint32_t c : argb) {
        long dr = static_cast<long>(c >> 16 & 255) - static_cast<long>(rgb >> 16 & 255);
        long dg = static_cast<long>(c >> 8 & 255) - static_cast<long>(rgb >> 8 & 255);
        long db = static_cast<long>(c & 255) - static_cast<long>(rgb & 255);
        // A weighted squared distance in which green counts most: a difference of 10 costs 400 in
        // green, 300 in red and 200 in blue. On a tie the earlier palette entry stays.
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (best < 0 || d < best) {
            best = d;
            found = c;
        }
    }
    return found;
}

void artwork::load()
{
    have_palette = colours.read(PALETTE_FILE);
    tiles = set_file(TILES_FILE);
    objects = set_file(OBJECTS_FILE);
    misc = set_file(MISC_FILE);
    // The other lists are replaced by assignment, but this one is appended to, so a second load()
    // would otherwise double it.
    units.clear();
    std::vector<unsigned char> bytes = file_bytes(GUYS_FILE, 64L << 20);
    if (bytes.size() >= GUY_TYPES_BYTES) {
        int types = bytes[0];   // the low byte of the count
        // The bodies lie one after another, and set_body moves `at` from each to the next. A
        // list's place in `units` is its unit type, so a type with no bitmaps still gets an empty
        // list.
        size_t at = GUY_TYPES_BYTES;
        for (int k = 0; k < types && at < bytes.size(); k++)
            units.push_back(set_body(bytes, at));
    }
    background = background_picture(BACKGROUND_FILE);
}

// The pointer is into `units` and is good only until the next load().
const bitmap20 *artwork::unit_frame(int type, int frame) const
{
    if (type < 0 || type >= static_cast<int>(units.size()) || frame < 0 ||
        frame >= static_cast<int>(units[type].size()))
        return nullptr;
    return &units[type][frame];
}

int dominant_colour(const bitmap20 &b, int lowest)
{
    unsigned counts[256] = {};
    for (unsigned char c : b)
        counts[c]++;
    int colour = 0;
    unsigned best = 0;
    // Gives 0 when no pixel has a colour of `lowest` or above, so a bitmap wholly of colour 0
    // counted from 1 still gives 0.
    for (int c = lowest; c < 256; c++)
        if (counts[c] > best) {
            best = counts[c];
            colour = c;
        }
    return colour;
}

map_summary summarise_map(const std::string &file, const artwork &art)
{
    map_summary m;
    std::vector<unsigned char> bytes = file_bytes(file, 1 << 20);
    // A map too short is returned with readable false and an empty thumbnail, so callers must
    // check before drawing.
    if (static_cast<int>(bytes.size()) < MAP_FILE_BYTES)
        return m;
    m.readable = true;
    int tiles[256] = {}, objects[256] = {};
    for (int i = 0; i < MAP_LAYER_BYTES; i++) {
        tiles[bytes[TILE_LAYER * MAP_LAYER_BYTES + i]]++;
        objects[bytes[OBJECT_LAYER * MAP_LAYER_BYTES + i]]++;
    }
    for (int c = 1; c < 256; c++) {
        if (tiles[c] > tiles[m.common_tile])
            m.common_tile = c;
        // Code 0 is no object, so the first object present displaces it however many squares are
        // bare: with 9000 bare, 30 of code 4 and 50 of code 7, 4 is taken first and then 7.
        if (objects[c] > objects[m.common_object] || (m.common_object == 0 && objects[c] > 0))
            m.common_object = c;
    }
    for (int y = 0; y < MAP_SIDE; y++)
        for (int x = 0; x < MAP_SIDE; x++) {
            // The map stores the unit type plus 1, with 0 for no unit; codes past UNIT_TYPES are
            // passed over.
            int code = bytes[map_offset(UNIT_LAYER, x, y)];
            if (code < 1 || code > UNIT_TYPES)
                continue;
            if (vorn::defined_types[code - 1].control == vorn::PLAYER) {
                m.player++;
                m.player_types.push_back(code - 1);
            } else {
                m.computer++;
            }
        }

    std::vector<int> tile_colour(art.tiles.size()), object_colour(art.objects.size());
    for (size_t i = 0; i < art.tiles.size(); i++)
        tile_colour[i] = dominant_colour(art.tiles[i], 0);
    // Colour 0 is left out of the count for objects, unlike tiles.
    for (size_t i = 0; i < art.objects.size(); i++)
        object_colour[i] = dominant_colour(art.objects[i], 1);
    const std::uint32_t player = art.colours.nearest(0x4C8CFF), computer = art.colours.nearest(0xE83C30);
    m.thumbnail.assign(THUMBNAIL_SIDE * THUMBNAIL_SIDE, 0xFF000000u);
    // For a side of 100, pixel 35 shows square 49 (35 * 99 / 70, rounded down).
    auto sample = [](int p) { return p * (MAP_SIDE - 1) / THUMBNAIL_SIDE; };
    for (int j = 0; j < THUMBNAIL_SIDE; j++)
        for (int i = 0; i < THUMBNAIL_SIDE; i++) {
            int x = sample(i), y = sample(j);
            unsigned tile = bytes[map_offset(TILE_LAYER, x, y)], object = bytes[map_offset(OBJECT_LAYER, x, y)];
            std::uint32_t c = 0xFF000000u;
            // Object codes start at 1 and their bitmaps at 0. An object without a bitmap falls
            // back to the tile, and a tile without one leaves the pixel black.
            if (object && object - 1 < object_colour.size())
                c = art.colours[object_colour[object - 1]];
            else if (tile < tile_colour.size())
                c = art.colours[tile_colour[tile]];
            m.thumbnail[j * THUMBNAIL_SIDE + i] = c;
        }
    // The units where the mini-map puts their dots.
    for (int y = 0; y < MAP_SIDE; y++)
        for (int x = 0; x < MAP_SIDE; x++) {
            int code = bytes[map_offset(UNIT_LAYER, x, y)];
            if (code < 1 || code > UNIT_TYPES)
                continue;
            // Scaled from square to pixel, unlike sample() above, so no unit is skipped.
            // Neighbours can share a pixel: on a side of 100, x 0 and 1 both land on 0, and the
            // later unit's colour stays. This pass has to follow the terrain, which would paint
            // over the dots.
            int i = x * THUMBNAIL_SIDE / MAP_SIDE, j = y * THUMBNAIL_SIDE / MAP_SIDE;
            m.thumbnail[j * THUMBNAIL_SIDE + i] =
                vorn::defined_types[code - 1].control == vorn::PLAYER ? player : computer;
        }
    return m;
}

}
