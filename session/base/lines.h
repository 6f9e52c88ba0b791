// Reading the text files that the runner and the viewer are given: whole
// lines, each at most MAX_LINE bytes and none with a NUL byte, from a regular
// file only, so that a folder, a device or a named pipe is refused at once
// instead of being read as nothing or without end. The lines are handed out
// one by one as they are read, so that what a file costs in memory is what
// its reader keeps of it.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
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

// A file read one line at a time, by the rules above, keeping no more of it
// than the line at hand and a buffer: its reader can go back to a line it
// has passed and read on from there.
class line_reader {
public:
    line_reader() = default;
    ~line_reader();
    line_reader(const line_reader &) = delete;
    line_reader &operator=(const line_reader &) = delete;
    line_reader(line_reader &&o) noexcept { *this = std::move(o); }
    line_reader &operator=(line_reader &&o) noexcept;

    // Opens the file; false with "cannot read WHAT PATH: why" (open_regular).
    bool open(const std::string &path, const std::string &what, std::string &problem);
    // The next line; false at the end of the file, and false with
    // `problem` set ("PATH:LINE: the line is longer than ...") when a line
    // is too long or holds a NUL byte, or the file cannot be read.
    bool next(text_line &line, std::string &problem);

    // Where the next line begins, to come back to.
    struct place {
        long long offset = 0;
        long number = 1;
    };
    place here() const { return {start_ + static_cast<long long>(at_), number_}; }
    // Goes back (or on) to a place this reader was at; false when it cannot.
    bool go_to(place p);

private:
    bool fill(std::string &problem);

    int fd_ = -1;
    std::string path_, what_;
    std::string buffer_;
    size_t at_ = 0;         // the next byte of the buffer to read
    long long start_ = 0;   // where in the file the buffer begins
    long number_ = 1;       // the next line's number
    bool eof_ = false;
};

// Hands every line of the file to `each`, in order; `each` returns false,
// with `why`, to refuse the file at that line (the message is then
// "PATH:LINE: why"). `what` names the file in messages ("input script").
// False, with the reason, when it is not a readable regular file, a line is
// too long or holds a NUL byte, or `each` refused one.
bool read_lines(const std::string &path, const std::string &what,
                const std::function<bool(const text_line &, std::string &why)> &each, std::string &problem);

// A file opened to be read, closed when it goes. Closing a file that was
// only read loses nothing, so what the close says is not asked.
struct read_closer {
    void operator()(std::FILE *f) const;
};
using read_file = std::unique_ptr<std::FILE, read_closer>;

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
