/*
 * Reads text files line by line with bounded memory, and turns raw text into something fit for a
 * message. A line_reader owns one descriptor and a buffer: next cuts lines out of the buffer and
 * calls fill when no whole line is left, and read_lines runs that loop for a callback. Failures
 * come back as false or -1 with the reason in problem, and next also returns false with an empty
 * problem at the end of the file. The helpers at the end escape, clean and shorten text and lists
 * of warnings.
 */
#include "session/base/lines.h"

#include "kit/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

void read_closer::operator()(std::FILE *f) const { (void)std::fclose(f); }

// Returns a descriptor that the caller must close, or -1 with problem set. O_NONBLOCK serves only
// the opening and is cleared again before the descriptor is handed out.
int open_regular(const std::string &path, const std::string &what, std::string &problem)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = "cannot read " + what + " " + path + ": " + kit::error_text(errno);
        return -1;
    }
    // Asks about the open descriptor, not the path, so the file checked is the very one that will
    // be read even if the path is replaced meanwhile.
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        problem = "cannot read " + what + " " + path + ": " + kit::error_text(errno);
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

line_reader::~line_reader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

line_reader &line_reader::operator=(line_reader &&o) noexcept
{
    if (this != &o) {
        if (fd_ >= 0)
            ::close(fd_);
        // The descriptor changes owner: the source is left with -1, so its destructor does not
        // close the file a second time.
        fd_ = o.fd_;
        o.fd_ = -1;
        path_ = std::move(o.path_);
        what_ = std::move(o.what_);
        buffer_ = std::move(o.buffer_);
        at_ = o.at_;
        start_ = o.start_;
        number_ = o.number_;
        eof_ = o.eof_;
    }
    return *this;
}

// May be called again on a reader in use; the old file is closed and all positions start afresh.
// After a failure fd_ is -1 and next reports a plain end, so the caller has to heed this result.
bool line_reader::open(const std::string &path, const std::string &what, std::string &problem)
{
    if (fd_ >= 0)
        ::close(fd_);
    path_ = path;
    what_ = what;
    buffer_.clear();
    at_ = 0;
    start_ = 0;
    number_ = 1;
    eof_ = false;
    fd_ = open_regular(path, what, problem);
    return fd_ >= 0;
}

// More of the file into the buffer, past what was read of it.
bool line_reader::fill(std::string &problem)
{
    // Drops the lines already handed out, and start_ moves on by as much, so it stays the file
    // offset of buffer_[0]. What remains is the unfinished line, at most MAX_LINE bytes when next
    // calls.
    if (at_ > 0) {
        buffer_.erase(0, at_);
        start_ += static_cast<long long>(at_);
        at_ = 0;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = "cannot read " + what_ + " " + path_ + ": " + kit::error_text(errno);
            return false;
        }
        // The end of the file counts as success, so that next looks at the buffer once more and
        // can hand out a last line without a newline.
        if (n == 0)
            eof_ = true;
        else
            buffer_.append(buf, static_cast<size_t>(n));
        return true;
    }
}

// After false, an empty problem means the end and a filled one an error. A refused line is not
// stepped over: calling again refuses it again.
bool line_reader::next(text_line &line, std::string &problem)
{
    problem.clear();
    if (fd_ < 0)
        return false;
    for (;;) {
        size_t end = buffer_.find('\n', at_);
        size_t stop = end == std::string::npos ? buffer_.size() : end;
        // What the line holds so far: a NUL byte in its first MAX_LINE + 1
        // bytes, or more than MAX_LINE bytes, refuse it.
        size_t looked = std::min(stop - at_, MAX_LINE + 1);
        const void *nul = std::memchr(buffer_.data() + at_, '\0', looked);
        auto where = [&] { return path_ + ":" + std::to_string(number_) + ": "; };
        if (nul) {
            // n is the NUL's place in the line; n + 1 bytes are passed on so that the message can
            // end with the NUL itself, shown as \x00.
            size_t n = static_cast<size_t>(static_cast<const char *>(nul) - buffer_.data()) - at_;
            problem = where() + "a NUL byte in the line: " + shown_line(buffer_.substr(at_, n + 1));
            return false;
        }
        // Checked before the newline has been found, which keeps an endless line from filling
        // memory. A '\r' before the newline counts towards the length.
        if (stop - at_ > MAX_LINE) {
            problem = where() + "the line is longer than " + std::to_string(MAX_LINE) +
                      " bytes: " + shown_line(buffer_.substr(at_, MAX_LINE));
            return false;
        }
        // "a\nb" gives two lines, the second with ended false; "a\n" gives only one, as nothing is
        // left after the newline.
        if (end != std::string::npos || (eof_ && stop > at_)) {
            line.number = number_++;
            line.text.assign(buffer_, at_, stop - at_);
            line.ended = end != std::string::npos;
            if (!line.text.empty() && line.text.back() == '\r')
                line.text.pop_back();
            at_ = line.ended ? end + 1 : stop;
            return true;
        }
        if (eof_ || !fill(problem))
            return false;
    }
}

// p.offset should be the start of line p.number, since the number is taken over unchecked. A
// failed seek leaves the reader as it was; a successful one also allows reading on after the end
// was reached.
bool line_reader::go_to(place p)
{
    if (fd_ < 0 || ::lseek(fd_, static_cast<off_t>(p.offset), SEEK_SET) < 0)
        return false;
    buffer_.clear();
    at_ = 0;
    start_ = p.offset;
    number_ = p.number;
    eof_ = false;
    return true;
}

bool read_lines(const std::string &path, const std::string &what,
                const std::function<bool(const text_line &, std::string &why)> &each, std::string &problem)
{
    line_reader file;
    if (!file.open(path, what, problem))
        return false;
    text_line line;
    while (file.next(line, problem)) {
        std::string why;
        if (!each(line, why)) {
            problem = path + ":" + std::to_string(line.number) + ": " + why;
            return false;
        }
    }
    // next clears problem on each call, so text in it here comes from the call that ended the
    // loop.
    return problem.empty();
}

std::string shown_line(const std::string &text)
{
    constexpr size_t SHOWN = 80;
    std::string out;
    for (size_t i = 0; i < text.size() && i < SHOWN; i++) {
        // Through a signed char, 0xC3 would be widened to a negative int and print as FFFFFFC3.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F) {
            char esc[8];
            (void)std::snprintf(esc, sizeof esc, "\\x%02X", c);   // four bytes, always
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
    // Keeps the payload bits of the first byte. For C3 A9, n is 2 and the mask 0x1F: 3, then 3 <<
    // 6 | 0x29 = 0xE9.
    point = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; k++) {
        unsigned char more = static_cast<unsigned char>(s[i + k]);
        if ((more & 0xC0) != 0x80)
            return 0;
        point = point << 6 | (more & 0x3F);
    }
    // The smallest code point that needs n bytes, indexed by n: C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[n] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return n;
}

}

// most counts characters, not bytes, so a sequence is never cut in half. A bad byte becomes one
// '?' and only that byte is skipped: C3 followed by "A" gives "?A".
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

// The closing entry counts towards most: 10 warnings with most 4 give the first three and "and 7
// more". A most of 0 means no limit.
std::vector<std::string> summed_up(const std::vector<std::string> &warnings, size_t most)
{
    if (warnings.size() <= most || most == 0)
        return warnings;
    std::vector<std::string> out(warnings.begin(), warnings.begin() + static_cast<long>(most - 1));
    out.push_back("and " + std::to_string(warnings.size() - (most - 1)) + " more");
    return out;
}

}
