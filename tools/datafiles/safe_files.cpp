/*
 * Reads and writes whole files for the tools, turning each failure into a reason text and a false
 * or null result. Writing hands over to session::write_whole_file. Reading goes through
 * open_regular, which checks the opened descriptor rather than the path, and read_regular then
 * takes the bytes from the stream it returns. A caller looks at error only after a failure, since
 * success does not clear it.
 */
#include "tools/datafiles/safe_files.h"

#include "session/files/whole_file.h"

#include "kit/errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datafiles {

namespace {

std::string failed(const char *what, int e) { return std::string(what) + ": " + kit::error_text(e); }

}

bool write_file_safely(const std::string &path, const void *data, std::size_t size, std::string &error)
{
    session::file_written written = session::write_whole_file(path, data, size, session::whole_file{0666, true});
    if (!written)
        error = written.refused ? written.why : "cannot be written: " + written.why;
    return written.ok;
}

bool write_file_safely(const std::string &path, const std::vector<unsigned char> &contents, std::string &error)
{
    return write_file_safely(path, contents.data(), contents.size(), error);
}

std::FILE *open_regular(const std::string &path, std::string &error)
{
    // O_NONBLOCK keeps the open of a named pipe without a writer from waiting; it is cleared again
    // once the file is known to be regular.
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
        error = session::not_regular(st.st_mode);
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
        // With a limit of 10 and 10 bytes held, room is 1: a byte that comes makes 11, which is
        // cut back to 10 and clears whole.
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
    // Saved before fclose, which may change errno.
    int e = errno;
    (void)std::fclose(f);   // only read: closing it loses nothing
    if (!ok)
        error = failed("cannot be read", e);
    return ok;
}

}
