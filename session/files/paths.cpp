/*
 * Splits paths by their text alone, without looking at the disk, and tests or cuts off a name's
 * ending.
 */
#include "session/files/paths.h"

#include <filesystem>

namespace session {

std::string base_name(const std::string &path) { return std::filesystem::path(path).filename().string(); }

std::string folder_of(const std::string &path) { return std::filesystem::path(path).parent_path().string(); }

bool has_suffix(const std::string &name, const std::string &suffix)
{
    // The length test comes first: for a shorter name the unsigned subtraction would wrap and
    // compare would throw.
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string without_suffix(const std::string &name, const std::string &suffix)
{
    return has_suffix(name, suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

}
