// A loader's data file, opened without waiting.
#include "game/core/core.h"
#include "kit/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

// Turns a name into a stream in fp, or leaves fp null and the reason in failed.
open_file::open_file(const char *name) : fp(nullptr)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat could
    // reject it.
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failed = errno;
        return;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        // errno values are positive, so -1 cannot be mistaken for one in failure().
        failed = -1;
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fp = ::fdopen(fd, "rb");
    if (!fp) {
        failed = errno;
        ::close(fd);
    }
}

std::string open_file::failure() const { return failed == -1 ? "not a regular file" : kit::error_text(failed); }

}
