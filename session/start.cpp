/*
 * Holds the start-up steps that programs share. They belong in this order: look up the data
 * folder, make file names absolute, then change folder, because a relative name means another file
 * after the change.
 */
#include "start.h"

#include "datadir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace session {

void usage_error(const program_words &p, const std::string &why)
{
    std::fprintf(stderr, "%s: %s\n", p.name, why.c_str());
    std::fputs(p.usage, stderr);
    std::exit(2);
}

void refuse(const program_words &p, const std::string &why)
{
    std::fprintf(stderr, "%s: %s\n", p.name, why.c_str());
    std::exit(2);
}

void look_up_data_folder(run_folders &f)
{
    if (!f.data_dir.empty())
        return;
    // A result of "." leaves the name empty, so no change of folder follows.
    std::string found = find_data_dir();
    if (!found.empty() && found != ".")
        f.data_dir = found;
}

void name_from_start(run_folders &f)
{
    char here[4096];
    // If getcwd fails, the names stay as given.
    if ((f.always_absolute || !f.data_dir.empty()) && getcwd(here, sizeof here))
        for (std::string *file : f.files)
            if (!file->empty() && (*file)[0] != '/' && *file != "-")
                *file = std::string(here) + "/" + *file;
}

bool enter_data_folder(const run_folders &f, std::string &why)
{
    if (!f.data_dir.empty() && chdir(f.data_dir.c_str()) != 0) {
        why = "cannot change into " + f.data_dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}
