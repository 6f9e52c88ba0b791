// The fatal exit, the diagnostic log and the allocation wrappers.
#include "vorn.h"

#include <cstdarg>
#include <cstdlib>

namespace vorn {

namespace {
constexpr int LOG_LINE_BYTES = 1024;

// Undo what the game set up, so the terminal is usable again.
void shut_down()
{
    apReleaseKeys();
    x_mouse_remove();
    x_text_mode();
}
}

void error(const char *message)
{
    shut_down();
    std::printf("%s\n", message);
    std::fflush(stdout);
    std::exit(255);
}

void fatal_raw(const char *message)
{
    shut_down();
    std::fputs(message, stdout);
    std::fflush(stdout);
    std::exit(255);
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

void *mymalloc(long size)
{
    if (size < 0)
        return nullptr;
    return std::malloc(static_cast<size_t>(size));
}

void myfree(void *p)
{
    std::free(p);
}

}
