// A program's words: its messages on standard error, and what it writes on
// standard output as its own (its help, its table), whose failure is the
// program's failure.
#pragma once

#include <string>

namespace session {

// A message on standard error, formatted as printf formats it. One that
// cannot be written is lost: there is nowhere else to tell it.
void say(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Writes `text` on standard output and flushes it. The status for a
// program (`name`: "vorn-sim") to end with: 0, or 1 when the text could not
// be written, which is then said ("vorn-sim: standard output: No space
// left on device").
int write_out(const char *name, const std::string &text);

}
