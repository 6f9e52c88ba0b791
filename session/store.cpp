/*
 * Keeps small texts as files in one folder of the user's. Reading tells a missing file from one
 * that cannot be used, so a caller can start afresh in the first case and leave the file alone in
 * the second. Writing goes to a temporary file that is then renamed over the real one, so a failed
 * write leaves the old text in place.
 */
#include "store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {

// Makes every missing folder of the path, each only for the user.
bool make_folders(const std::string &folder, std::string &why)
{
    // Starts at 1 to skip a leading slash: "/home/u/x" makes "/home", "/home/u", then the whole
    // path.
    for (size_t i = 1; i <= folder.size(); i++) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        std::string part = folder.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the end of the path is
    // checked here.
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = folder + ": not a folder";
        return false;
    }
    return true;
}

std::string xdg_folder(const char *variable, const char *under_home)
{
    const char *v = std::getenv(variable);
    // A relative path is ignored, as it would depend on the folder the program runs in; HOME is
    // held to the same rule.
    if (v && v[0] == '/')
        return std::string(v) + "/vorn";
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/" + under_home + "/vorn";
    return "";
}

bool write_all(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        // write may take less than it was given, so the loop goes on from what is done.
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

std::string config_folder() { return xdg_folder("XDG_CONFIG_HOME", ".config"); }
std::string state_folder() { return xdg_folder("XDG_STATE_HOME", ".local/state"); }

Store::got FolderStore::read(const std::string &name, std::string &text, std::string &why)
{
    text.clear();
    if (folder_.empty())
        return got::none;
    std::string path = folder_ + "/" + name;
    // Without O_NONBLOCK, opening a named pipe with no writer would wait for one. This way the
    // open returns and the check below refuses it.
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
        // Checked while reading, so an oversized file is given up early instead of being loaded
        // whole.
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
    if (!make_folders(folder_, why))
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
    // Kept before close, which may overwrite errno; the first failure is the one reported.
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    // Both names are in one folder, so the rename replaces the old file in a single step.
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
    // A later damaged file replaces an earlier ".bad" one.
    std::string path = folder_ + "/" + name;
    ::rename(path.c_str(), (path + ".bad").c_str());
}

}
