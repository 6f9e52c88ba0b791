// The diagnostic log: one line appended to "debug.log" per call, the file
// opened and closed around it, so each line is on disk when the call returns.
#include "core/core.h"

#include <cstdarg>
#include <cstdio>

namespace vorn {

namespace {
constexpr int LOG_LINE_BYTES = 1024;
}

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
    std::FILE *log = std::fopen("debug.log", "a");
    if (!log) {
        myfree(line);
        error("File error in debug.");
    }
    std::fputs(line, log);
    std::fclose(log);
    myfree(line);
    return produced;
}

}
