#include "fixtures.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>

namespace fixture {

bitmap solid(unsigned char colour)
{
    bitmap b;
    b.fill(colour);
    return b;
}

bitmap corner(unsigned char colour, int w, int h)
{
    bitmap b{};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            b[y * 20 + x] = colour;
    return b;
}

bytes palette_file()
{
    bytes p(768);
    for (int i = 0; i < 256; i++) {
        p[i * 3] = static_cast<unsigned char>(i % 64);
        p[i * 3 + 1] = static_cast<unsigned char>((i / 4) % 64);
        p[i * 3 + 2] = static_cast<unsigned char>(63 - i % 64);
    }
    return p;
}

bytes set_file_declaring(int count, const std::vector<bitmap> &bitmaps)
{
    bytes out;
    out.push_back(static_cast<unsigned char>(count & 0xFF));
    out.push_back(static_cast<unsigned char>((count >> 8) & 0xFF));
    for (const auto &b : bitmaps)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

bytes set_file(const std::vector<bitmap> &bitmaps)
{
    return set_file_declaring(static_cast<int>(bitmaps.size()), bitmaps);
}

bytes guy_file(int types, int per_block, const std::function<bitmap(int, int)> &picture)
{
    bytes out{static_cast<unsigned char>(types & 0xFF), static_cast<unsigned char>((types >> 8) & 0xFF)};
    for (int k = 0; k < types; k++) {
        std::vector<bitmap> block;
        for (int n = 0; n < per_block; n++)
            block.push_back(picture(k, n));
        bytes b = set_file(block);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

bytes pcx_file(const std::vector<unsigned char> &pixels, int width, int height)
{
    bytes out(128, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    auto put16 = [&](int at, int v) {
        out[at] = static_cast<unsigned char>(v & 0xFF);
        out[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    };
    put16(8, width - 1);
    put16(10, height - 1);
    out[65] = 1;
    put16(66, width);
    // Runs of up to 63 equal pixels, not crossing a row end; a lone pixel of
    // colour 192 or more as a run of one.
    for (int y = 0; y < height; y++) {
        int x = 0;
        while (x < width) {
            unsigned char c = pixels[static_cast<size_t>(y) * width + x];
            int n = 1;
            while (x + n < width && n < 63 && pixels[static_cast<size_t>(y) * width + x + n] == c)
                n++;
            if (n > 1 || c >= 192) {
                out.push_back(static_cast<unsigned char>(192 + n));
                out.push_back(c);
            } else {
                out.push_back(c);
            }
            x += n;
        }
    }
    out.push_back(12);
    bytes pal = palette_file();
    out.insert(out.end(), pal.begin(), pal.end());
    return out;
}

map_file &map_file::unit(int x, int y, unsigned char kind)
{
    units[y * 100 + x] = kind;
    return *this;
}

map_file &map_file::object(int x, int y, unsigned char code)
{
    objects[y * 100 + x] = code;
    return *this;
}

map_file &map_file::tile(int x, int y, unsigned char code)
{
    tiles[y * 100 + x] = code;
    return *this;
}

bytes map_file::contents() const
{
    bytes out(tiles.begin(), tiles.end());
    out.insert(out.end(), objects.begin(), objects.end());
    out.insert(out.end(), units.begin(), units.end());
    return out;
}

bytes standard_tiles() { return set_file({solid(16), solid(17)}); }
bytes standard_objects() { return set_file({solid(18), corner(19, 10, 10)}); }

bytes standard_misc()
{
    std::vector<bitmap> misc;
    for (int n = 0; n < 53; n++) {
        auto c = static_cast<unsigned char>(100 + n);
        if (n == 0 || (n >= 3 && n <= 11))
            misc.push_back(corner(c, 8, 8));
        else if (n == 1 || n == 2)
            misc.push_back(corner(c, 20, 2));
        else
            misc.push_back(solid(c));
    }
    return set_file(misc);
}

bytes standard_guys()
{
    return guy_file(6, 130, [](int k, int n) {
        bitmap b = solid(static_cast<unsigned char>(30 + k));
        b[0] = static_cast<unsigned char>(n);
        return b;
    });
}

bytes standard_background()
{
    return pcx_file(std::vector<unsigned char>(320 * 240, 5));
}

void write_file(const std::string &path, const bytes &contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(contents.data()), static_cast<std::streamsize>(contents.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bytes read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
// The folders made by this process, removed when it ends. A death test's
// child shares the list but must leave its parent's folders alone.
struct temp_dirs {
    pid_t owner = getpid();
    std::vector<std::string> made;
    ~temp_dirs()
    {
        if (getpid() != owner)
            return;
        for (const auto &dir : made) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
};
temp_dirs &made_dirs()
{
    static temp_dirs dirs;
    return dirs;
}
}

std::string temp_dir()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorn-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("cannot make a temporary directory");
    made_dirs().made.push_back(buf.data());
    return buf.data();
}

void write_data_dir(const std::string &dir, const map_file &map)
{
    write_file(dir + "/glorm.pal", palette_file());
    write_file(dir + "/vorntil.dat", standard_tiles());
    write_file(dir + "/vornobj.dat", standard_objects());
    write_file(dir + "/misc.dat", standard_misc());
    write_file(dir + "/vornguys.dat", standard_guys());
    write_file(dir + "/bkgrnd.pcx", standard_background());
    write_file(dir + "/vornmap.map", map.contents());
}

run_result run(const std::string &command)
{
    run_result r{-1, {}};
    std::FILE *p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string sim_path()
{
    return VORN_SIM_PATH;
}

std::string default_data_dir()
{
    const std::string dir = VORN_BUILD_DATA_DIR;
    for (const char *name : {"glorm.pal", "vorntil.dat", "vornobj.dat", "misc.dat", "vornguys.dat",
                             "bkgrnd.pcx", "vornmap.map"})
        if (!std::filesystem::exists(dir + "/" + name))
            return "";
    return dir;
}

}
