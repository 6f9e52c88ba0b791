// Reading the text files that the runner and the viewer are given: whole
// lines, each at most MAX_LINE bytes and none with a NUL byte, from a regular
// file only, so that a folder, a device or a named pipe is refused at once
// instead of being read as nothing or without end. The lines are handed out
// one by one as they are read, so that what a file costs in memory is what
// its reader keeps of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace session {

constexpr size_t MAX_LINE = 4096;

struct text_line {
    long number;        // from 1
    std::string text;   // without its line end (and without a '\r' before it)
    bool ended;         // false for a last line that has no line end
};

// Opens a file to read that must be a regular file, without waiting on a
// named pipe: the descriptor, or -1 with "cannot read WHAT PATH: why".
int open_regular(const std::string &path, const std::string &what, std::string &problem);

// Hands every line of the file to `each`, in order; `each` returns false,
// with `why`, to refuse the file at that line (the message is then
// "PATH:LINE: why"). `what` names the file in messages ("input script").
// False, with the reason, when it is not a readable regular file, a line is
// too long or holds a NUL byte, or `each` refused one.
bool read_lines(const std::string &path, const std::string &what,
                const std::function<bool(const text_line &, std::string &why)> &each, std::string &problem);

// A line as a message may show it: at most its first 80 bytes, control
// bytes and bytes outside ASCII written as \xNN, "..." when cut.
std::string shown_line(const std::string &text);

// A name or a line from a file as one line of printable text, for the
// screen, a terminal or a log: at most `most` characters, tabs and line
// ends as spaces, every other control character (the escape that would
// start a terminal's sequence among them) and every byte that is not
// UTF-8 as '?'.
std::string printable(const std::string &text, size_t most);

// Warnings as they are told: the first `most` of them, and when there are
// more, the first `most` - 1 and a last line "and N more".
std::vector<std::string> summed_up(const std::vector<std::string> &warnings, size_t most = 3);

}
