/*
 * Turns palettes, graphic sets, unit sprites, maps, pictures and sounds into file bytes in memory,
 * and reads the first four kinds back. A unit sprite file is a type count followed by set bodies,
 * so both kinds share push_body for writing and read_body for reading. These bodies are parsed
 * through a source that only moves forward, which lets the same code run over a byte vector or an
 * open file. A refusing reader leaves its reason in the problem string, and its output may be
 * partly filled by then.
 */
#include "tools/datafiles/datafiles.h"

#include "session/base/lines.h"

#include "kit/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace datafiles {

using namespace vorn::format;

namespace {

void push16(bytes &out, unsigned int v)
{
    unsigned char b[2];
    put16(b, v);
    out.insert(out.end(), b, b + 2);
}

void push_body(bytes &out, int declared, const std::vector<disk_bitmap> &bitmaps)
{
    // The count is written as given and not compared with the bitmaps, which is how a file can
    // declare more or fewer than it holds. Only the low 16 bits are kept: -1 goes out as 0xFFFF.
    push16(out, static_cast<unsigned int>(declared) & 0xFFFF);
    for (const disk_bitmap &b : bitmaps)
        out.insert(out.end(), b.begin(), b.end());
}

}

bytes palette_file(const palette &dac) { return bytes(dac.begin(), dac.end()); }

bytes set_file_declaring(int declared, const std::vector<disk_bitmap> &bitmaps)
{
    bytes out;
    push_body(out, declared, bitmaps);
    return out;
}

bytes set_file(const std::vector<disk_bitmap> &bitmaps)
{
    return set_file_declaring(static_cast<int>(bitmaps.size()), bitmaps);
}

// Only the number of types can differ from the contents here; each block still declares its real
// size.
bytes guy_file_declaring(int declared_types, const std::vector<std::vector<disk_bitmap>> &blocks)
{
    bytes out;
    push16(out, static_cast<unsigned int>(declared_types) & 0xFFFF);
    for (const auto &block : blocks)
        push_body(out, static_cast<int>(block.size()), block);
    return out;
}

bytes guy_file(const std::vector<std::vector<disk_bitmap>> &blocks)
{
    return guy_file_declaring(static_cast<int>(blocks.size()), blocks);
}

bytes map_file(const map_layers &map)
{
    // Each layer is placed by its offset into a buffer of full size, so the order of the copies
    // does not matter.
    bytes out(MAP_FILE_BYTES);
    std::copy(map.tiles.begin(), map.tiles.end(), out.begin() + map_offset(TILE_LAYER, 0, 0));
    std::copy(map.objects.begin(), map.objects.end(), out.begin() + map_offset(OBJECT_LAYER, 0, 0));
    std::copy(map.units.begin(), map.units.end(), out.begin() + map_offset(UNIT_LAYER, 0, 0));
    return out;
}

bool read_map_file(const bytes &file, map_layers &map)
{
    // A longer file is accepted and its extra bytes are ignored. A shorter one leaves the map as
    // it was.
    if (file.size() < static_cast<size_t>(MAP_FILE_BYTES))
        return false;
    auto layer = [&](map_layer l) { return file.begin() + map_offset(l, 0, 0); };
    std::copy(layer(TILE_LAYER), layer(TILE_LAYER) + MAP_LAYER_BYTES, map.tiles.begin());
    std::copy(layer(OBJECT_LAYER), layer(OBJECT_LAYER) + MAP_LAYER_BYTES, map.objects.begin());
    std::copy(layer(UNIT_LAYER), layer(UNIT_LAYER) + MAP_LAYER_BYTES, map.units.begin());
    return true;
}

bytes pcx_header(const pcx_fields &f)
{
    // Starting from zeros matters: the fields not set below, and the 16-colour palette when none
    // is given, stay 0.
    bytes out(PCX_HEADER_BYTES, 0);
    out[0] = PCX_MANUFACTURER;
    out[1] = PCX_VERSION;
    out[2] = PCX_RLE;
    out[3] = 8;   // bits per pixel
    put16(&out[PCX_XMIN], static_cast<unsigned int>(f.xmin));
    put16(&out[PCX_YMIN], static_cast<unsigned int>(f.ymin));
    put16(&out[PCX_XMAX], static_cast<unsigned int>(f.xmax));
    put16(&out[PCX_YMAX], static_cast<unsigned int>(f.ymax));
    put16(&out[PCX_HRES], static_cast<unsigned int>(f.hres));
    put16(&out[PCX_VRES], static_cast<unsigned int>(f.vres));
    if (f.palette16)
        std::copy(f.palette16, f.palette16 + 48, out.begin() + PCX_PALETTE16);
    out[PCX_PLANES] = 1;
    put16(&out[PCX_BYTES_PER_LINE], static_cast<unsigned int>(f.bytes_per_line));
    put16(&out[PCX_PALETTE_TYPE], static_cast<unsigned int>(f.palette_type));
    return out;
}

// The pixels must number at least w * h. A run stops at the end of its row even if the next row
// goes on with the same colour.
bytes pcx_runs(const std::vector<unsigned char> &pixels, int w, int h)
{
    bytes out;
    for (int y = 0; y < h; y++) {
        const unsigned char *row = &pixels[static_cast<size_t>(y) * w];
        int x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && run < PCX_MAX_RUN && row[x + run] == row[x])
                run++;
            // A byte of PCX_RUN or more reads as a run length, so a lone pixel of such a colour
            // needs a length before it. The row 5 5 5 200 7 becomes 195 5, 193 200, 7; a hundred
            // equal pixels become runs of 63 and 37.
            if (run > 1 || row[x] >= PCX_RUN)
                out.push_back(static_cast<unsigned char>(PCX_RUN + run));
            out.push_back(row[x]);
            x += run;
        }
    }
    return out;
}

bytes pcx_file(const bytes &header, const bytes &data, const palette &rgb)
{
    bytes out = header;
    out.insert(out.end(), data.begin(), data.end());
    // The palette is looked up from the end of a PCX file, with the marker 769 bytes before it, so
    // nothing may be added after the colours.
    out.push_back(PCX_PALETTE_MARKER);
    out.insert(out.end(), rgb.begin(), rgb.end());
    return out;
}

bytes pcx_picture(const std::vector<unsigned char> &pixels, int w, int h, const palette &rgb)
{
    pcx_fields f;
    // The corners are inclusive: a width of 320 gives an xmax of 319.
    f.xmax = w - 1;
    f.ymax = h - 1;
    f.hres = f.vres = 72;
    f.bytes_per_line = w;
    f.palette_type = 1;
    // Borrows the first 16 colours of the full palette; pcx_header copies them before this call
    // returns.
    f.palette16 = rgb.data();
    return pcx_file(pcx_header(f), pcx_runs(pixels, w, h), rgb);
}

namespace {

// Where a set body is read from: a file's bytes held in memory, or an open
// file read as it goes, so that the bitmaps skipped are never read.
struct source {
    virtual ~source() = default;
    // Copies up to n bytes; how many there were.
    virtual size_t take(unsigned char *to, size_t n) = 0;
    // Reports nothing, even when fewer than n bytes are left; only a later take comes up short.
    virtual void skip(size_t n) = 0;
};

struct memory_source : source {
    // A reference, not a copy: the bytes must outlive the source.
    const bytes &file;
    size_t at = 0;
    explicit memory_source(const bytes &f) : file(f) {}
    size_t take(unsigned char *to, size_t n) override
    {
        // A skip can leave the position past the end, where the plain subtraction would wrap round
        // to a huge size. With 10 bytes and a position of 15, nothing is left.
        size_t have = at < file.size() ? file.size() - at : 0;
        if (n > have)
            n = have;
        std::copy(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + n), to);
        at += n;
        return n;
    }
    void skip(size_t n) override { at += n; }
};

// Reads on from wherever the file stands and does not close it; that stays with the caller.
struct file_source : source {
    std::FILE *f;
    explicit file_source(std::FILE *file) : f(file) {}
    size_t take(unsigned char *to, size_t n) override { return std::fread(to, 1, n, f); }
    // Past the end of the file the next read finds nothing, as in memory.
    void skip(size_t n) override { (void)std::fseek(f, static_cast<long>(n), SEEK_CUR); }
};

// A set body: the count, then the bitmaps; the ones past the 160th are
// skipped, as the game skips them.
bool read_body(source &in, std::vector<disk_bitmap> &bitmaps, std::string &problem)
{
    unsigned char count_bytes[SET_COUNT_BYTES];
    if (in.take(count_bytes, SET_COUNT_BYTES) < static_cast<size_t>(SET_COUNT_BYTES)) {
        problem = "no bitmap count";
        return false;
    }
    int declared = get16s(count_bytes);
    // An empty set is refused as well as a negative count. Past this check the subtraction for the
    // skip below cannot go negative.
    if (declared <= 0) {
        problem = "a bitmap count of " + std::to_string(declared);
        return false;
    }
    int count = declared > MAX_SET_BITMAPS ? MAX_SET_BITMAPS : declared;
    bitmaps.assign(static_cast<size_t>(count), disk_bitmap{});
    for (int i = 0; i < count; i++)
        if (in.take(bitmaps[static_cast<size_t>(i)].data(), DISK_BITMAP_BYTES) <
            static_cast<size_t>(DISK_BITMAP_BYTES)) {
            // The index of the first incomplete bitmap is also the number of whole ones: 5
            // declared with bytes for three and a half gives "5 bitmaps declared, 3 there".
            problem = std::to_string(declared) + " bitmaps declared, " + std::to_string(i) + " there";
            return false;
        }
    // Brings the source to the start of the next block in a unit sprite file. With 200 declared,
    // 40 bitmaps of 400 bytes are passed over; with 160 or fewer, none.
    in.skip(static_cast<size_t>(declared - count) * DISK_BITMAP_BYTES);
    return true;
}

bool read_guys(source &in, std::vector<std::vector<disk_bitmap>> &blocks, std::string &problem)
{
    unsigned char count_bytes[GUY_TYPES_BYTES];
    if (in.take(count_bytes, GUY_TYPES_BYTES) < static_cast<size_t>(GUY_TYPES_BYTES)) {
        problem = "no count of unit types";
        return false;
    }
    // The bytes 5, 1 therefore mean 5 types, and there are never more than 255 blocks. More types
    // than UNIT_TYPES are accepted and read too.
    int types = count_bytes[0];   // the high byte does not count
    if (types < UNIT_TYPES) {
        problem = std::to_string(types) + " unit types, fewer than " + std::to_string(UNIT_TYPES);
        return false;
    }
    blocks.assign(static_cast<size_t>(types), {});
    for (int k = 0; k < types; k++) {
        // Nothing in the file tells where a block begins, so each must be read in turn, and the
        // first bad one ends the reading.
        if (!read_body(in, blocks[static_cast<size_t>(k)], problem)) {
            problem = "unit type " + std::to_string(k) + ": " + problem;
            return false;
        }
        if (blocks[static_cast<size_t>(k)].size() < static_cast<size_t>(GUY_BITMAPS_NEEDED)) {
            problem = "unit type " + std::to_string(k) + ": " + std::to_string(blocks[static_cast<size_t>(k)].size()) +
                      " bitmaps, fewer than " + std::to_string(GUY_BITMAPS_NEEDED);
            return false;
        }
    }
    return true;
}

}

bool read_palette_file(const bytes &file, palette &dac, std::string &problem)
{
    if (file.size() < static_cast<size_t>(PALETTE_BYTES)) {
        problem = "shorter than " + std::to_string(PALETTE_BYTES) + " bytes";
        return false;
    }
    std::copy(file.begin(), file.begin() + PALETTE_BYTES, dac.begin());
    // Values out of range are cut to their low six bits, not refused: 64 becomes 0 and 255 becomes
    // 63.
    for (unsigned char &v : dac)
        v &= DAC_MAX;   // the DAC takes six bits
    return true;
}

bool read_set_file(const bytes &file, std::vector<disk_bitmap> &bitmaps, std::string &problem)
{
    memory_source in(file);
    return read_body(in, bitmaps, problem);
}

bool read_guy_file(const bytes &file, std::vector<std::vector<disk_bitmap>> &blocks, std::string &problem)
{
    memory_source in(file);
    return read_guys(in, blocks, problem);
}

bool read_guy_file(std::FILE *file, std::vector<std::vector<disk_bitmap>> &blocks, std::string &problem)
{
    file_source in(file);
    if (read_guys(in, blocks, problem))
        return true;
    // A failed read looks like a short file to the parser, so its complaint about missing data is
    // replaced by the real cause. When the file was readable but wrong, the parser's reason
    // stands.
    if (std::ferror(file))
        problem = std::string("cannot be read: ") + kit::error_text(errno);
    return false;
}

bytes wav_file(const std::vector<int16_t> &samples, int rate)
{
    // RIFF numbers are stored lowest byte first.
    auto push32 = [](bytes &out, unsigned long v) {
        for (int k = 0; k < 4; k++)
            out.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    unsigned long data = samples.size() * 2;
    bytes out = {'R', 'I', 'F', 'F'};
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of
    // the data chunk's head, then the samples. For 100 samples that is 236, in a file of 244
    // bytes.
    push32(out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    push32(out, 16);
    push16(out, 1);   // integer samples
    push16(out, 1);   // one channel
    push32(out, static_cast<unsigned long>(rate));
    push32(out, static_cast<unsigned long>(rate) * 2);
    push16(out, 2);    // bytes a frame
    push16(out, 16);   // bits a sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    push32(out, data);
    for (int16_t v : samples)
        push16(out, static_cast<unsigned short>(v));
    return out;
}

bool read_file(const std::string &path, bytes &contents)
{
    session::read_file f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return false;
    // Cleared only once the file is open, so a path that cannot be opened leaves the caller's
    // bytes alone.
    contents.clear();
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        contents.insert(contents.end(), buf, buf + n);
    // The loop ends the same way at the end of the file and on an error; on an error the part
    // already read stays in contents.
    return !std::ferror(f.get());
}

}
