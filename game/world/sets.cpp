// The graphic sets: tiles, objects, the miscellaneous pieces and one sprite
// block per unit type, read from their files and turned into planar bitmaps.
#include "world/world.h"

#include "core/core.h"
#include "world/formats.h"
#include "xkit.h"

namespace vorn {

unsigned char *tiledata, *objdata, *miscdata;
unsigned char **guydata;
unsigned char guytypes;
int totaltiles, totalobjects, totalmisc, totalguys;

namespace {

using namespace format;

struct set_messages {
    const char *first_bitmap;
    const char *later_bitmap;
};

bool read_count(std::FILE *fp, int *count)
{
    unsigned char b[SET_COUNT_BYTES];
    if (std::fread(b, 1, sizeof b, fp) != sizeof b)
        return false;
    *count = get16s(b);
    return true;
}

// Reads a set body (count and bitmaps) from fp; the bitmaps past the 160th
// are skipped, so that whatever follows is read from its own start.
unsigned int read_set(std::FILE *fp, unsigned char **array, int *number, const set_messages &msg)
{
    int declared;
    if (!read_count(fp, &declared))
        fatal_raw("Error reading from obj file.\n");
    if (declared <= 0)
        fatal_raw("Error bad bitmap count in obj file.\n");
    int count = declared > MAX_SET_BITMAPS ? MAX_SET_BITMAPS : declared;
    *number = count;
    *array = static_cast<unsigned char *>(mymalloc(static_cast<long>(count) * BITMAP_BYTES));
    if (!*array)
        fatal_raw("Error allocating obj memory.\n");
    // The kit's linear bitmap: width, height, then the pixels row by row.
    unsigned char linear[2 + DISK_BITMAP_BYTES];
    unsigned char planar[BITMAP_BYTES];
    linear[0] = BITMAP_SIDE;
    linear[1] = BITMAP_SIDE;
    for (int i = 0; i < count; i++) {
        if (std::fread(linear + 2, 1, DISK_BITMAP_BYTES, fp) != DISK_BITMAP_BYTES)
            fatal_raw(i == 0 ? msg.first_bitmap : msg.later_bitmap);
        if (x_bm_to_pbm(linear, planar) != 0)
            fatal_raw("Error converting bm to pbm.\n");
        for (int b = 0; b < BITMAP_BYTES; b++)
            (*array)[static_cast<long>(i) * BITMAP_BYTES + b] = planar[b];
    }
    if (declared > count &&
        std::fseek(fp, static_cast<long>(declared - count) * DISK_BITMAP_BYTES, SEEK_CUR) != 0)
        fatal_raw(msg.later_bitmap);
    return static_cast<unsigned int>(count);
}

}

unsigned int loadtiles(const char *filename, unsigned char **array, int *number)
{
    std::FILE *fp = std::fopen(filename, "rb");
    if (!fp)
        error("Error opening a tile file.");
    unsigned int count = read_set(fp, array, number,
                                  {"Error reading obj file 1.\n", "Error reading obj file 2.\n"});
    std::fclose(fp);
    return count;
}

unsigned int readtiles(std::FILE *fp, unsigned char **array, int *number)
{
    return read_set(fp, array, number,
                    {"Error reading obj file 3.\n", "Error reading obj file 4.\n"});
}

void loadguys(const char *filename)
{
    std::FILE *fp = std::fopen(filename, "rb");
    if (!fp)
        error("Error opening guy file.");
    unsigned char b[format::GUY_TYPES_BYTES];
    if (std::fread(b, 1, sizeof b, fp) != sizeof b)
        error("Error reading guy file.");
    guytypes = b[0];    // the high byte does not count
    // The type table always describes six types, and the map units of each
    // need a sprite block.
    if (guytypes < format::MIN_GUY_TYPES)
        error("Error too few guy types in guy file.");
    guydata = static_cast<unsigned char **>(mymalloc(static_cast<long>(guytypes) * sizeof(unsigned char *)));
    if (!guydata)
        error("Error allocating some guy memory.");
    for (int k = 0; k < guytypes; k++) {
        readtiles(fp, &guydata[k], &totalguys);
        if (totalguys < format::GUY_BITMAPS_NEEDED)
            fatal_raw("Error too few bitmaps in guy file.\n");
    }
    std::fclose(fp);
}

}
