// The set files and the unit sprite file: a 16-bit little-endian count, then
// the bitmaps, 400 bytes each, row by row.
#include "art.h"

#include <cstdio>

namespace mk {

namespace {
void put16(std::vector<uint8_t> &out, int v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put_body(std::vector<uint8_t> &out, const Set &set)
{
    put16(out, static_cast<int>(set.size()));
    for (const Bitmap &b : set)
        out.insert(out.end(), b.px.begin(), b.px.end());
}
}

std::vector<uint8_t> set_file(const Set &set)
{
    std::vector<uint8_t> out;
    put_body(out, set);
    return out;
}

std::vector<uint8_t> units_file(const std::vector<Set> &blocks)
{
    std::vector<uint8_t> out;
    put16(out, static_cast<int>(blocks.size()));
    for (const Set &block : blocks)
        put_body(out, block);
    return out;
}

bool write_bytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}
