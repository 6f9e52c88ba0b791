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

namespace {

// The length of the UTF-8 sequence that starts at `s[i]` and its code
// point; 0 where no whole, shortest, valid sequence starts there.
size_t utf8_at(const std::string &s, size_t i, unsigned &point)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    point = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; k++) {
        unsigned char more = static_cast<unsigned char>(s[i + k]);
        if ((more & 0xC0) != 0x80)
            return 0;
        point = point << 6 | (more & 0x3F);
    }
    static const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[n] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return n;
}

}

std::string printable(const std::string &text, size_t most)
{
    std::string out;
    size_t shown = 0;
    for (size_t i = 0; i < text.size() && shown < most; shown++) {
        unsigned point = 0;
        size_t n = utf8_at(text, i, point);
        if (n == 0) {
            out += '?';
            i++;
            continue;
        }
        if (point == '\t' || point == '\n' || point == '\r')
            out += ' ';
        else if (point < 0x20 || (point >= 0x7F && point < 0xA0))
            out += '?';
        else
            out.append(text, i, n);
        i += n;
    }
    return out;
}

std::vector<std::string> summed_up(const std::vector<std::string> &warnings, size_t most)
{
    if (warnings.size() <= most || most == 0)
        return warnings;
    std::vector<std::string> out(warnings.begin(), warnings.begin() + static_cast<long>(most - 1));
    out.push_back("and " + std::to_string(warnings.size() - (most - 1)) + " more");
    return out;
}

}
