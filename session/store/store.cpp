#include "session/store/store.h"

#include "session/files/folders.h"
#include "session/files/whole_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {
std::string place_of(user_place p)
{
    std::string folder, why;
    return user_folder(p, folder, why) ? folder : "";
}
}

std::string config_folder() { return place_of(user_place::config); }
std::string state_folder() { return place_of(user_place::state); }

Store::got FolderStore::read(const std::string &name, std::string &text, std::string &why)
{
    text.clear();
    if (folder_.empty())
        return got::none;
    std::string path = folder_ + "/" + name;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return got::none;
        why = path + ": " + std::strerror(errno);
        return got::unreadable;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = path + ": not a regular file";
        return got::unreadable;
    }
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = path + ": " + std::strerror(errno);
            ::close(fd);
            return got::unreadable;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        if (static_cast<long>(text.size()) > STORE_TEXT_MAX) {
            ::close(fd);
            why = path + ": longer than " + std::to_string(STORE_TEXT_MAX) + " bytes";
            return got::unreadable;
        }
    }
    ::close(fd);
    return got::text;
}

bool FolderStore::write(const std::string &name, const std::string &text, std::string &why)
{
    if (folder_.empty()) {
        why = "neither the XDG variables nor HOME name a folder";
        return false;
    }
    if (!private_folder(folder_, "", why))
        return false;
    std::string path = folder_ + "/" + name;
    // The player's alone, as the folder is.
    file_written written = write_whole_file(path, text, whole_file{0600, false});
    if (!written)
        why = path + ": " + written.why;
    return written.ok;
}

void FolderStore::set_aside(const std::string &name)
{
    if (folder_.empty())
        return;
    std::string path = folder_ + "/" + name;
    ::rename(path.c_str(), (path + ".bad").c_str());
}

}
