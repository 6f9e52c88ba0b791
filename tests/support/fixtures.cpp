/*
 * Makes small, predictable data files for the tests and gives them folders, file access and a way
 * to run commands. The picture makers feed the set, unit and PCX writers, which leave the file
 * layout to datafiles; write_data_dir combines the standard results with a map into one complete
 * folder. Folders from temp_dir go into a list shared by the process and are deleted when it ends.
 */
#include "tests/support/fixtures.h"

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
    // The braces set the whole bitmap to 0 before the corner is filled. Rows are 20 pixels long,
    // so w and h must not exceed 20.
    bitmap b{};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            b[y * 20 + x] = colour;
    return b;
}

namespace {
datafiles::palette standard_palette()
{
    datafiles::palette p;
    // Each component stays within 0 to 63. Entry 70 becomes (6, 17, 57): 70 mod 64, 70 / 4, and 63
    // - 6.
    for (int i = 0; i < 256; i++) {
        p[i * 3] = static_cast<unsigned char>(i % 64);
        p[i * 3 + 1] = static_cast<unsigned char>((i / 4) % 64);
        p[i * 3 + 2] = static_cast<unsigned char>(63 - i % 64);
    }
    return p;
}
}

bytes palette_file() { return datafiles::palette_file(standard_palette()); }

bytes set_file_declaring(int count, const std::vector<bitmap> &bitmaps)
{
    return datafiles::set_file_declaring(count, bitmaps);
}

bytes set_file(const std::vector<bitmap> &bitmaps) { return datafiles::set_file(bitmaps); }

bytes guy_file(int types, int per_block, const std::function<bitmap(int, int)> &picture)
{
    std::vector<std::vector<bitmap>> blocks(types);
    for (int k = 0; k < types; k++)
        for (int n = 0; n < per_block; n++)
            blocks[k].push_back(picture(k, n));
    return datafiles::guy_file(blocks);
}

bytes pcx_file(const std::vector<unsigned char> &pixels, int width, int height)
{
    datafiles::pcx_fields header;
    // PCX stores the last column and row, not the size: a width of 320 gives xmax 319.
    header.xmax = width - 1;
    header.ymax = height - 1;
    header.bytes_per_line = width;
    return datafiles::pcx_file(datafiles::pcx_header(header), datafiles::pcx_runs(pixels, width, height),
                               standard_palette());
}

map_file &map_file::unit(int x, int y, unsigned char kind)
{
    // The index is not checked, so x and y must be 0 to 99. A second call for the same square
    // replaces the first, and the returned reference lets calls be chained.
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

bytes map_file::contents() const { return datafiles::map_file(*this); }

bytes standard_tiles() { return set_file({solid(16), solid(17)}); }
bytes standard_objects() { return set_file({solid(18), corner(19, 10, 10)}); }

bytes standard_misc()
{
    std::vector<bitmap> misc;
    for (int n = 0; n < vorn::format::MISC_BITMAPS_NEEDED; n++) {
        // Each bitmap gets a colour of its own, 100 to 152 for the 53 needed, so one pixel on the
        // screen tells which bitmap was drawn.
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
    return guy_file(vorn::format::UNIT_TYPES, vorn::format::GUY_BITMAPS_NEEDED, [](int k, int n) {
        bitmap b = solid(static_cast<unsigned char>(30 + k));
        // The frame number in the first pixel is what tells two frames of a type apart; the 130
        // frames, 0 to 129, fit in a byte.
        b[0] = static_cast<unsigned char>(n);
        return b;
    });
}

bytes standard_background() { return pcx_file(std::vector<unsigned char>(320 * 240, 5)); }

void write_file(const std::string &path, const bytes &contents)
{
    // Straight into whatever is there, a named pipe too, as a test may want.
    std::FILE *f = std::fopen(path.c_str(), "wb");
    // An empty vector may have a null data pointer, so fwrite is skipped for it; opening the file
    // has already emptied it.
    bool ok = f && (contents.empty() || std::fwrite(contents.data(), 1, contents.size(), f) == contents.size());
    // Buffered bytes may reach the disk only at the close, so a failing close counts as a failed
    // write.
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

bytes read_file(const std::string &path)
{
    bytes contents;
    datafiles::read_file(path, contents);
    return contents;
}

namespace {
// The folders made by this process, removed when it ends. A death test's
// child shares the list but must leave its parent's folders alone.
struct temp_dirs {
    // Set when the list is first used. A forked child that inherits the list sees another process
    // id and deletes nothing, while a child that makes the first folder itself becomes the owner
    // and cleans up.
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
    // An empty TMPDIR counts as unset. mkdtemp puts the final name over the six X characters in
    // place, hence the writable copy with its own terminating zero.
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
    using namespace vorn::format;
    write_file(dir + "/" + PALETTE_FILE, palette_file());
    write_file(dir + "/" + TILES_FILE, standard_tiles());
    write_file(dir + "/" + OBJECTS_FILE, standard_objects());
    write_file(dir + "/" + MISC_FILE, standard_misc());
    write_file(dir + "/" + GUYS_FILE, standard_guys());
    write_file(dir + "/" + BACKGROUND_FILE, standard_background());
    write_file(dir + "/" + MAP_FILE, map.contents());
}

run_result run(const std::string &command)
{
    run_result r{-1, {}};
    // The tests' own commands, with the names of the files they made.
    std::FILE *p = popen((command + " 2>&1").c_str(), "r");   // NOLINT(cert-env33-c)
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    // Output is read to its end before pclose waits; a command that prints more than the pipe
    // holds would otherwise never get to finish.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int status = pclose(p);
    // -1 covers both a shell that could not be started and one ended by a signal, and cannot be
    // mistaken for an exit status, which is 0 to 255.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string sim_path() { return VORN_SIM_PATH; }

std::string build_data_dir() { return VORN_DATA_DIR; }

std::string default_data_dir()
{
    std::string dir = build_data_dir();
    for (const char *name : vorn::format::DATA_FILES)
        if (!std::filesystem::exists(dir + "/" + name))
            return "";
    return dir;
}

void copy_data_files(const std::string &from, const std::string &to)
{
    // Overwriting lets the files replace a standard set already written there; without the option
    // copy_file throws on an existing target.
    for (const char *name : vorn::format::DATA_FILES)
        std::filesystem::copy_file(from + "/" + name, to + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
}

}
