/*
 * Finds the data folder by looking for the palette file, first in the working folder, then in the
 * candidates in their order. data_dir_in_use turns the one found, or the one named, into an
 * absolute path that stays right after a change of folder.
 */
#include "session/program/datadir.h"

#include "session/files/folders.h"

#include "game/world/formats.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace session {

namespace fs = std::filesystem;

namespace {

// With an error code given, a folder that is missing or cannot be read counts as no instead of
// throwing.
bool holds_data(const fs::path &dir)
{
    std::error_code ec;
    return fs::is_regular_file(dir / vorn::format::PALETTE_FILE, ec);
}

// The folder the running program lives in.
fs::path program_dir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}

std::vector<std::string> data_dir_candidates()
{
    std::vector<std::string> out;
    auto add = [&](const std::string &base) {
        // Drops empty and relative entries: "/a::b" adds only "/a/vorn".
        if (!base.empty() && fs::path(base).is_absolute())
            out.push_back((fs::path(base) / "vorn").string());
    };
    std::string home = environment("XDG_DATA_HOME");
    // Only an empty XDG_DATA_HOME falls back to HOME; a relative one is dropped by `add`.
    if (home.empty() && !environment("HOME").empty())
        home = environment("HOME") + "/.local/share";
    add(home);
    std::string dirs = environment("XDG_DATA_DIRS");
    if (dirs.empty())
        dirs = "/usr/local/share:/usr/share";
    std::istringstream list(dirs);
    for (std::string d; std::getline(list, d, ':');)
        add(d);
    fs::path bin = program_dir();
    if (!bin.empty())
        out.push_back((bin / VORN_BIN_TO_DATA / "vorn").lexically_normal().string());
    return out;
}

std::string data_dir_in_use(const std::string &named)
{
    std::string dir = named.empty() ? find_data_dir() : named;
    if (dir.empty())
        return "";
    std::error_code ec;
    // A named folder is not checked for data here.
    fs::path full = fs::absolute(dir, ec);
    return ec ? dir : full.lexically_normal().string();
}

std::string find_data_dir()
{
    if (holds_data("."))
        return ".";
    for (const std::string &dir : data_dir_candidates())
        if (holds_data(dir))
            return dir;
    return "";
}

}
