#include "session/store/store.h"

#include "session/files/folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {

bool write_all(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}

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
    // A new file of our own beside it; one left over by a crash is taken
    // away first (only a file of that name, never what a link points at).
    std::string temp = path + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0)
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = write_all(fd, text);
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        why = path + ": " + std::strerror(saved ? saved : EIO);
        ::unlink(temp.c_str());
    }
    return ok;
}

void FolderStore::set_aside(const std::string &name)
{
    if (folder_.empty())
        return;
    std::string path = folder_ + "/" + name;
    ::rename(path.c_str(), (path + ".bad").c_str());
}

}
