/*
 * Reads, writes and changes named texts in one folder of the player's. Reading tells a missing
 * text from one that cannot be read, so that a change can start afresh from the first but never
 * overwrites the second. A change goes through FolderStore::update, which takes a lock file and
 * then runs the plain read, change and write of Store::update.
 */
#include "session/store/store.h"

#include "session/files/folders.h"
#include "session/files/whole_file.h"

#include "kit/errors.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {
std::string place_of(user_place p)
{
    // The reason is dropped: an empty string alone stands for no folder, which read takes as
    // nothing stored and write as an error.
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
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe; the test for a
    // regular file then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return got::none;
        why = path + ": " + kit::error_text(errno);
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
            // The error text is made before close, which may change errno.
            why = path + ": " + kit::error_text(errno);
            ::close(fd);
            return got::unreadable;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        // Tested after each block, so a file too long is given up at most 4096 bytes past the
        // limit instead of being read whole.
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
    if (!private_folder(folder_, folder_, why))
        return false;
    std::string path = folder_ + "/" + name;
    // The player's alone, as the folder is.
    file_written written = write_whole_file(path, text, whole_file{0600, false});
    if (!written)
        why = path + ": " + written.why;
    return written.ok;
}

bool FolderStore::set_aside(const std::string &name, std::string &why)
{
    std::string path = folder_ + "/" + name;
    if (folder_.empty() || !private_folder(folder_, folder_, why))
        return false;
    // rename replaces an earlier ".bad" of the same name, so only the latest is kept.
    if (::rename(path.c_str(), (path + ".bad").c_str()) == 0)
        return true;
    why = path + ".bad: " + kit::error_text(errno);
    return false;
}

// Takes no lock itself. change gets an empty text when nothing is stored, and its false ends the
// update before anything is written.
bool Store::update(const std::string &name, const text_change &change, std::string &why)
{
    std::string text, out;
    got now = read(name, text, why);
    if (now == got::unreadable || !change(now, text, out, why))
        return false;
    return write(name, out, why);
}

namespace {

// Holds an exclusive lock on a file of the folder for as long as it lives.
class folder_lock {
public:
    folder_lock(const std::string &path, std::string &why)
    {
        // O_NOFOLLOW makes the open fail if the name is a symbolic link.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            why = path + ": " + kit::error_text(errno);
            return;
        }
        // Waits until the other holder lets go; a signal may break the wait, which then starts
        // again.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR)
                continue;
            why = path + ": " + kit::error_text(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~folder_lock()
    {
        // Closing the descriptor releases the lock. The lock file itself stays for the next
        // update.
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    folder_lock(const folder_lock &) = delete;
    folder_lock &operator=(const folder_lock &) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}

bool FolderStore::update(const std::string &name, const text_change &change, std::string &why)
{
    if (folder_.empty()) {
        why = "neither the XDG variables nor HOME name a folder";
        return false;
    }
    // O_CREAT makes the lock file but not its folder, so this comes before the lock.
    if (!private_folder(folder_, folder_, why))
        return false;
    folder_lock lock(where(name) + ".lock", why);
    // The lock is held until the base update has returned. change must not update the same name:
    // the second open would wait for the first for ever.
    return lock.held() && Store::update(name, change, why);
}

}
