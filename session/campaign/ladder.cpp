#include "session/campaign/ladder.h"

#include "session/base/lines.h"
#include "session/files/paths.h"
#include "session/store/store.h"
#include "session/store/toml_text.h"

#include "game/vorn.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace session {

namespace {

bool regular_file(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool file_ok(const std::string &file)
{
    if (file == vorn::format::MAP_FILE)
        return true;
    const std::string prefix = "battles/", suffix = ".map";
    if (file.size() <= prefix.size() + suffix.size() || file.compare(0, prefix.size(), prefix) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    return battle_name_ok(file.substr(prefix.size(), file.size() - prefix.size() - suffix.size()));
}

// The name of a battle without one of its own: its file's.
std::string file_stem(const std::string &file)
{
    std::string base = base_name(file);
    return base.size() > 4 ? base.substr(0, base.size() - 4) : base;
}

std::vector<battle_entry> folder_battles(bool (*exists)(const std::string &), const std::vector<std::string> &names)
{
    std::vector<battle_entry> out;
    if (exists(vorn::format::MAP_FILE))
        out.push_back({vorn::format::MAP_FILE, file_stem(vorn::format::MAP_FILE), ""});
    for (const std::string &n : names)
        out.push_back({"battles/" + n + ".map", n, ""});
    return out;
}

}

bool battle_name_ok(const std::string &name)
{
    if (name.empty() || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::string battle_file(const std::string &name) { return battle_name_ok(name) ? "battles/" + name + ".map" : ""; }

std::vector<std::string> battle_names()
{
    std::vector<std::string> names;
    DIR *d = ::opendir("battles");
    if (!d)
        return names;
    while (const dirent *e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".map") == 0 && battle_name_ok(n.substr(0, n.size() - 4)) &&
            regular_file("battles/" + n))
            names.push_back(n.substr(0, n.size() - 4));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<battle_entry> ladder_from_text(const std::string &text, bool (*exists)(const std::string &),
                                           std::vector<std::string> &warnings)
{
    std::vector<battle_entry> out;
    toml::table t;
    std::string why;
    if (!parse_toml(text, t, why)) {
        warnings.push_back(std::string(LADDER_FILE) + ": " + why);
        return out;
    }
    const toml::node *list = t.get("battle");
    if (!list)
        return out;
    const toml::array *battles = list->as_array();
    if (!battles) {
        warnings.push_back(std::string(LADDER_FILE) + ": battle is not an array of tables ([[battle]])");
        return out;
    }
    int n = 0;
    for (const toml::node &node : *battles) {
        n++;
        std::string where = std::string(LADDER_FILE) + ": battle " + std::to_string(n) + ": ";
        const toml::table *b = node.as_table();
        if (!b) {
            warnings.push_back(where + "not a table");
            continue;
        }
        std::optional<std::string> file = (*b)["file"].value_exact<std::string>();
        if (!file || !file_ok(*file)) {
            warnings.push_back(where + (file ? "not a battle's file: " + printable(*file, 80) : "no file"));
            continue;
        }
        if (!exists(*file)) {
            warnings.push_back(where + *file + " is not there");
            continue;
        }
        if (std::any_of(out.begin(), out.end(), [&](const battle_entry &e) { return e.file == *file; })) {
            warnings.push_back(where + *file + " is named twice");
            continue;
        }
        battle_entry e;
        e.file = *file;
        e.name = printable((*b)["name"].value_or(std::string()), 40);
        if (e.name.find_first_not_of(' ') == std::string::npos)
            e.name = file_stem(*file);
        e.brief = printable((*b)["brief"].value_or(std::string()), 400);
        out.push_back(e);
    }
    return out;
}

std::vector<battle_entry> battle_ladder(std::vector<std::string> &warnings)
{
    std::vector<battle_entry> out;
    std::string text, why;
    FolderStore folder(".");
    switch (folder.read(LADDER_FILE, text, why)) {
    case Store::got::text: out = ladder_from_text(text, regular_file, warnings); break;
    case Store::got::unreadable: warnings.push_back(why); break;
    case Store::got::none: break;
    }
    if (out.empty())
        out = folder_battles(regular_file, battle_names());
    return out;
}

}
