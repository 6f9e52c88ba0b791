/*
 * Takes a program from its options to the folder its data is read from, with one run_folders as
 * the shared state. look_up_data_folder has to come first, because place_log and name_from_start
 * go by what it decided. enter_data_folder comes after name_from_start, since a relative name
 * means another file once the folder has changed.
 */
#include "session/program/start.h"

#include "session/base/lines.h"
#include "session/base/say.h"
#include "session/files/folders.h"
#include "session/program/datadir.h"

#include "game/vorn.h"
#include "kit/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace session {

void refuse(const program_words &p, const std::string &why)
{
    say("%s: %s\n", p.name, why.c_str());
    std::exit(2);
}

void look_up_data_folder(run_folders &f)
{
    if (!f.data_dir.empty())
        return;
    std::string found = find_data_dir();
    if (!found.empty() && found != ".") {
        f.data_dir = found;
        f.looked_up = true;
    }
}

bool check_map_file(const std::string &map, std::string &why)
{
    int fd = open_regular(map, "map", why);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void place_log(const run_folders &f)
{
    // Static because the game is given only a pointer to the characters, which must outlive this
    // call.
    static std::string log;
    std::string folder, why;
    if (!f.looked_up || !user_folder(user_place::state, folder, why))
        return;
    // Where the folder cannot be made, or is a link or someone else's, the
    // log is not written there, and the game's fatal exit says so when it
    // comes to write a line.
    if (!private_folder(folder, folder, why))
        return;
    log = folder + "/debug.log";
    vorn::logfilename = log.c_str();
}

void name_from_start(run_folders &f)
{
    char here[4096];
    if ((f.always_absolute || !f.data_dir.empty()) && getcwd(here, sizeof here))
        for (std::string *file : f.files)
            if (!file->empty() && (*file)[0] != '/' && *file != "-")
                *file = std::string(here) + "/" + *file;
}

bool finish_output(std::FILE *file, std::string &why)
{
    // ferror can report a write that failed long before without setting errno; a 0 left here leads
    // to the general message.
    errno = 0;
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    int failed = errno;
    // The file is closed even after a failed flush, but the first failure's reason is kept.
    if (file != stdout && std::fclose(file) != 0 && ok) {
        ok = false;
        failed = errno;
    }
    if (!ok)
        why = failed ? kit::error_text(failed) : "a write failed";
    return ok;
}

bool enter_data_folder(const run_folders &f, std::string &why)
{
    if (!f.data_dir.empty() && chdir(f.data_dir.c_str()) != 0) {
        why = "cannot change into " + f.data_dir + ": " + kit::error_text(errno);
        return false;
    }
    return true;
}

}
