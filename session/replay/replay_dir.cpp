/*
 * Names, creates and thins out the replay files of one folder. A new file takes its name from the
 * battle's start time, is claimed by an exclusive create, and only then are older replays pruned,
 * with the new path passed along as the one to spare. Pruning recognises files by the same name
 * shape that creation writes, so a change to the name format has to be made on both sides.
 */
#include "session/replay/replay_dir.h"

#include "session/base/numbers.h"
#include "session/files/folders.h"
#include "session/files/paths.h"

#include "kit/errors.h"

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

constexpr const char *TIME_SHAPE = "dddd-dd-dd_dd-dd-dd";

// The start time and the number after it of a replay's file name, for
// "YYYY-MM-DD_HH-MM-SS[-N].vreplay"; false for any other name.
bool replay_key(const std::string &name, std::string &time, int &n)
{
    if (!replay_name_shape(name))
        return false;
    const size_t shape = std::strlen(TIME_SHAPE);
    time = name.substr(0, shape);
    // What is left between time and suffix: "2026-12-18_20-15-03-2.vreplay" leaves "-2". The shape
    // check has made sure of the length, so the subtraction cannot wrap.
    std::string rest = name.substr(shape, name.size() - shape - std::strlen(REPLAY_SUFFIX));
    if (rest.empty()) {
        // An unnumbered name counts as 1, which sorts it before the "-2" of the same second.
        n = 1;
        return true;
    }
    // A dash and one to three digits: "-2" passes, "-2x" and "-1000" do not.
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

bool replay_name_shape(const std::string &name)
{
    const std::string shape = TIME_SHAPE, suffix = REPLAY_SUFFIX;
    // The length comes first: it keeps the loop below inside the name, and time and suffix from
    // overlapping.
    if (name.size() < shape.size() + suffix.size() || !has_suffix(name, suffix))
        return false;
    // Only digits and separators are compared, so a month of 99 passes; what stands between time
    // and suffix is left to replay_key.
    for (size_t i = 0; i < shape.size(); i++)
        if (shape[i] == 'd' ? !(name[i] >= '0' && name[i] <= '9') : name[i] != shape[i])
            return false;
    return true;
}

bool replay_folder(std::string &folder, std::string &why)
{
    if (!user_folder(user_place::data, folder, why))
        return false;
    folder += "/replays";
    return true;
}

std::string replay_name(std::time_t start)
{
    std::tm local{};
    localtime_r(&start, &local);
    char name[64];
    (void)std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);   // 19 letters, always
    return std::string(name) + REPLAY_SUFFIX;
}

std::FILE *new_replay(const std::string &folder, std::time_t start, std::string &path, std::string &why)
{
    // The folders the game names itself (vorn/replays) must be the
    // player's own.
    std::string above = folder_of(folder);
    if (!private_folder(folder, above.empty() ? folder : above, why))
        return nullptr;
    // The suffix comes off so that the number can go in before it.
    std::string base = without_suffix(replay_name(start), REPLAY_SUFFIX);
    // Two battles started within a second get -2, -3, ...
    for (int n = 1; n < 100; n++) {
        path = folder + "/" + base + (n > 1 ? "-" + std::to_string(n) : "") + REPLAY_SUFFIX;
        // O_EXCL makes the test for an existing file and its creation one step: of two programs
        // starting in the same second, one gets the name and the other EEXIST, and so the next
        // number.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        // Only a taken name is worth another number; other errors end the search.
        if (fd < 0) {
            why = path + ": " + kit::error_text(errno);
            return nullptr;
        }
        std::FILE *f = ::fdopen(fd, "w");
        if (!f) {
            // The error text is made before close, which may change errno.
            why = path + ": " + kit::error_text(errno);
            ::close(fd);
            return nullptr;
        }
        // Pruned once the new file exists, so that it counts among those kept.
        prune_replays(folder, REPLAYS_KEPT, path);
        return f;
    }
    why = folder + ": too many replays started in the same second";
    return nullptr;
}

void prune_replays(const std::string &folder, int keep, const std::string &spare)
{
    DIR *d = ::opendir(folder.c_str());
    if (!d)
        return;
    struct entry {
        std::string time;
        int n;
        std::string name;
        struct timespec changed;
    };
    std::vector<entry> found;
    // NOLINTNEXTLINE(concurrency-mt-unsafe): this folder's stream is read by this thread alone
    while (const dirent *e = ::readdir(d)) {
        entry r{"", 0, e->d_name, {}};
        std::string path = folder + "/" + r.name;
        struct stat st;
        // Only the game's own replays: named as it names them, regular
        // files (not links), the player's.
        if (replay_key(r.name, r.time, r.n) && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::getuid()) {
            r.changed = st.st_mtim;
            found.push_back(r);
        }
    }
    ::closedir(d);
    // Beyond this point there are more files than `keep`, which the subtraction below relies on.
    if (static_cast<int>(found.size()) <= keep)
        return;
    // Oldest first by when they were written, whatever their names say (a
    // clock set back, files from another machine).
    std::sort(found.begin(), found.end(), [](const entry &a, const entry &b) {
        if (a.changed.tv_sec != b.changed.tv_sec)
            return a.changed.tv_sec < b.changed.tv_sec;
        if (a.changed.tv_nsec != b.changed.tv_nsec)
            return a.changed.tv_nsec < b.changed.tv_nsec;
        // Equal write times fall back on the name's time, then on the number as a number, so that
        // -10 comes after -9.
        return a.time != b.time ? a.time < b.time : a.n < b.n;
    });
    size_t going = found.size() - static_cast<size_t>(keep);
    // Skipping the spare does not use up a removal: with 102 found, 100 to keep and the spare
    // oldest, the second and third go.
    for (size_t i = 0; i < found.size() && going > 0; i++) {
        std::string path = folder + "/" + found[i].name;
        // Compared as text, so the caller must spell the path as folder, "/" and name, as
        // new_replay does.
        if (path == spare)
            continue;
        ::unlink(path.c_str());
        going--;
    }
}

}
