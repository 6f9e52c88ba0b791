// Reading the text files that the runner and the viewer are given: whole
// lines, each at most MAX_LINE bytes, from a regular file only, so that a
// folder or a device is refused at once instead of being read as nothing or
// without end.
#pragma once

#include <string>
#include <vector>

namespace session {

constexpr size_t MAX_LINE = 4096;

struct text_line {
    int number;         // from 1
    std::string text;   // without its line end (and without a '\r' before it)
    bool ended;         // false for a last line that has no line end
};

// Reads every line of the file. `what` names the file in messages ("input
// script"). False, with the reason, when it is not a readable regular file
// or a line is too long.
bool read_lines(const std::string &path, const std::string &what, std::vector<text_line> &lines, std::string &problem);

// A line as a message may show it: at most its first 80 bytes, control
// bytes and bytes outside ASCII written as \xNN, "..." when cut.
std::string shown_line(const std::string &text);

}
