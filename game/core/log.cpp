// The diagnostic log: one line appended to the log file ("debug.log") per
// call, the file opened and closed around it, so each line is on disk when
// the call returns.
#include "game/core/core.h"

#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vorn {

const char *logfilename = "debug.log";

namespace {
constexpr int LOG_LINE_BYTES = 1024;
}

// NOLINTNEXTLINE(cert-dcl50-cpp): printf's own form, its format checked by the compiler (core.h)
int debug(const char *msg, ...)
{
    char *line = static_cast<char *>(mymalloc(LOG_LINE_BYTES));
    if (!line)
        error("Malloc error in debug.");
    // Room for the newline and the terminator; longer text is cut.
    std::va_list args;
    va_start(args, msg);
    int produced = std::vsnprintf(line, LOG_LINE_BYTES - 1, msg, args);
    va_end(args);
    if (produced < 0)
        produced = 0;
    if (produced > LOG_LINE_BYTES - 2)
        produced = LOG_LINE_BYTES - 2;
    line[produced] = '\n';
    line[produced + 1] = '\0';
    // Appended to, never through a link planted in its place.
    int fd = ::open(logfilename, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    std::FILE *log = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (fd >= 0 && !log)
        ::close(fd);
    if (!log) {
        myfree(line);
        error("File error in debug.");
    }
    // A line the log cannot take is lost to the log alone: the game goes on.
    (void)std::fputs(line, log);
    (void)std::fclose(log);
    myfree(line);
    return produced;
}

}
