#include "session/replay/replay_map.h"

#include "session/base/lines.h"
#include "session/files/paths.h"
#include "session/replay/datahash.h"

#include "game/vorn.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {

// A folder's real place, links resolved; "" when it cannot be found.
std::string real_folder(const std::string &folder)
{
    char *real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real)
        return "";
    std::string r = real;
    std::free(real);
    return r;
}

// Whether `path` is a regular file of a map's size, looked at before it is
// hashed: no other data file of the game, and nothing of gigabytes, is
// taken for the map.
bool map_sized(const std::string &path, std::string &why)
{
    int fd = open_regular(path, "map", why);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && st.st_size == vorn::format::MAP_FILE_BYTES;
    if (!ok)
        why = printable(path, 255) + " is not a map: a map has " + std::to_string(vorn::format::MAP_FILE_BYTES) +
              " bytes, and it has " + std::to_string(static_cast<long long>(st.st_size));
    ::close(fd);
    return ok;
}

}

bool plain_map_name(const std::string &name)
{
    if (name.empty() || name.size() > 255 || name[0] == '/' || name.front() == ' ' || name.back() == ' ')
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

std::string map_name_now()
{
    std::string path = vorn::mapfilename;
    std::string folder = folder_of(path), base = base_name(path);
    // The folder with its links resolved, the file's own name as it is: a
    // map that is a link into the data folder keeps the name it was given.
    std::string here = real_folder(""), there = real_folder(folder);
    std::string name = base;
    if (!here.empty() && there == here) {
        if (base == vorn::format::MAP_FILE)
            return "";
    } else if (!here.empty()) {
        // Below the data folder (which may be the root, in the page).
        std::string below = here == "/" ? here : here + "/";
        if (there.size() > below.size() && there.compare(0, below.size(), below) == 0)
            name = there.substr(below.size()) + "/" + base;
    }
    if (!plain_map_name(name))
        name = base;
    return plain_map_name(name) ? name : "";
}

bool map_for_replay(const replay_header &h, const std::string &file, const std::string &given, std::string &map,
                    std::string &problem, bool map_option)
{
    map = given;
    if (h.map_name.empty())
        return true;
    const std::string played = file + " was played on " + printable(h.map_name, 255);
    if (!given.empty()) {
        std::string why;
        if (!map_sized(given, why)) {
            problem = played + ", and " + why;
            return false;
        }
        if (sha256_file(given) != h.map_hash) {
            problem = played + ", and " + given + " is another map";
            return false;
        }
        return true;
    }
    // Only ever a name inside the data folder; the reader has seen to that.
    if (!plain_map_name(h.map_name)) {
        problem = played + ", which is not a name in the data folder";
        return false;
    }
    struct stat st;
    if (::stat(h.map_name.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        problem = played + (map_option ? ", which the data folder does not hold: give it with --map FILE"
                                       : ", which is not among the battles here");
        return false;
    }
    std::string why;
    if (!map_sized(h.map_name, why)) {
        problem = played + ": " + why;
        return false;
    }
    if (sha256_file(h.map_name) != h.map_hash) {
        problem = file + " was played on another " + printable(h.map_name, 255) +
                  (map_option ? " than the data folder's: give the one it was played on with --map FILE"
                              : " than the one here");
        return false;
    }
    map = h.map_name;
    return true;
}

}
