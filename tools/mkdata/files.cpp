// The generated sets and pictures as the game's files, written by the
// shared data-file writers.
#include "tools/mkdata/art.h"

#include "session/files/whole_file.h"
#include "tools/datafiles/datafiles.h"

namespace mk {

namespace {
// Copies the pixels out bitmap by bitmap in the set's order, which is the order the writers
// receive them in.
std::vector<datafiles::disk_bitmap> disk(const Set &set)
{
    std::vector<datafiles::disk_bitmap> out;
    for (const Bitmap &b : set)
        out.push_back(b.px);
    return out;
}
}

std::vector<uint8_t> set_file(const Set &set) { return datafiles::set_file(disk(set)); }

// Takes one set for each block and keeps the blocks in the order given, so the caller settles
// their order.
std::vector<uint8_t> units_file(const std::vector<Set> &blocks)
{
    std::vector<std::vector<datafiles::disk_bitmap>> out;
    out.reserve(blocks.size());
    for (const Set &block : blocks)
        out.push_back(disk(block));
    return datafiles::guy_file(out);
}

// The size is fixed by PICTURE_W and PICTURE_H and not taken from pixels, so the caller must
// supply a picture of just that size.
std::vector<uint8_t> pcx_file(const std::vector<uint8_t> &pixels, const std::array<uint8_t, 768> &rgb)
{
    return datafiles::pcx_picture(pixels, vorn::format::PICTURE_W, vorn::format::PICTURE_H, rgb);
}

// Only success or failure is passed on; the caller must check it to notice a failed write.
bool write_bytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    return session::write_whole_file(path, bytes.data(), bytes.size()).ok;
}

}
