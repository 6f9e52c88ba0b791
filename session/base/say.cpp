#include "session/base/say.h"

#include "kit/errors.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace session {

// NOLINTNEXTLINE(cert-dcl50-cpp): printf's own form, its format checked by the compiler (say.h)
void say(const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    (void)std::vfprintf(stderr, format, args);   // nowhere else to tell a lost message
    va_end(args);
}

int write_out(const char *name, const std::string &text)
{
    errno = 0;
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    say("%s: standard output: %s\n", name, kit::error_text(errno ? errno : EIO).c_str());
    return 1;
}

}
