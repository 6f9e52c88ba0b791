/*
 * Joins the session's front end to the browser page. A battle's recording begins in before_battle,
 * and after_battle sends the result to the page with the replay's file and name. A replay comes
 * the other way: the page hands over a path and the player's name for it, the name is kept until
 * the watching, and the file is then read, checked and run by a driver of its own. Saved texts go
 * through the page's storage, and a failure there comes back as a sentence in `why`.
 */
#include "hosts/browser/web_front.h"

#include "hosts/browser/page_calls.h"

#include "session/front/replay_list.h"
#include "session/replay/replay.h"
#include "session/replay/replay_dir.h"
#include "session/replay/replay_map.h"
#include "session/replay/replay_view.h"
#include "session/run/outcome.h"
#include "session/run/run_battle.h"

#include "game/vorn.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace web {

namespace {

// The map a replay is watched on, which the game reads by its name.
std::string watch_map;

}

// A missing text is an ordinary answer and leaves `why` alone; only unreadable sets it.
session::Store::got PageStore::read(const std::string &name, std::string &text, std::string &why)
{
    int failed = 0;
    char *v = page_storage_get(name.c_str(), &failed);
    if (failed) {
        why = "the page's storage cannot be used";
        return got::unreadable;
    }
    // Null also comes back when the storage fails, so `failed` has to be looked at first.
    if (!v)
        return got::none;
    text = v;
    // The page's text is ours to free, once it has been copied.
    std::free(v);
    // A text of exactly STORE_TEXT_MAX bytes passes. A longer one is refused, though `text`
    // already holds it.
    if (static_cast<long>(text.size()) > session::STORE_TEXT_MAX) {
        why = where(name) + ": longer than " + std::to_string(session::STORE_TEXT_MAX) + " bytes";
        return got::unreadable;
    }
    return got::text;
}

bool PageStore::write(const std::string &name, const std::string &text, std::string &why)
{
    if (page_storage_set(name.c_str(), text.c_str()))
        return true;
    why = where(name) + ": the page's storage does not take it";
    return false;
}

bool PageStore::set_aside(const std::string &name, std::string &why)
{
    if (page_storage_set_aside(name.c_str()))
        return true;
    why = where(name + ".bad") + ": the page's storage does not take it";
    return false;
}

void PageRecording::begin(unsigned int seed, const session::StagedBattle *battle)
{
    // Taken once here, so name() gives the same name however late it is asked for.
    started = std::time(nullptr);
    recording.record(session::Recording::to::file, BATTLE_REPLAY, seed);
    if (battle)
        recording.name_battle(battle->named(), battle->made(), &battle->judge);
}

std::string PageRecording::name() const { return session::replay_name(started); }

void tell_page_ended(const session::Driver &driver, bool last, const PageRecording &recording,
                     const session::StagedBattle *staged)
{
    const session::battle_outcome &o = driver.outcome();
    const session::verdict *v = staged ? &staged->judge.result() : nullptr;
    // The judge's winner counts once `decided` is 0 or more; with no judge, or a negative
    // `decided`, the driver's own outcome stands.
    const int winner = v && v->decided >= 0 ? v->winner : o.winner;
    // A battle that ended before any pass counts as 0 passes, not a negative number.
    long passes = driver.last_pass() > 0 ? driver.last_pass() : 0;
    // Held in locals so that the pointers from c_str() stay good through the call.
    std::string file = recording.file(), name = recording.name();
    page_ended(winner, o.start.player, o.left.player, o.start.computer, o.left.computer, static_cast<int>(passes),
               session::battle_length(passes).c_str(), static_cast<int>(passes), last ? 1 : 0,
               file.empty() ? nullptr : file.c_str(), name.c_str());
}

void tell_page_quit() { page_quit(); }

bool replay_handed(std::string &path, std::string &name)
{
    char p[512], n[512];
    // One size is passed for both buffers, so p and n must stay equally long.
    if (!page_replay_to_watch(p, n, sizeof p))
        return false;
    path = p;
    name = n;
    return true;
}

bool watch_replay(WebHost &device, const std::string &path, const std::string &name,
                  const std::vector<session::battle_entry> &battles, PageWatchers &watchers, bool goes_on,
                  std::string &why)
{
    // The messages name the file as the player knows it, not where the
    // page put it.
    auto named = [&](std::string text) {
        // The search goes on behind the name just put in, so a name that contains the path cannot
        // loop: with path "/tmp/r" and name "a/tmp/r", the next look starts at at + 7.
        for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + name.size()))
            text.replace(at, path.size(), name);
        return text;
    };
    // Sets `why` and tells the page in one step, so a refusal must return through here.
    auto refused = [&](const std::string &text) {
        why = text;
        page_watched(1, why.c_str(), goes_on ? 1 : 0);
        return false;
    };
    session::replay r;
    std::string problem, map;
    // The battle of the campaign it names, staged for as long as it is
    // watched.
    static session::StagedBattle staged;
    // Static, so the battle staged by the previous replay is still in it.
    staged.clear();
    if (!session::read_replay(path, r, problem) ||
        !session::map_for_battle_replay(r.header, name, "", battles, staged, map, problem, false))
        return refused(named(problem));
    // One written before replays named their maps: the battle of the list
    // whose map it was recorded on, or else the default battle.
    if (map.empty())
        map = session::replay_battle(path, battles);
    watch_map = map.empty() ? vorn::format::MAP_FILE : map;
    // The game keeps a bare pointer, so watch_map outlives this call, and the pointer is set again
    // after each assignment.
    vorn::mapfilename = watch_map.c_str();
    std::string differ = session::differing_data_message(r.header, name);
    if (!differ.empty())
        return refused(differ);

    session::Driver driver;
    session::ReplayViewer viewer(device, driver, r, name);
    viewer.stats = &watchers.stats;
    viewer.sound = &watchers.sound;
    viewer.music = &watchers.music;
    watchers.watch_with(driver);
    if (staged.staged())
        driver.watch(&staged.judge);
    page_watching(name.c_str());
    viewer.watch();
    // The last run's count line is a line of its own, as a battle's is.
    session::end_count_line();
    // Known only after the run, so the page can hear of a refusal after page_watching.
    if (driver.out_of_step())
        return refused("The replay went out of step: its battle did not end after pass " + std::to_string(r.last_pass));
    page_watched(0, "", goes_on ? 1 : 0);
    return true;
}

void PageFront::before_battle(const session::StagedBattle &b, unsigned int seed) { recording.begin(seed, &b); }

void PageFront::after_battle(const session::StagedBattle &b, const session::Driver &driver)
{
    tell_page_ended(driver, false, recording, &b);
}

void PageFront::settings_changed(const session::settings &s)
{
    watchers.sound.set_volume(s.volume);
    watchers.music.set_volume(s.music_volume);
}

bool PageFront::offers(const session::setting_row &r) const
{
    // The page has no window of its own; it records every battle, for the
    // player to save.
    return !r.window_only;
}

bool PageFront::battle_handed(std::string &id)
{
    char n[128];
    if (!page_battle_to_take(n, sizeof n))
        return false;
    id = n;
    return true;
}

void PageFront::battle_taken(const std::string &id, const std::string &name, const std::string &why)
{
    // An empty `why` goes out as null, which means the battle was listed.
    page_battle_taken(id.c_str(), name.c_str(), why.empty() ? nullptr : why.c_str());
}

bool PageFront::replay_handed(session::replay_item &item)
{
    std::string path;
    // handed_name changes only on success, and watch() reads it later. The web:: is needed, as the
    // method hides the free function.
    if (!web::replay_handed(path, handed_name))
        return false;
    item = session::replay_item{};
    item.file = path;
    return true;
}

bool PageFront::watch(const session::replay_item &item, const std::vector<session::battle_entry> &battles,
                      std::string &why)
{
    return watch_replay(device, item.file, handed_name, battles, watchers, true, why);
}

}
