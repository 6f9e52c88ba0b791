// The graphic sets: tiles, objects, the miscellaneous pieces and one sprite
// block per unit type, read from their files and turned into planar bitmaps.
#include "game/world/world.h"

#include "game/core/core.h"
#include "game/world/formats.h"
#include "kit/xkit.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace vorn {

unsigned char *tiledata, *objdata, *miscdata;
unsigned char **guydata;
unsigned char guytypes;
int totaltiles, totalobjects, totalmisc, totalguys;

namespace {

using namespace format;

// Which body is read, for the line that tells the player what is wrong: a
// set file's, or unit block `block` (counted from 1) of `blocks` in a unit
// file. `file` is null when the caller handed over an open file unnamed.
struct set_source {
    const char *file;
    int block;
    int blocks;
};

struct set_messages {
    const char *first_bitmap;
    const char *later_bitmap;
};

const char *name_of(const set_source &src) { return src.file ? src.file : "sprite file"; }

// "the set" or "unit block 3", for the middle of a line.
std::string body_of(const set_source &src)
{
    return src.block ? "unit block " + std::to_string(src.block) : std::string("the set");
}

bool read_count(std::FILE *fp, int *count, size_t *got)
{
    unsigned char b[SET_COUNT_BYTES];
    *got = std::fread(b, 1, sizeof b, fp);
    if (*got != sizeof b)
        return false;
    *count = get16s(b);
    return true;
}

// Whether fp stands beyond the end of its file, where a skip can leave it.
bool past_the_end(std::FILE *fp)
{
    long at = std::ftell(fp);
    if (at < 0 || std::fseek(fp, 0, SEEK_END) != 0)
        return false;
    return std::ftell(fp) < at;
}

void count_missing(const set_source &src, std::FILE *fp, size_t got)
{
    const char *file = name_of(src);
    if (!src.block)
        load_problem_reading(file, fp, got ? "the file ends inside the bitmap count" : "the file is empty");
    else if (got)
        load_problem_reading(file, fp, "the file ends inside the bitmap count of unit block %d of %d", src.block,
                             src.blocks);
    else if (past_the_end(fp))
        // The block before declared more than 160 bitmaps and the skip
        // over the rest went beyond the end of the file.
        load_problem_reading(file, fp, "the file ends inside the bitmaps past the %dth of unit block %d",
                             MAX_SET_BITMAPS, src.block - 1);
    else
        load_problem_reading(file, fp, "the file ends before unit block %d of %d", src.block, src.blocks);
}

// Reads a set body (count and bitmaps) from fp; the bitmaps past the 160th
// are skipped, so that whatever follows is read from its own start.
unsigned int read_set(std::FILE *fp, unsigned char **array, int *number, const set_messages &msg, const set_source &src)
{
    const char *file = name_of(src);
    int declared;
    size_t got;
    if (!read_count(fp, &declared, &got)) {
        count_missing(src, fp, got);
        fatal_raw("Error reading from obj file.\n");
    }
    if (declared <= 0) {
        load_problem(file, "%s declares %d bitmaps; it needs at least one", body_of(src).c_str(), declared);
        fatal_raw("Error bad bitmap count in obj file.\n");
    }
    int count = declared > MAX_SET_BITMAPS ? MAX_SET_BITMAPS : declared;
    *number = count;
    *array = static_cast<unsigned char *>(mymalloc(static_cast<long>(count) * BITMAP_BYTES));
    if (!*array) {
        load_problem(file, "no memory for the %d bitmaps of %s", count, body_of(src).c_str());
        fatal_raw("Error allocating obj memory.\n");
    }
    // The kit's linear bitmap: width, height, then the pixels row by row.
    unsigned char linear[2 + DISK_BITMAP_BYTES];
    unsigned char planar[BITMAP_BYTES];
    linear[0] = BITMAP_SIDE;
    linear[1] = BITMAP_SIDE;
    for (int i = 0; i < count; i++) {
        size_t pixels = std::fread(linear + 2, 1, DISK_BITMAP_BYTES, fp);
        if (pixels != DISK_BITMAP_BYTES) {
            if (pixels)
                load_problem_reading(file, fp, "%s ends after %d of %d bitmaps, %zu bytes into bitmap %d",
                                     body_of(src).c_str(), i, count, pixels, i + 1);
            else
                load_problem_reading(file, fp, "%s ends after %d of %d bitmaps", body_of(src).c_str(), i, count);
            fatal_raw(i == 0 ? msg.first_bitmap : msg.later_bitmap);
        }
        if (x_bm_to_pbm(linear, planar) != 0) {
            load_problem(file, "bitmap %d of %s cannot be converted", i + 1, body_of(src).c_str());
            fatal_raw("Error converting bm to pbm.\n");
        }
        for (int b = 0; b < BITMAP_BYTES; b++)
            (*array)[static_cast<long>(i) * BITMAP_BYTES + b] = planar[b];
    }
    if (declared > count && std::fseek(fp, static_cast<long>(declared - count) * DISK_BITMAP_BYTES, SEEK_CUR) != 0) {
        load_problem_reading(file, fp, "%s cannot skip the %d bitmaps past the %dth", body_of(src).c_str(),
                             declared - count, MAX_SET_BITMAPS);
        fatal_raw(msg.later_bitmap);
    }
    return static_cast<unsigned int>(count);
}

constexpr set_messages block_messages = {"Error reading obj file 3.\n", "Error reading obj file 4.\n"};

}

unsigned int loadtiles(const char *filename, unsigned char **array, int *number)
{
    open_file file(filename);
    if (!file.fp) {
        load_problem(filename, "cannot open it: %s", file.failure().c_str());
        error("Error opening a tile file.");
    }
    unsigned int count = read_set(file.fp, array, number,
                                  {"Error reading obj file 1.\n", "Error reading obj file 2.\n"}, {filename, 0, 0});
    file.close();
    return count;
}

unsigned int readtiles(std::FILE *fp, unsigned char **array, int *number)
{
    return read_set(fp, array, number, block_messages, {nullptr, 0, 0});
}

void loadguys(const char *filename)
{
    open_file file(filename);
    if (!file.fp) {
        load_problem(filename, "cannot open it: %s", file.failure().c_str());
        error("Error opening guy file.");
    }
    unsigned char b[format::GUY_TYPES_BYTES];
    size_t got = std::fread(b, 1, sizeof b, file.fp);
    if (got != sizeof b) {
        load_problem_reading(filename, file.fp,
                             got ? "the file ends inside the number of unit types" : "the file is empty");
        error("Error reading guy file.");
    }
    guytypes = b[0];   // the high byte does not count
    // The type table always describes six types, and the map units of each
    // need a sprite block.
    if (guytypes < format::UNIT_TYPES) {
        if (b[1])
            load_problem(filename,
                         "%d unit types (of the count %u only the low byte counts); the game needs at least %d",
                         guytypes, format::get16(b), format::UNIT_TYPES);
        else
            load_problem(filename, "%d unit types; the game needs at least %d", guytypes, format::UNIT_TYPES);
        error("Error too few guy types in guy file.");
    }
    guydata = static_cast<unsigned char **>(mymalloc(static_cast<long>(guytypes * sizeof(unsigned char *))));
    if (!guydata) {
        load_problem(filename, "no memory for %d unit types", guytypes);
        error("Error allocating some guy memory.");
    }
    // The blocks not read yet hold nothing, so that a load stopped part-way
    // leaves only real blocks to free.
    for (int k = 0; k < guytypes; k++)
        guydata[k] = nullptr;
    for (int k = 0; k < guytypes; k++) {
        read_set(file.fp, &guydata[k], &totalguys, block_messages, {filename, k + 1, guytypes});
        if (totalguys < format::GUY_BITMAPS_NEEDED) {
            load_problem(filename, "unit block %d of %d holds %d bitmaps; a unit needs %d", k + 1, guytypes, totalguys,
                         format::GUY_BITMAPS_NEEDED);
            fatal_raw("Error too few bitmaps in guy file.\n");
        }
    }
    file.close();
}

}
