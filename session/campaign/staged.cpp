/*
 * Turns a battle entry into a map file the game can open, and undoes that again. stage() reads the
 * battle's map, composes it for the variant and level, settles which file is played, then hashes
 * it, points vorn::mapfilename at it and starts the judge; clear() takes these back and runs
 * before each staging and on destruction. The map name is shared by the whole program, so one
 * battle at a time is the game's. Replays come in through map_for_battle_replay, which stages the
 * same way and then compares hashes.
 */
#include "session/campaign/staged.h"

#include "session/campaign/compose.h"
#include "session/campaign/random_battle.h"
#include "session/files/folders.h"
#include "session/files/whole_file.h"
#include "session/replay/datahash.h"
#include "session/replay/replay_map.h"

#include "game/vorn.h"
#include "kit/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace session {

namespace {

// The maps made for battles that are still to go, for a program that ends
// through exit() (the game's fatal exit) before their battles do. The set
// is never destroyed: the exit hook and battles ended while the program
// winds down still look at it after every static is gone.
std::set<std::string> &made_maps()
{
    static auto *files = new std::set<std::string>;
    return *files;
}

// Run by exit(). Emptying the set afterwards leaves nothing to remove twice.
void remove_made_maps()
{
    for (const std::string &f : made_maps())
        ::unlink(f.c_str());
    made_maps().clear();
}

// A new file of the player's alone in the folder for such files.
bool write_made_map(const std::vector<uint8_t> &bytes, std::string &path, std::string &why)
{
    // A relative TMPDIR is passed over for /tmp, so the map's path is always absolute.
    std::string tmp = environment("TMPDIR");
    std::string folder = !tmp.empty() && tmp[0] == '/' ? tmp : "/tmp";
    std::string name = folder + "/vorn-battle-XXXXXX.map";
    std::vector<char> templ(name.begin(), name.end());
    templ.push_back('\0');
    // mkstemps writes the chosen name into its argument, hence the writable, null-ended copy; 4 is
    // the length of ".map", which stays after the replaced X's.
    int fd = ::mkstemps(templ.data(), 4);
    if (fd < 0) {
        why = "cannot make the battle's map in " + folder + ": " + kit::error_text(errno);
        return false;
    }
    path = templ.data();
    // Without the hook (only 32 are sure to be had) a fatal exit leaves the
    // map behind in the folder of temporary files.
    static bool hooked = false;
    if (!hooked)
        hooked = std::atexit(remove_made_maps) == 0;
    // Noted before the map is written, so an exit during the writing still removes the file.
    made_maps().insert(path);
    // The name is taken; the map takes its place whole.
    ::close(fd);
    file_written w = write_whole_file(path, bytes.data(), bytes.size(), whole_file{0600, false});
    if (!w) {
        why = "cannot write the battle's map " + path + ": " + w.why;
        ::unlink(path.c_str());
        made_maps().erase(path);
    }
    return w.ok;
}

}

StagedBattle::~StagedBattle() { clear(); }

void StagedBattle::clear()
{
    // Only a file written by stage() is deleted; when made_ is false, map_ is the battle's own
    // file and must stay on disk.
    if (made_) {
        ::unlink(map_.c_str());
        made_maps().erase(map_);
    }
    // Compared before map_ is emptied, and reset only if the game still points here, so a map name
    // set since by something else is left alone.
    if (!map_.empty() && vorn::mapfilename == map_.c_str())
        vorn::mapfilename = vorn::format::MAP_FILE;
    map_.clear();
    hash_.clear();
    bytes_.clear();
    made_ = false;
    // The judge was given the address of entry_.def and lets go of it here.
    judge.judge(nullptr);
}

bool StagedBattle::stage(const battle_entry &b, int level, int variant, unsigned int seed, std::string &why)
{
    clear();
    int count = static_cast<int>(b.def.variants.size());
    // Variants count from 0 here but from 1 in the message: asking for 3 of a battle with 3 says
    // it has 3 variants, not 4. A negative number passes and leaves the pick to the seed below.
    if (variant >= count) {
        why = b.id + " has " + std::to_string(count) + (count == 1 ? " variant" : " variants") + ", not " +
              std::to_string(variant + 1);
        return false;
    }
    std::vector<uint8_t> own, composed;
    if (!read_map_file(b.file, own, why))
        return false;
    int v = variant >= 0 ? variant : variant_for_seed(seed, count);
    if (!compose_map(b.def, b.label, own, v, level, composed, why))
        return false;
    entry_ = b;
    variant_ = v;
    level_ = level;
    bytes_ = composed;
    // This choice sets made_, by which clear() later knows whether the file is its to delete.
    if (composed == own) {
        map_ = b.file;
    } else if (!write_made_map(composed, map_, why)) {
        return false;
    } else {
        made_ = true;
    }
    // Hashes the file on disk rather than the bytes in memory, as map_for_battle_replay does when
    // it compares.
    hash_ = sha256_file(map_);
    // Must follow the last change to map_, whose text the game is given; clear() resets the name
    // before changing map_ again.
    vorn::mapfilename = map_.c_str();
    // The judge gets the copy in entry_, not the caller's `b`, which may be gone before the battle
    // ends.
    judge.judge(&entry_.def);
    return true;
}

// Read from the composed map, so what the variant and level changed is counted.
std::vector<placed_unit> StagedBattle::units(bool player) const { return map_units(bytes_, player); }

bool StagedBattle::view_on_army(int &x, int &y) const
{
    // An empty army is turned away below, before the averages would divide by zero.
    std::vector<placed_unit> army = units(true);
    if (!staged() || !entry_.def.view_on_army || army.empty())
        return false;
    if (std::all_of(army.begin(), army.end(),
                    [](const placed_unit &u) { return u.x < vorn::VIEW_SQUARES && u.y < vorn::VIEW_SQUARES; }))
        return false;
    long sx = 0, sy = 0;
    for (const placed_unit &u : army) {
        sx += u.x;
        sy += u.y;
    }
    // The mean position, rounded down: units at x 40 and 45 give 42.
    x = static_cast<int>(sx / static_cast<long>(army.size()));
    y = static_cast<int>(sy / static_cast<long>(army.size()));
    return true;
}

// The variant is counted from 1 here; map_for_battle_replay takes the 1 off again.
named_battle StagedBattle::named() const { return {entry_.id, variant_ + 1, level_key(level_), hash_, entry_.random}; }

std::string StagedBattle::said() const
{
    if (!entry_.random.empty())
        return entry_.name + " (the random battle " + entry_.random + "), " + level_key(level_) + " level";
    return entry_.name + " (" + entry_.id + "), variant " + std::to_string(variant_ + 1) + " of " +
           std::to_string(entry_.def.variants.size()) + ", " + level_key(level_) + " level";
}

std::string StagedBattle::title() const
{
    std::string t = entry_.name + ", " + level_key(level_) + " level";
    if (entry_.def.variants.size() > 1)
        t += ", variant " + std::to_string(variant_ + 1) + " of " + std::to_string(entry_.def.variants.size());
    return t;
}

void name_in_report(const StagedBattle &staged, report_source &source)
{
    const verdict &v = staged.judge.result();
    source.battle = staged.entry().id;
    source.title = staged.entry().name;
    source.variant = staged.variant() + 1;
    source.level = level_key(staged.level());
    source.practice = v.practice;
    // The winner and objective are filled in only for a decided battle that an objective ended;
    // otherwise both fields keep what the caller had in them. The check on the objective also
    // keeps a negative index out of the list.
    if (staged.judge.battle() && v.decided >= 0 && v.objective >= 0) {
        source.judged = v.winner;
        source.objective = objective_words(staged.judge.battle()->objectives[static_cast<size_t>(v.objective)]);
    }
}

bool stage_named(const std::string &id, int level, int variant, unsigned int seed, StagedBattle &staged,
                 std::string &why, std::vector<std::string> &warnings)
{
    std::vector<battle_entry> battles = battle_ladder(warnings);
    const battle_entry *b = find_battle(battles, id);
    if (!b) {
        why = "no battle named " + id +
              (battles.empty() ? "; there are none" : "; the battles are: " + battle_names(battles));
        return false;
    }
    // `b` points into the local list, which is gone on return; stage() keeps its own copy of the
    // entry.
    return staged.stage(*b, level, variant, seed, why);
}

bool map_for_battle_replay(const replay_header &h, const std::string &file, const std::string &given,
                           const std::vector<battle_entry> &battles, StagedBattle &staged, std::string &map,
                           std::string &problem, bool map_option)
{
    // A map given outright, or a replay that names no battle, is settled without staging, and
    // `staged` is left as it was.
    if (!given.empty() || h.battle.id.empty())
        return map_for_replay(h, file, given, map, problem, map_option);
    // A random battle is made again from its code.
    battle_entry random;
    if (!h.battle.random.empty() && !random_battle(h.battle.random, ".", random, problem)) {
        problem = file + " was played in a random battle that cannot be made here: " + problem;
        return false;
    }
    // `random` lives to the end of the function, so the pointer holds through the staging below.
    const battle_entry *b = h.battle.random.empty() ? find_battle(battles, h.battle.id) : &random;
    int level = level_of(h.battle.level);
    const std::string played =
        file + " was played in the " + (h.battle.random.empty() ? "battle " : "random battle ") + h.battle.id;
    if (!b) {
        problem = played + ", which is not among the battles here";
        return false;
    }
    if (level < 0) {
        problem = played + " at a level this game does not know: " + h.battle.level;
        return false;
    }
    // Replays count variants from 1 and stage() from 0: variant 2 is asked for as 1, and the seed
    // then has no say.
    if (!staged.stage(*b, level, h.battle.variant - 1, h.seed, problem)) {
        problem = played + ": " + problem;
        return false;
    }
    // Replaces the judge setting stage() has just made, so it has to come after it.
    staged.judge.judge(&staged.entry().def, false);
    // The same name, variant and level can still make a different map if the battle's files have
    // changed. Clearing then keeps the game from being left pointed at the wrong map.
    if (sha256_file(staged.map()) != h.battle.map_hash) {
        problem = played + ", whose map here is another than the one it was played on";
        staged.clear();
        return false;
    }
    map = staged.map();
    return true;
}

}
