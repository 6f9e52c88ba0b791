// What every part of the game leans on: the fatal exit, the diagnostic log,
// the allocation wrappers and the game's own random generator.
#pragma once

#include <cstdio>
#include <string>

namespace vorn {

// ---- Fatal exit (core/fatal.cpp) ----------------------------------------

constexpr int FATAL_STATUS = 255;

// Hands the keyboard, the mouse and the screen back, prints the message and
// a line end, and ends the program with status 255.
[[noreturn]] void error(const char *message);
// The loaders' form of the fatal exit: the message already ends its line.
[[noreturn]] void fatal_raw(const char *message);

// What a loader says on stderr just before its fatal exit, so that a player
// can tell which file is broken and how: one line "vorn: FILE: DETAIL".
// The fatal exit's own message on stdout stays as it always was.
void load_problem(const char *file, const char *detail, ...) __attribute__((format(printf, 2, 3)));
// The same for a read that came up short: the detail when the file simply
// ended, the system's reason when reading it failed (a folder, say).
void load_problem_reading(const char *file, std::FILE *fp, const char *detail, ...)
    __attribute__((format(printf, 3, 4)));

#ifdef VORN_FATAL_HOOK
// The fuzz builds: with a hook set, the fatal exit hands the keyboard, the
// mouse and the screen back as always, then gives the hook the text it
// would print and the status it would end with. The hook does not return:
// it unwinds (throws) back to whoever started the load, which frees what
// the rejected load had taken. load_problem's line is then kept, not
// printed, and can be read back.
using fatal_hook_type = void (*)(const char *printed, int status);
void set_fatal_hook(fatal_hook_type hook);
const char *last_load_problem();
void forget_load_problem();
#endif

// ---- Data files ---------------------------------------------------------

// A loader's file, closed whichever way the loader is left: at its end, or
// by the fatal exit's unwinding in the fuzz builds. Opened without waiting:
// a named pipe or a device is refused at once instead of blocking the game
// or being read without end; a folder opens, and reading it fails.
struct open_file {
    std::FILE *fp;
    explicit open_file(const char *name);
    // Why the file could not be opened, when fp is null.
    std::string failure() const;
    // A file only read: closing it loses nothing, whatever it says.
    ~open_file()
    {
        if (fp)
            (void)std::fclose(fp);
    }
    open_file(const open_file &) = delete;
    open_file &operator=(const open_file &) = delete;
    // Closes the file now, as the loaders do once they have read it.
    void close()
    {
        if (fp)
            (void)std::fclose(fp);
        fp = nullptr;
    }

private:
    int failed = 0;   // errno, or -1: not a regular file
};

// ---- Diagnostic log (core/log.cpp) --------------------------------------

// The log's file: "debug.log" in the working folder unless a host names
// another.
extern const char *logfilename;
// Appends one line to the log; returns the length of the text.
int debug(const char *msg, ...) __attribute__((format(printf, 1, 2)));

// ---- Allocation (core/alloc.cpp) ----------------------------------------

void *mymalloc(long size);
void myfree(void *p);

// ---- The random generator (core/random.cpp) -----------------------------

constexpr int RAND_LIMIT = 32768;
int rand();   // 0..32767
void srand(unsigned int seed);
int random_below(int n);   // 0..n-1, as r * n / 32768

}
