/*
 * Turns a code into a battle and leaves its map as a file in a fresh temporary folder, both put on
 * a list that is deleted when the program exits normally. The code and the data's counts are read
 * before anything is created, so a bad code makes no folder.
 */
#include "session/skirmish/map_file.h"

#include "session/files/folders.h"
#include "session/files/paths.h"
#include "session/files/whole_file.h"
#include "session/skirmish/code.h"

#include "kit/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace session {

namespace {

std::mutex made_lock;
std::vector<std::string> made;   // files, then their folders

// Goes backwards through the list, so a file is gone before its folder, which can be removed only
// when empty.
void take_away()
{
    std::lock_guard<std::mutex> hold(made_lock);
    // As far as it goes: what stays is in the system's folder of temporary files.
    for (auto p = made.rbegin(); p != made.rend(); ++p)
        (void)std::remove(p->c_str());
    made.clear();
}

void keep_note(const std::string &path)
{
    std::lock_guard<std::mutex> hold(made_lock);
    // A static is set up once, so take_away is registered at the first call only.
    static bool registered = std::atexit(take_away) == 0;
    (void)registered;
    made.push_back(path);
}

}

bool write_random_map(const std::string &code, const std::string &data_dir, random_map &out, std::string &why)
{
    skirmish_choices choices;
    set_counts counts;
    if (!read_skirmish_code(code, choices, why) || !read_set_counts(data_dir, counts, why))
        return false;
    out.battle = make_skirmish(choices, counts);
    std::string tmp = environment("TMPDIR");
    std::string folder = (tmp.empty() ? "/tmp" : tmp) + "/vorn-random-XXXXXX";
    // mkdtemp writes the folder's final name over the X's, so it needs a writable buffer ended by
    // a zero.
    std::vector<char> name(folder.begin(), folder.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        why = "no folder for the battle's map in " + folder_of(folder) + ": " + kit::error_text(errno);
        return false;
    }
    keep_note(name.data());
    out.path = std::string(name.data()) + "/" + skirmish_code(choices) + ".map";
    file_written w = write_whole_file(out.path, out.battle.map.data(), out.battle.map.size());
    if (!w) {
        why = out.path + ": " + w.why;
        return false;
    }
    keep_note(out.path);
    return true;
}

}
