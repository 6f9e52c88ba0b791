#include "tools/datafiles/safe_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace datafiles {

namespace {

// What a file is when it is not a regular one.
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

std::string not_regular(mode_t mode) { return std::string(kind_of(mode)) + ", not a regular file"; }

std::string failed(const char *what, int e) { return std::string(what) + ": " + std::strerror(e); }

// The folder a path lies in, and its last part.
void split(const std::string &path, std::string &dir, std::string &base)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        dir = ".";
        base = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
}

// Eight letters and digits no one can guess.
std::string random_part()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string s;
    for (int i = 0; i < 8; i++)
        s += letters[random() % (sizeof letters - 1)];
    return s;
}

bool write_all(int fd, const unsigned char *p, std::size_t size, int &e)
{
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            e = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}

bool write_file_safely(const std::string &path, const void *data, std::size_t size, std::string &error)
{
    std::string dir, base;
    split(path, dir, base);
    if (base.empty() || base == "." || base == "..") {
        error = "names a folder, not a file";
        return false;
    }
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        error = not_regular(st.st_mode);
        return false;
    }

    // The new file's name: the output's, a random part and ".part", kept
    // within the length a name may have.
    std::string stem = base.size() > 200 ? base.substr(0, 200) : base;
    std::string part;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; tries++) {
        part = (dir == "/" ? "/" : dir + "/") + stem + "." + random_part() + ".part";
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            error = failed("cannot be written", errno);
            return false;
        }
    }
    if (fd < 0) {
        error = "cannot be written: no free name for the new file beside it";
        return false;
    }
    int e = 0;
    bool ok = write_all(fd, static_cast<const unsigned char *>(data), size, e);
    if (ok && ::fsync(fd) != 0) {
        e = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        e = errno;
        ok = false;
    }
    if (ok && std::rename(part.c_str(), path.c_str()) != 0) {
        e = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(part.c_str());
        error = failed("cannot be written", e);
    }
    return ok;
}

bool write_file_safely(const std::string &path, const std::vector<unsigned char> &contents, std::string &error)
{
    return write_file_safely(path, contents.data(), contents.size(), error);
}

std::FILE *open_regular(const std::string &path, std::string &error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = failed("cannot be read", errno);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error = failed("cannot be read", errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = not_regular(st.st_mode);
        ::close(fd);
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    std::FILE *f = flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ? nullptr : fdopen(fd, "rb");
    if (!f) {
        error = failed("cannot be read", errno);
        ::close(fd);
    }
    return f;
}

bool read_regular(const std::string &path, std::size_t limit, std::vector<unsigned char> &contents, bool &whole,
                  std::string &error)
{
    std::FILE *f = open_regular(path, error);
    if (!f)
        return false;
    contents.clear();
    whole = true;
    unsigned char piece[65536];
    for (;;) {
        // One byte past the limit tells whether there is more.
        std::size_t room = limit - contents.size() + 1;
        std::size_t n = std::fread(piece, 1, room < sizeof piece ? room : sizeof piece, f);
        if (n == 0)
            break;
        contents.insert(contents.end(), piece, piece + n);
        if (contents.size() > limit) {
            contents.resize(limit);
            whole = false;
            break;
        }
    }
    bool ok = !std::ferror(f);
    int e = errno;
    std::fclose(f);
    if (!ok)
        error = failed("cannot be read", e);
    return ok;
}

}
