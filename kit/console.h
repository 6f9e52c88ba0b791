// The console's character stream: typed characters, read without echo.
#pragma once

#include <string>

int kbhit();   // nonzero while a character waits
int getch();   // takes the next character (0 when none waits)

namespace kit {
// Puts one character at the end of the stream.
void console_put(unsigned char c);
// Makes the next read an Esc, ahead of anything else typed: the host's way to
// end the game after the pass that reads it (window closed, run over).
void console_request_quit();
// Empties the stream and forgets a requested quit.
void console_reset();
// While on, every character that getch hands out is kept, in order, for a
// host to take (a recorder: what the game read in a pass).
void console_keep_reads(bool on);
std::string console_take_reads();
}
