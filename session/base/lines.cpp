#include "session/base/lines.h"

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

int open_regular(const std::string &path, const std::string &what, std::string &problem)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = "cannot read " + what + " " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        problem = "cannot read " + what + " " + path + ": " + std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        problem = "cannot read " + what + " " + path + ": it is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        problem = "cannot read " + what + " " + path + ": not a regular file";
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    return -1;
}

bool read_lines(const std::string &path, const std::string &what,
                const std::function<bool(const text_line &, std::string &why)> &each, std::string &problem)
{
    descriptor file{open_regular(path, what, problem)};
    if (file.fd < 0)
        return false;

    text_line line{1, {}, true};
    bool refused = false;
    auto finish = [&](bool ended) {
        if (!line.text.empty() && line.text.back() == '\r')
            line.text.pop_back();
        line.ended = ended;
        std::string why;
        if (!each(line, why)) {
            problem = path + ":" + std::to_string(line.number) + ": " + why;
            refused = true;
        }
        line.number++;
        line.text.clear();
    };
    char buf[65536];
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
                if (refused)
                    return false;
                continue;
            }
            if (buf[i] == '\0') {
                problem = path + ":" + std::to_string(line.number) +
                          ": a NUL byte in the line: " + shown_line(line.text + '\0');
                return false;
            }
            if (line.text.size() >= MAX_LINE) {
                problem = path + ":" + std::to_string(line.number) + ": the line is longer than " +
                          std::to_string(MAX_LINE) + " bytes: " + shown_line(line.text);
                return false;
            }
            line.text.push_back(buf[i]);
        }
    }
    if (!line.text.empty())
        finish(false);
    return !refused;
}

std::string shown_line(const std::string &text)
{
    constexpr size_t SHOWN = 80;
    std::string out;
    for (size_t i = 0; i < text.size() && i < SHOWN; i++) {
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
