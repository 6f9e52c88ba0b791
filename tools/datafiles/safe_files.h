// Reading and writing files that someone else may have had a hand in: a
// named pipe or a device where a file was expected, a link planted where
// the output goes, a disk that fills up half-way. Plain functions of a path
// and bytes, for every tool that writes or reads the game's files.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace datafiles {

// Writes `size` bytes to `path` whole or not at all, flushed to the disk
// before they take its name (session/files/whole_file.h). A link at `path`
// is replaced, not written through; anything at `path` but a file or a
// link (a folder, a device, a pipe) is refused. On failure nothing of the
// new file is left, `path` is as it was, and `error` says why, as the end
// of a line that starts with the path: "cannot be written: No space left
// on device", "a folder, not a regular file".
bool write_file_safely(const std::string &path, const void *data, std::size_t size, std::string &error);
bool write_file_safely(const std::string &path, const std::vector<unsigned char> &contents, std::string &error);

// Opens a file for reading without waiting: a named pipe, a device or a
// folder is refused at once ("a named pipe, not a regular file"), and so
// is a file that cannot be opened ("cannot be read: No such file or
// directory"). Null then, with the reason in `error`; the caller closes
// the file it gets.
std::FILE *open_regular(const std::string &path, std::string &error);

// Reads a regular file in pieces, no more than `limit` bytes of it.
// `whole` tells whether that was all the file held; what lies past the
// limit is never read.
bool read_regular(const std::string &path, std::size_t limit, std::vector<unsigned char> &contents, bool &whole,
                  std::string &error);

}
