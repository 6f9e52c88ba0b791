/*
 * Gathers the playable battles of the data folder and of the player's own folder into one ordered
 * list. root_battles reads one folder, the battles with a file first and then the maps that none
 * names, and composes each at every variant and level before it is listed. battles_in puts the
 * data folder's battles in the ladder's order, then adds the rest and the player's own. A battle
 * that cannot be used becomes a line in warnings and the others go on; the shared set of damaged
 * names keeps the ladder from reporting it again.
 */
#include "session/campaign/ladder.h"

#include "session/base/lines.h"
#include "session/campaign/compose.h"
#include "session/replay/replay_map.h"
#include "session/files/folders.h"
#include "session/store/store.h"
#include "session/store/toml_text.h"

#include "game/vorn.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {

// More battles than this in one folder are left out, with one line.
constexpr size_t MOST_BATTLES = 500;

bool ends_with(const std::string &s, const std::string &end)
{
    // Strictly longer, so a file named just .toml, with nothing before the suffix, does not match.
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string in_root(const std::string &root, const std::string &name)
{
    // For the data folder the path stays short, battles/ford.map with no ./ before it, and
    // messages show it that way.
    return root.empty() || root == "." ? name : root + "/" + name;
}

bool regular_file(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names NAME of the files battles/NAME.SUFFIX of a root, sorted.
std::vector<std::string> names_in(const std::string &root, const std::string &suffix)
{
    std::vector<std::string> names;
    DIR *d = ::opendir(in_root(root, "battles").c_str());
    if (!d)
        return names;
    // NOLINTNEXTLINE(concurrency-mt-unsafe): this folder's stream is read by this thread alone
    while (const dirent *e = ::readdir(d)) {
        std::string n = e->d_name;
        if (!ends_with(n, suffix))
            continue;
        std::string stem = n.substr(0, n.size() - suffix.size());
        if (battle_name_ok(stem) && stem != "ladder" && regular_file(in_root(root, "battles/" + n)))
            names.push_back(stem);
    }
    ::closedir(d);
    // readdir gives no set order; sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// The battles of one root, by their names: those of a file, then the maps
// that no file names.
std::vector<battle_entry> root_battles(const std::string &root, bool yours, std::vector<std::string> &warnings,
                                       std::set<std::string> &damaged)
{
    std::vector<battle_entry> out;
    std::set<std::string> maps_named;
    FolderStore folder(in_root(root, "battles"));
    std::string shown_root = root.empty() || root == "." ? "" : root + "/";
    auto add = [&](battle_entry e) {
        std::vector<uint8_t> map;
        std::string why;
        std::string path = in_root(root, e.def.map);
        if (!plain_map_name(e.def.map)) {
            warnings.push_back(e.label + ": map: expected a file's name below " +
                               (shown_root.empty() ? std::string("the data folder") : root));
            return;
        }
        // Noted before the map is checked, so that a damaged battle's map does not come back below
        // as a battle of its own.
        maps_named.insert(e.def.map);
        if (!read_map_file(path, map, why) || !check_battle(e.def, e.label, map, why)) {
            // compose_map's messages begin with the label already, while read_map_file's may begin
            // with the map's path and then get the label before it: "battles/ford.toml:
            // battles/ford.map: a map of 10 bytes, not 30000".
            warnings.push_back(why.compare(0, e.label.size(), e.label) == 0 ? why : e.label + ": " + why);
            damaged.insert(e.id);
            return;
        }
        e.file = shown_root.empty() ? e.def.map : path;
        e.name = e.def.name;
        e.brief = e.def.brief;
        e.yours = yours;
        out.push_back(std::move(e));
    };
    for (const std::string &id : names_in(root, ".toml")) {
        battle_entry e;
        e.id = id;
        e.label = shown_root + "battles/" + id + ".toml";
        std::string text, why;
        if (folder.read(id + ".toml", text, why) != Store::got::text ||
            !battle_from_text(id, e.label, text, e.def, why)) {
            warnings.push_back(why.empty() ? e.label + ": cannot be read" : why);
            damaged.insert(id);
            continue;
        }
        add(std::move(e));
    }
    for (const std::string &id : names_in(root, ".map")) {
        std::string map = "battles/" + id + ".map";
        // With ford.toml naming battles/river.map, river.map is skipped as named, and ford.map
        // because the name ford is taken, by a listed battle or a damaged one.
        if (maps_named.count(map) || damaged.count(id) ||
            std::any_of(out.begin(), out.end(), [&](const battle_entry &b) { return b.id == id; }))
            continue;
        battle_entry e;
        e.id = id;
        e.label = shown_root + map;
        e.def = plain_battle(id, map);
        add(std::move(e));
    }
    // The data folder's own map is a battle of its own when no file names it.
    if (!yours && !maps_named.count(vorn::format::MAP_FILE) && regular_file(in_root(root, vorn::format::MAP_FILE)) &&
        std::none_of(out.begin(), out.end(), [](const battle_entry &b) { return b.id == "vornmap"; })) {
        battle_entry e;
        e.id = "vornmap";
        e.label = vorn::format::MAP_FILE;
        e.def = plain_battle(e.id, vorn::format::MAP_FILE);
        size_t before = out.size();
        add(std::move(e));
        // add may have refused the map, and then the last entry is another battle, which must not
        // move. The rotation puts the new one first and keeps the order of the rest.
        if (out.size() > before)
            std::rotate(out.begin(), out.end() - 1, out.end());
    }
    // Damaged battles do not count towards the limit, as they were not listed. The cut takes the
    // end of the list, where the plain maps stand.
    if (out.size() > MOST_BATTLES) {
        warnings.push_back(shown_root + "battles: " + std::to_string(out.size() - MOST_BATTLES) +
                           " battles more than the " + std::to_string(MOST_BATTLES) + " listed are left out");
        out.resize(MOST_BATTLES);
    }
    return out;
}

// The ladder's order; false when there is no ladder to follow.
bool ladder_order(const std::string &root, std::vector<std::string> &order, std::vector<std::string> &warnings)
{
    std::string text, why;
    FolderStore folder(root.empty() ? "." : root);
    switch (folder.read(LADDER_FILE, text, why)) {
    // Having no ladder is a normal case and stays silent; one that cannot be read warns.
    case Store::got::none: return false;
    case Store::got::unreadable: warnings.push_back(why); return false;
    case Store::got::text: break;
    }
    toml::table t;
    if (!parse_toml(text, t, why)) {
        warnings.push_back(std::string(LADDER_FILE) + ": " + why);
        return false;
    }
    const toml::array *names = t.get("order") ? t.get("order")->as_array() : nullptr;
    bool ok = names != nullptr;
    for (size_t k = 0; ok && k < names->size(); k++) {
        // value_exact takes a real string alone, without converting another type. One bad name
        // rejects the whole order, while an empty array is a valid ladder that names no battle.
        auto id = (*names)[k].value_exact<std::string>();
        ok = id && battle_name_ok(*id);
        if (ok)
            order.push_back(*id);
    }
    if (!ok) {
        warnings.push_back(std::string(LADDER_FILE) + ": order: expected the names of the battles, first to last, " +
                           "such as order = [\"lesson\", \"siege\"]");
        order.clear();
        return false;
    }
    return true;
}

}

bool battle_name_ok(const std::string &name)
{
    if (name.empty() || name.size() > 64)
        return false;
    // The ranges are spelled out so the locale plays no part. With no dot or slash let in, a name
    // joined to battles/ stays in that folder.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::string own_battles_root()
{
    std::string folder, why;
    // An empty root tells battles_in that there is no own folder to look in.
    return user_folder(user_place::data, folder, why) ? folder : "";
}

std::vector<battle_entry> battles_in(const std::string &data_root, const std::string &own_root,
                                     std::vector<std::string> &warnings)
{
    std::set<std::string> damaged;
    std::vector<battle_entry> found = root_battles(data_root, false, warnings, damaged), out;
    std::vector<std::string> order;
    if (ladder_order(data_root, order, warnings)) {
        for (const std::string &id : order) {
            auto it = std::find_if(found.begin(), found.end(), [&](const battle_entry &b) { return b.id == id; });
            if (it == found.end()) {
                // A damaged battle has been told of already.
                if (!damaged.count(id))
                    warnings.push_back(std::string(LADDER_FILE) + ": order: no battle named " + id);
                continue;
            }
            if (std::any_of(out.begin(), out.end(), [&](const battle_entry &b) { return b.id == id; })) {
                warnings.push_back(std::string(LADDER_FILE) + ": order: " + id + " is named twice");
                continue;
            }
            // Copied, not moved: found is searched again for later names and for the battles left
            // over.
            out.push_back(*it);
        }
        // The battles the ladder leaves out are the player's.
        for (battle_entry &b : found)
            if (std::none_of(out.begin(), out.end(), [&](const battle_entry &o) { return o.id == b.id; })) {
                // These follow the ladder in found's order; a ladder of no names makes them all
                // the player's.
                b.yours = true;
                out.push_back(b);
            }
    } else {
        out = found;
    }
    if (!own_root.empty())
        for (battle_entry &b : root_battles(own_root, true, warnings, damaged)) {
            // The data folder wins a shared name, so an id stands for one battle in the whole
            // list.
            if (find_battle(out, b.id)) {
                warnings.push_back(b.label + ": a battle of the data folder has that name; it is left out");
                continue;
            }
            out.push_back(std::move(b));
        }
    return out;
}

std::vector<battle_entry> battle_ladder(std::vector<std::string> &warnings)
{
    // The data root is the working directory, so the program must already be running in the data
    // folder.
    return battles_in(".", own_battles_root(), warnings);
}

const battle_entry *find_battle(const std::vector<battle_entry> &battles, const std::string &id)
{
    if (id.empty())
        return nullptr;
    // The pointer goes into battles itself and holds until that vector changes or goes away.
    for (const battle_entry &b : battles)
        if (b.id == id)
            return &b;
    return nullptr;
}

std::string battle_names(const std::vector<battle_entry> &battles)
{
    std::string all;
    // The ids gathered above hold no spaces, so the joined names stay distinct.
    for (const battle_entry &b : battles)
        all += (all.empty() ? "" : " ") + b.id;
    return all;
}

}
