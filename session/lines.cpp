/*
 * Splits a regular file into numbered lines and makes text fit to show in messages. read_lines
 * opens the file, checks its type on the open descriptor, then cuts blocks into lines byte by
 * byte, so the length limit holds while a line is still growing. When a line is too long,
 * shown_line puts its beginning into the message.
 */
#include "lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {

// Closes the descriptor on every way out.
struct descriptor {
    int fd;
    ~descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}

bool read_lines(const std::string &path, const std::string &what, std::vector<text_line> &lines, std::string &problem)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        problem = "cannot read " + what + " " + path + ": " + std::strerror(errno);
        return false;
    }
    // Asking the descriptor, not the path, means the file checked is the one read, even if the
    // name is given to another meanwhile.
    struct stat st;
    if (::fstat(file.fd, &st) != 0) {
        problem = "cannot read " + what + " " + path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        problem = "cannot read " + what + " " + path + ": it is a folder";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = "cannot read " + what + " " + path + ": not a regular file";
        return false;
    }

    // A file refused above leaves the caller's lines alone; a failure below leaves those read so
    // far.
    lines.clear();
    std::string text;
    int number = 1;
    char buf[65536];
    // Takes off one '\r' at most, then clears the moved-from text so the next line starts empty.
    auto finish = [&](bool ended) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        lines.push_back({number++, std::move(text), ended});
        text.clear();
    };
    for (;;) {
        ssize_t n = ::read(file.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = "cannot read " + what + " " + path + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        for (ssize_t i = 0; i < n; i++) {
            if (buf[i] == '\n') {
                finish(true);
                continue;
            }
            // The newline is tested first, so 4096 bytes and a newline pass, while a 4097th byte
            // is refused. A '\r' counts towards the limit.
            if (text.size() >= MAX_LINE) {
                problem = path + ":" + std::to_string(number) + ": the line is longer than " +
                          std::to_string(MAX_LINE) + " bytes: " + shown_line(text);
                return false;
            }
            text.push_back(buf[i]);
        }
    }
    // "a\nb" gives a second line with `ended` false; "a\n" gives one line, and an empty file none.
    if (!text.empty())
        finish(false);
    return true;
}

std::string shown_line(const std::string &text)
{
    constexpr size_t SHOWN = 80;
    std::string out;
    for (size_t i = 0; i < text.size() && i < SHOWN; i++) {
        // Unsigned, so that byte 0xE9 is written \xE9 and not sign-extended. The limit counts
        // source bytes, so the result can be longer than 80 characters.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > SHOWN)
        out += "...";
    return out;
}

}
