/*
 * Opens the file a new replay is recorded into and limits how many replays stay on disk.
 * new_replay makes the folders, claims a free name built from the start time, then has
 * prune_replays delete the oldest. Age is read from the names, not from file times, so
 * replay_name, the suffix and replay_key must keep to one format. Failures to find a folder or
 * open a file come back as false or null with the reason in why.
 */
#include "replay_dir.h"

#include "numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace session {

namespace {

constexpr const char *SUFFIX = ".vreplay";

// Makes every missing folder of the path, each only for the user.
bool make_folders(const std::string &folder, std::string &why)
{
    // Starting at 1 keeps a leading slash from giving an empty part: "/a/b" makes "/a" at i = 2
    // and "/a/b" at i = 4.
    for (size_t i = 1; i <= folder.size(); i++) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        std::string part = folder.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
    }
    // mkdir also reports EEXIST for a plain file, so the finished path is checked here; stat
    // follows links, so a link to a folder passes.
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = folder + ": not a folder";
        return false;
    }
    return true;
}

// The start time and the number after it of a replay's file name, for
// "YYYY-MM-DD_HH-MM-SS[-N].vreplay"; false for any other name.
bool replay_key(const std::string &name, std::string &time, int &n)
{
    const std::string shape = "dddd-dd-dd_dd-dd-dd";
    // The length test comes first: it keeps the suffix position from wrapping below zero and
    // name[i] in range below.
    if (name.size() < shape.size() + std::strlen(SUFFIX) ||
        name.compare(name.size() - std::strlen(SUFFIX), std::string::npos, SUFFIX) != 0)
        return false;
    for (size_t i = 0; i < shape.size(); i++)
        if (shape[i] == 'd' ? !(name[i] >= '0' && name[i] <= '9') : name[i] != shape[i])
            return false;
    time = name.substr(0, shape.size());
    std::string rest = name.substr(shape.size(), name.size() - shape.size() - std::strlen(SUFFIX));
    if (rest.empty()) {
        // A name without a number is the first of its second, so it sorts before "-2".
        n = 1;
        return true;
    }
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-' ||
        rest.find_first_not_of("0123456789", 1) != std::string::npos)
        return false;
    long long v;
    if (!parse_number(rest.substr(1), 0, 999, v, sign::none))
        return false;
    n = static_cast<int>(v);
    return true;
}

}

bool replay_folder(std::string &folder, std::string &why)
{
    const char *data = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME.
    if (data && data[0] == '/') {
        folder = std::string(data) + "/vorn/replays";
        return true;
    }
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') {
        folder = std::string(home) + "/.local/share/vorn/replays";
        return true;
    }
    why = "neither XDG_DATA_HOME nor HOME names a folder";
    return false;
}

std::string replay_name(std::time_t start)
{
    std::tm local{};
    localtime_r(&start, &local);
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string(name) + SUFFIX;
}

std::FILE *new_replay(const std::string &folder, std::time_t start, std::string &path, std::string &why)
{
    if (!make_folders(folder, why))
        return nullptr;
    std::string base = replay_name(start);
    base.resize(base.size() - std::strlen(SUFFIX));
    // Two battles started within a second get -2, -3, ...
    for (int n = 1; n < 100; n++) {
        path = folder + "/" + base + (n > 1 ? "-" + std::to_string(n) : "") + SUFFIX;
        // O_EXCL makes the test for a free name and the creation one step, so an existing replay
        // is never overwritten, even when two processes start together.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            why = path + ": " + std::strerror(errno);
            return nullptr;
        }
        std::FILE *f = ::fdopen(fd, "w");
        if (!f) {
            // The reason is taken before close, which may change errno.
            why = path + ": " + std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        // Pruning after the creation counts the new file among those kept.
        prune_replays(folder, REPLAYS_KEPT);
        return f;
    }
    why = folder + ": too many replays started in the same second";
    return nullptr;
}

void prune_replays(const std::string &folder, int keep)
{
    DIR *d = ::opendir(folder.c_str());
    if (!d)
        return;
    struct entry {
        std::string time;
        int n;
        std::string name;
    };
    std::vector<entry> found;
    while (const dirent *e = ::readdir(d)) {
        entry r{"", 0, e->d_name};
        struct stat st;
        if (replay_key(r.name, r.time, r.n) && ::lstat((folder + "/" + r.name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            found.push_back(r);
    }
    ::closedir(d);
    if (static_cast<int>(found.size()) <= keep)
        return;
    // The fixed-width time sorts by date as text; the number is compared as an int, so 10 comes
    // after 2.
    std::sort(found.begin(), found.end(),
              [](const entry &a, const entry &b) { return a.time != b.time ? a.time < b.time : a.n < b.n; });
    // With 12 found and keep 10, i takes 0 and 1: the two oldest go.
    for (size_t i = 0; i + keep < found.size(); i++)
        ::unlink((folder + "/" + found[i].name).c_str());
}

}
