// What every part of the game leans on: the fatal exit, the diagnostic log,
// the allocation wrappers and the game's own random generator.
#pragma once

namespace vorn {

// ---- Fatal exit (core/fatal.cpp) ----------------------------------------

// Hands the keyboard, the mouse and the screen back, prints the message and
// a line end, and ends the program with status 255.
[[noreturn]] void error(const char *message);
// The loaders' form of the fatal exit: the message already ends its line.
[[noreturn]] void fatal_raw(const char *message);

// ---- Diagnostic log (core/log.cpp) --------------------------------------

// Appends one line to "debug.log"; returns the length of the text.
int debug(const char *msg, ...) __attribute__((format(printf, 1, 2)));

// ---- Allocation (core/alloc.cpp) ----------------------------------------

void *mymalloc(long size);
void myfree(void *p);

// ---- The random generator (core/random.cpp) -----------------------------

constexpr int RAND_LIMIT = 32768;
int rand();                   // 0..32767
void srand(unsigned int seed);
int random_below(int n);      // 0..n-1, as r * n / 32768

}
