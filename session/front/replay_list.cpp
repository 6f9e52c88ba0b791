/*
 * Turns a folder of replay files into rows for the front end, newest first. Names are filtered,
 * sorted and cut to the wanted number before a file is opened, so only the replays that will be
 * listed are parsed. The header then gives the battle: by the id it carries, or else by matching
 * its map's SHA-256 against those of the listed battles' files. These hashes are kept in one
 * static table that both public functions use.
 */
#include "session/front/replay_list.h"

#include "session/replay/datahash.h"
#include "session/replay/replay.h"
#include "session/replay/replay_dir.h"

#include "game/vorn.h"

#include <algorithm>
#include <dirent.h>
#include <map>
#include <sys/stat.h>

namespace session {

namespace {

// The first entry for the map file counts; a header without one gives "", which battle_of_hash
// takes as no match.
std::string map_hash(const replay &r)
{
    for (const auto &d : r.header.data)
        if (d.first == vorn::format::MAP_FILE)
            return d.second;
    return "";
}

// The SHA-256 of each battle's map, worked out once.
const std::map<std::string, std::string> &map_hashes(const std::vector<battle_entry> &battles)
{
    // Keyed by path: a file hashed once is not read again while the program runs, even if its
    // contents change.
    static std::map<std::string, std::string> known;
    for (const battle_entry &b : battles)
        if (!known.count(b.file))
            known[b.file] = sha256_file(b.file);
    return known;
}

std::string battle_of_hash(const std::string &hash, const std::vector<battle_entry> &battles)
{
    const auto &known = map_hashes(battles);
    for (const battle_entry &b : battles) {
        auto it = known.find(b.file);
        // The test for "" keeps a replay that records no map from matching a file whose own hash
        // is empty.
        if (!hash.empty() && it != known.end() && it->second == hash)
            return b.file;
    }
    return "";
}

}

std::string replay_battle(const std::string &replay_file, const std::vector<battle_entry> &battles)
{
    replay r;
    std::string problem;
    if (!read_replay(replay_file, r, problem, replay_events::counted))
        return "";
    return battle_of_hash(map_hash(r), battles);
}

std::vector<replay_item> newest_replays(const std::string &folder, int most, const std::vector<battle_entry> &battles)
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(folder.c_str())) {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): this folder's stream is read by this thread alone
        while (const dirent *e = ::readdir(d)) {
            std::string n = e->d_name;
            struct stat st;
            // lstat does not follow links, so a symbolic link is left out even when it points to a
            // replay.
            if (replay_name_shape(n) && ::lstat((folder + "/" + n).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                names.push_back(n);
        }
        ::closedir(d);
    }
    // The names sort by the time the battles began; a second battle begun
    // in the same second has -2 after the time, which sorts after it.
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        // With equal times the longer name is the later one and goes first: -10 comes before -9,
        // which comparing the text alone would turn round.
        std::string ta = a.substr(0, 19), tb = b.substr(0, 19);
        return ta != tb ? ta > tb : a.size() != b.size() ? a.size() > b.size() : a > b;
    });
    if (static_cast<int>(names.size()) > most)
        names.resize(static_cast<size_t>(most));
    std::vector<replay_item> out;
    for (const std::string &n : names) {
        replay_item it;
        it.file = folder + "/" + n;
        // Cuts at fixed places, the hour at 11 and the minute at 14; the names passed
        // replay_name_shape above.
        it.when = n.substr(0, 10) + " " + n.substr(11, 2) + ":" + n.substr(14, 2);
        replay r;
        std::string problem;
        // A replay that cannot be read keeps its row, with its file and time but no battle or
        // length.
        if (!read_replay(it.file, r, problem, replay_events::counted)) {
            it.outcome = "broken";
            out.push_back(it);
            continue;
        }
        // A battle of the campaign names itself, with its level and its
        // variant where it has more; one from before, by its map.
        if (const battle_entry *b = find_battle(battles, r.header.battle.id)) {
            it.battle = b->name;
            if (r.header.battle.level != level_key(NORMAL_LEVEL))
                it.battle += ", " + r.header.battle.level;
            if (b->def.variants.size() > 1)
                it.battle +=
                    ", " + std::to_string(r.header.battle.variant) + " of " + std::to_string(b->def.variants.size());
        } else {
            std::string file = battle_of_hash(map_hash(r), battles);
            for (const battle_entry &b2 : battles)
                if (b2.file == file)
                    it.battle = b2.name;
        }
        // The order of the tests matters. An incomplete replay is cut off whatever else it holds;
        // a verdict other than 0 outranks the way the battle ended, so judged -1 is "lost" even
        // with a winner of 1; without a verdict only a wipe-out is won or lost.
        it.outcome = !r.complete                  ? "cut off"
                     : r.judged                   ? (r.judged > 0 ? "won" : "lost")
                     : r.how == ending::wiped_out ? (r.winner > 0 ? "won" : "lost")
                                                  : "left";
        it.length = battle_length(r.last_pass);
        out.push_back(it);
    }
    return out;
}

}
