#include "session/files/folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

bool user_folder(user_place place, std::string &folder, std::string &why)
{
    const char *variable = place == user_place::data    ? "XDG_DATA_HOME"
                           : place == user_place::state ? "XDG_STATE_HOME"
                                                        : "XDG_CONFIG_HOME";
    const char *below_home = place == user_place::data    ? "/.local/share"
                             : place == user_place::state ? "/.local/state"
                                                          : "/.config";
    const char *set = std::getenv(variable);
    if (set && set[0] == '/') {
        folder = std::string(set) + "/vorn";
        return true;
    }
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') {
        folder = std::string(home) + below_home + "/vorn";
        return true;
    }
    why = std::string("neither ") + variable + " nor HOME names a folder";
    return false;
}

bool private_folder(const std::string &folder, const std::string &own_from, std::string &why)
{
    for (size_t i = 1; i <= folder.size(); i++) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        std::string part = folder.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
        if (own_from.empty() || part.size() < own_from.size())
            continue;
        // A folder the game names itself: not a link, the player's own, and
        // the player's alone.
        struct stat st;
        if (::lstat(part.c_str(), &st) != 0) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            why = part + ": a link, not a folder of your own";
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            why = part + ": not a folder";
            return false;
        }
        if (st.st_uid != ::getuid()) {
            why = part + ": the folder belongs to someone else";
            return false;
        }
        if ((st.st_mode & 077) && ::chmod(part.c_str(), 0700) != 0) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}
