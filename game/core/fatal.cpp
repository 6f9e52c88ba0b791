// The fatal exit: there is no recovery anywhere in the game, so every
// failure it detects ends the run here.
#include "game/core/core.h"
#include "game/shell/shell.h"
#include "kit/errors.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vorn {

namespace {

#ifdef VORN_FATAL_HOOK
fatal_hook_type fatal_hook = nullptr;
char problem_line[512];
#endif

// Everything is handed back to the system, then the text goes out as it is
// and the run ends. In the fuzz builds a hook may take the text and the
// status instead and unwind back to whoever started the load.
[[noreturn]] void leave(const char *printed)
{
    restore_system();
#ifdef VORN_FATAL_HOOK
    if (fatal_hook)
        fatal_hook(printed, FATAL_STATUS);
#endif
    // The run ends whether or not the text could go out.
    (void)std::fputs(printed, stdout);
    (void)std::fflush(stdout);
    std::exit(FATAL_STATUS);
}

}

void error(const char *message)
{
#ifdef VORN_FATAL_HOOK
    if (fatal_hook)
        leave((std::string(message) + "\n").c_str());
#endif
    restore_system();
    std::printf("%s\n", message);
    (void)std::fflush(stdout);   // the run ends whether or not it could go out
    std::exit(FATAL_STATUS);
}

void fatal_raw(const char *message) { leave(message); }

namespace {

void say_problem(const char *file, const char *line)
{
#ifdef VORN_FATAL_HOOK
    // Fuzzing runs through millions of broken files: the line is kept for
    // the target to look at, not printed.
    if (fatal_hook) {
        (void)std::snprintf(problem_line, sizeof problem_line, "vorn: %s: %s", file, line);
        return;
    }
#endif
    (void)std::fprintf(stderr, "vorn: %s: %s\n", file, line);   // nowhere else to tell it
}

void say_problem(const char *file, const char *detail, std::va_list args)
{
    char line[400];
    (void)std::vsnprintf(line, sizeof line, detail, args);   // a longer line is cut to the buffer
    say_problem(file, line);
}

}

// NOLINTNEXTLINE(cert-dcl50-cpp): printf's own form, its format checked by the compiler (core.h)
void load_problem(const char *file, const char *detail, ...)
{
    std::va_list args;
    va_start(args, detail);
    say_problem(file, detail, args);
    va_end(args);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): printf's own form, its format checked by the compiler (core.h)
void load_problem_reading(const char *file, std::FILE *fp, const char *detail, ...)
{
    // A file that cannot be read says so, whatever the data would have shown.
    if (std::ferror(fp)) {
        say_problem(file, (std::string("cannot read it: ") + kit::error_text(errno)).c_str());
        return;
    }
    std::va_list args;
    va_start(args, detail);
    say_problem(file, detail, args);
    va_end(args);
}

#ifdef VORN_FATAL_HOOK
void set_fatal_hook(fatal_hook_type hook) { fatal_hook = hook; }

const char *last_load_problem() { return problem_line; }

void forget_load_problem() { problem_line[0] = '\0'; }
#endif

}
