/*
 * Replaces a file in one step by writing a new one beside it and renaming that over the path.
 * write_whole_file first asks in_the_way whether the path can take a file, then opens a fresh name
 * from new_name, has fill write and close it, and renames it last. Errors travel as errno values
 * until failed turns them into text; refused marks the paths turned down before anything was
 * created.
 */
#include "session/files/whole_file.h"

#include "session/files/paths.h"

#include "kit/errors.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {

const char *kind_of(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

file_written failed(int e) { return {false, false, kit::error_text(e)}; }

file_written refused(const std::string &why) { return {false, true, why}; }

// Why `path` cannot be replaced by a file, or "" when it can: nothing
// there, a file, or a link (which is replaced, not followed).
std::string in_the_way(const std::string &path)
{
    std::string base = base_name(path);
    if (base.empty() || base == "." || base == "..")
        return "names a folder, not a file";
    struct stat st;
    // A failing lstat counts as nothing in the way; if the folder is missing or closed, opening
    // the new file reports it.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return not_regular(st.st_mode);
    return "";
}

// A name beside `path` for this process and this call, with a part no one
// can guess, kept within the length a name may have.
std::string new_name(const std::string &path)
{
    // Tells apart the calls of one process, also from several threads; the process id tells apart
    // the processes.
    static std::atomic<unsigned long> calls{0};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string guess;
    for (int i = 0; i < 6; i++)
        guess += letters[random() % (sizeof letters - 1)];
    std::string folder = folder_of(path), base = base_name(path);
    return (folder.empty()  ? ""
            : folder == "/" ? "/"
                            : folder + "/") +
           base.substr(0, 200) + "." + std::to_string(::getpid()) + "-" + std::to_string(calls++) + "-" + guess +
           ".part";
}

bool write_all(int fd, const unsigned char *p, std::size_t size, int &e)
{
    // write may take fewer bytes than asked, so the rest is offered again until none is left.
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk instead of a
            // stale error.
            e = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Fills the new file and closes it: 0, or the errno of the step that failed.
int fill(int fd, const void *data, std::size_t size, bool to_disk)
{
    int e = 0;
    bool ok = write_all(fd, static_cast<const unsigned char *>(data), size, e);
    if (ok && to_disk && ::fsync(fd) != 0) {
        e = errno;
        ok = false;
    }
    // Closed even after a failure, so the descriptor does not leak, but the first error is the one
    // kept.
    if (::close(fd) != 0 && ok) {
        e = errno;
        ok = false;
    }
    return ok ? 0 : e;
}

}

std::string not_regular(unsigned mode) { return std::string(kind_of(mode)) + ", not a regular file"; }

file_written write_whole_file(const std::string &path, const void *data, std::size_t size, const whole_file &how)
{
    std::string why = in_the_way(path);
    if (!why.empty())
        return refused(why);
    std::string part;
    int fd = -1;
    // Only a name already taken is worth another try; any other error would come again.
    for (int tries = 0; fd < 0 && tries < 100; tries++) {
        part = new_name(path);
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, how.permissions);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return {false, false, "no free name for the new file beside it"};
    int e = fill(fd, data, size, how.to_disk);
    // The same folder means the same file system, which rename needs. Readers find either the old
    // file or the full new one.
    if (e == 0 && std::rename(part.c_str(), path.c_str()) != 0)
        e = errno;
    // The error is already held in `e`, as unlink may change errno.
    if (e != 0) {
        ::unlink(part.c_str());
        return failed(e);
    }
    return {true, false, ""};
}

}
