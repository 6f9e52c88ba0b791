// vorn-mkdata: draws the game's default data set.
//
//   vorn-mkdata [OUTDIR] [--sheets DIR] [--icons DIR]
//
// writes glorm.pal, vorntil.dat, vornobj.dat, misc.dat, vornguys.dat,
// vornmap.map and bkgrnd.pcx into OUTDIR, the further battles as
// OUTDIR/battles/NAME.map, every battle's file OUTDIR/battles/NAME.toml
// with the ladder that orders them all, OUTDIR/battles/ladder.toml, and the
// sounds as OUTDIR/sounds/NAME.wav. A file it did not write (or that was
// changed since it wrote it) is left as it is, with a word; what it wrote
// is listed in OUTDIR/.vorn-mkdata, by SHA-256. With
// --sheets, also enlarged PNG pictures of every set, the map and the
// background into DIR; with --icons, the desktop icon at every size, as
// DIR/NxN/apps/vorn.png. The folders are made, with
// their parents, where they are missing.
#include "tools/mkdata/art.h"

#include "tools/mkdata/battles.h"
#include "tools/mkdata/sounds.h"

#include "tools/datafiles/datafiles.h"

#include "session/base/say.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace {

// Reads the arguments, draws the whole data set in memory and writes it out, stopping at the first
// failure. Each helper that writes reports its own error and returns false, which main turns into
// exit status 1. Icons come first and need no OUTDIR; then the main files, battles, ladder and
// sounds; the sheets come last, from the same sets and map that went into the files.
constexpr const char *USAGE = "usage: vorn-mkdata [OUTDIR] [--sheets DIR] [--icons DIR]\n";

int usage()
{
    session::say("%s", USAGE);
    return 2;
}

int help()
{
    return session::write_out(
        "vorn-mkdata",
        std::string(USAGE) +
            "Draws the game's default data set: writes glorm.pal, vorntil.dat, vornobj.dat, misc.dat,\n"
            "vornguys.dat, vornmap.map and bkgrnd.pcx into OUTDIR, the further battles with their\n"
            "ladder (ladder.toml, the order to play them in) into OUTDIR/battles, and the sounds into\n"
            "OUTDIR/sounds.\n"
            "\n"
            "  --sheets DIR   also write enlarged PNG sheets of every set, the map and the background\n"
            "  --icons DIR    write the desktop icon at every size, as DIR/NxN/apps/vorn.png\n"
            "  -h, --help     show this and exit\n"
            "\n"
            "Missing folders are made. Exit status 0, 1 when a file cannot be written, 2 for bad arguments.\n");
}

bool make_folder(const std::string &dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec))
        return true;
    session::say("vorn-mkdata: cannot make the folder %s: %s\n", dir.c_str(),
                 ec ? ec.message().c_str() : "something else is in its place");
    return false;
}

// The SHA-256 of bytes, in hexadecimal.
std::string sha256_hex(const std::vector<uint8_t> &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr) != 1)
        return "";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; i++) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

// What the generator wrote into a data folder, by SHA-256, so that a file
// someone else wrote (or changed since) is never written over: the list,
// OUTDIR/.vorn-mkdata, one "SHA-256 NAME" line a file.
class written_files {
public:
    explicit written_files(std::string out) : out_(std::move(out))
    {
        std::ifstream in(out_ + "/" + LIST);
        std::string hash, name;
        while (in >> hash >> name)
            hashes_[name] = hash;
    }

    // `name` (from OUTDIR) is the generator's to write: not there, the
    // same already, or as the generator wrote it. Before the list was kept,
    // a text of its own says who wrote it, and a map of its own is taken
    // for its own.
    bool ours(const std::string &name, const std::vector<uint8_t> &bytes)
    {
        std::string path = out_ + "/" + name;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
            return true;
        datafiles::bytes there;
        std::string now = datafiles::read_file(path, there) ? sha256_hex(there) : "";
        if (there == bytes)
            return true;
        auto it = hashes_.find(name);
        if (it != hashes_.end())
            return it->second == now;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".toml") == 0) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            return text.str().find(std::string("# ") + mk::WRITTEN_BY) != std::string::npos;
        }
        return !now.empty() && !std::filesystem::is_symlink(path, ec);
    }

    bool write(const std::string &name, const std::vector<uint8_t> &bytes)
    {
        std::string path = out_ + "/" + name;
        if (!ours(name, bytes)) {
            session::say("vorn-mkdata: %s was not written by vorn-mkdata, or was changed since: it is left as "
                         "it is\n",
                         path.c_str());
            return true;
        }
        datafiles::bytes there;
        if (datafiles::read_file(path, there) && there == bytes) {
            // The same already: only its time, for the build.
            std::error_code ec;
            std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
        } else if (!mk::write_bytes(path, bytes)) {
            session::say("vorn-mkdata: cannot write %s\n", path.c_str());
            return false;
        }
        hashes_[name] = sha256_hex(bytes);
        return true;
    }

    bool save()
    {
        std::string text;
        for (const auto &[name, hash] : hashes_)
            text += hash + " " + name + "\n";
        std::vector<uint8_t> bytes(text.begin(), text.end());
        if (mk::write_bytes(out_ + "/" + LIST, bytes))
            return true;
        session::say("vorn-mkdata: cannot write %s/%s\n", out_.c_str(), LIST);
        return false;
    }

private:
    static constexpr const char *LIST = ".vorn-mkdata";
    std::string out_;
    std::map<std::string, std::string> hashes_;
};

// The icon at the sizes a desktop asks for, each in a folder of its own.
bool write_icons(const std::string &dir)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        std::string folder = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec || !mk::write_rgba(folder + "/vorn.png", mk::make_icon(size), size, size)) {
            session::say("vorn-mkdata: cannot write the icons into %s\n", dir.c_str());
            return false;
        }
    }
    return true;
}

// The map as a picture: each square its tile's or object's middle pixel.
std::vector<uint8_t> map_picture(const std::vector<uint8_t> &map, const mk::Set &tiles, const mk::Set &objects)
{
    using namespace vorn::format;
    // Every square becomes two by two pixels, hence four times the bytes of a layer.
    std::vector<uint8_t> pixels(MAP_LAYER_BYTES * 4);
    for (int s = 0; s < MAP_LAYER_BYTES; s++) {
        int x = s % MAP_SIDE, y = s / MAP_SIDE;
        uint8_t object = map[OBJECT_LAYER * MAP_LAYER_BYTES + s], unit = map[UNIT_LAYER * MAP_LAYER_BYTES + s];
        for (int k = 0; k < 4; k++) {
            // The four samples are at (6, 6), (14, 6), (6, 14) and (14, 14) in the tile.
            int px = k % 2 * 8 + 6, py = k / 2 * 8 + 6;
            int c = tiles[map[s]].get(px, py);
            // Object numbers on the map start at 1, with 0 for none. Where the object's own pixel
            // is 0 the tile shows through.
            if (object)
                if (int o = objects[object - 1].get(px, py))
                    c = o;
            // A unit covers its whole square: white for odd numbers, yellow for even ones.
            if (unit)
                c = unit % 2 ? mk::C_WHITE : mk::C_YELLOW;
            // The row width of 200 is two pixels for each of 100 squares. Square 101 is x = 1, y =
            // 1, and its last sample lands at 3 * 200 + 3 = 603.
            pixels[static_cast<size_t>(y * 2 + k / 2) * 200 + x * 2 + k % 2] = static_cast<uint8_t>(c);
        }
    }
    return pixels;
}

}

int main(int argc, char **argv)
{
    std::string out, sheets, icons;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h")
            return help();
        if (a == "--sheets" && i + 1 < argc)
            sheets = argv[++i];
        else if (a == "--icons" && i + 1 < argc)
            icons = argv[++i];
        else if (!a.empty() && a[0] != '-' && out.empty())
            out = a;
        else
            return usage();
    }
    if (out.empty() && icons.empty())
        return usage();
    if (!icons.empty() && !write_icons(icons))
        return 1;
    if (out.empty())
        return 0;
    if (!make_folder(out) || (!sheets.empty() && !make_folder(sheets)))
        return 1;

    mk::Set tiles = mk::make_tiles();
    mk::Set objects = mk::make_objects();
    mk::Set misc = mk::make_misc();
    std::vector<mk::Set> units = mk::make_units();
    std::vector<uint8_t> map = mk::make_map();
    std::vector<uint8_t> background = mk::make_background();

    using namespace vorn::format;
    written_files written(out);
    auto text = [](const std::string &t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    bool ok = written.write(PALETTE_FILE, mk::palette_file()) && written.write(TILES_FILE, mk::set_file(tiles)) &&
              written.write(OBJECTS_FILE, mk::set_file(objects)) && written.write(MISC_FILE, mk::set_file(misc)) &&
              written.write(GUYS_FILE, mk::units_file(units)) && written.write(MAP_FILE, map) &&
              written.write(BACKGROUND_FILE, mk::pcx_file(background, mk::palette_rgb8()));
    if (!ok)
        return 1;
    std::string battles = out + "/battles";
    if (mkdir(battles.c_str(), 0777) != 0 && errno != EEXIST) {
        session::say("vorn-mkdata: cannot make %s\n", battles.c_str());
        return 1;
    }
    for (const mk::battle &b : mk::make_battles())
        if (!written.write("battles/" + b.name + ".map", b.map))
            return 1;
    for (const mk::battle_file &b : mk::battle_files())
        if (!written.write("battles/" + b.name + ".toml", text(b.text)))
            return 1;
    if (!written.write("battles/ladder.toml", text(mk::ladder_toml())) || !written.save())
        return 1;
    if (!mk::write_sounds(out + "/sounds"))
        return 1;

    if (!sheets.empty()) {
        const int scale = 4;
        ok = mk::write_sheet(sheets + "/tiles.png", tiles, 8, scale) &&
             mk::write_sheet(sheets + "/objects.png", objects, 8, scale) &&
             mk::write_sheet(sheets + "/misc.png", misc, 8, scale) &&
             mk::write_picture(sheets + "/map.png", map_picture(map, tiles, objects), 200, 200, 3) &&
             mk::write_picture(sheets + "/background.png", background, 320, 240, 3);
        for (size_t k = 0; ok && k < units.size(); k++)
            ok = mk::write_sheet(sheets + "/units" + std::to_string(k) + ".png", units[k], 10, scale);
        if (!ok) {
            session::say("vorn-mkdata: cannot write the sheets into %s\n", sheets.c_str());
            return 1;
        }
    }
    return 0;
}
