// Files written whole or not at all: the bytes go into a new file of the
// writer's own beside the one wanted, which takes its name only once every
// byte is in it. A crash, a full disk or a link planted where the output
// goes leaves either what was there or the whole new file, nothing between.
#pragma once

#include <cstddef>
#include <string>

namespace session {

// How the new file is made.
struct whole_file {
    unsigned permissions = 0666;   // less the umask
    bool to_disk = false;          // flushed to the disk before it takes the name
};

// What came of a write. `refused`: the path names a folder, or something
// other than a file or a link stands there, so nothing was begun; otherwise
// a step failed. `why` is the reason alone: "No space left on device", "a
// folder, not a regular file".
struct file_written {
    bool ok = false;
    bool refused = false;
    std::string why;
    explicit operator bool() const { return ok; }
};

// Writes `size` bytes to `path`. They go into a new file in the same folder
// under a name unique to this process and this call, made exclusively
// (never a file or a link that was there); every write, the flush to the
// disk where asked, and the close are checked; then the new file is renamed
// over `path`. A link at `path` is replaced, not written through. On any
// failure the new file is taken away and `path` is as it was.
file_written write_whole_file(const std::string &path, const void *data, std::size_t size, const whole_file &how = {});
inline file_written write_whole_file(const std::string &path, const std::string &text, const whole_file &how = {})
{
    return write_whole_file(path, text.data(), text.size(), how);
}

// What stands at a path instead of a regular file, from its mode: "a
// folder, not a regular file", "a named pipe, not a regular file", ...
std::string not_regular(unsigned mode);

}
