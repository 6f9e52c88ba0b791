/*
 * Finds the player's folder for a kind of file and makes folders that only the player can enter.
 * user_folder only puts the path together from the environment and does not touch the disk;
 * private_folder creates a path part by part and checks the parts the game names. Both return
 * false with the reason in `why`.
 */
#include "session/files/folders.h"

#include "kit/errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

std::string environment(const char *name)
{
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing in the programs changes their environment
    const char *value = std::getenv(name);
    // A std::string must not be built from a null pointer. A variable set to nothing looks the
    // same as one not set.
    return value ? value : "";
}

bool user_folder(user_place place, std::string &folder, std::string &why)
{
    const char *variable = place == user_place::data    ? "XDG_DATA_HOME"
                           : place == user_place::state ? "XDG_STATE_HOME"
                                                        : "XDG_CONFIG_HOME";
    const char *below_home = place == user_place::data    ? "/.local/share"
                             : place == user_place::state ? "/.local/state"
                                                          : "/.config";
    std::string set = environment(variable);
    // A relative path would depend on the working directory, so it is passed over for HOME.
    if (!set.empty() && set[0] == '/') {
        folder = set + "/vorn";
        return true;
    }
    std::string home = environment("HOME");
    if (!home.empty() && home[0] == '/') {
        folder = home + below_home + "/vorn";
        return true;
    }
    why = std::string("neither ") + variable + " nor HOME names a folder";
    return false;
}

bool private_folder(const std::string &folder, const std::string &own_from, std::string &why)
{
    // Runs up to the size itself, so the last part is made without a slash after it:
    // "/home/a/vorn" gives "/home", "/home/a" and "/home/a/vorn". Starting at 1 skips the root.
    for (size_t i = 1; i <= folder.size(); i++) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        std::string part = folder.substr(0, i);
        // EEXIST also comes for a plain file. Above `own_from` nothing checks for that here, but
        // making the next part inside it then fails.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = part + ": " + kit::error_text(errno);
            return false;
        }
        // Only lengths are compared, so `own_from` must be a beginning of `folder`, without a
        // slash at its end.
        if (own_from.empty() || part.size() < own_from.size())
            continue;
        // A folder the game names itself: not a link, the player's own, and
        // the player's alone.
        struct stat st;
        // lstat looks at a link itself; stat would follow it and report the folder behind it.
        if (::lstat(part.c_str(), &st) != 0) {
            why = part + ": " + kit::error_text(errno);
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
        // 077 covers the rights of group and others: 0755 leaves 055 and is tightened, 0700 leaves
        // 0 and is not touched. chmod follows links, so the link check has to come before it.
        if ((st.st_mode & 077) && ::chmod(part.c_str(), 0700) != 0) {
            why = part + ": " + kit::error_text(errno);
            return false;
        }
    }
    return true;
}

}
