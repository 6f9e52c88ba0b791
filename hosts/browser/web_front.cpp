#include "hosts/browser/web_front.h"

#include "hosts/browser/page_calls.h"

#include "session/front/replay_list.h"
#include "session/replay/replay.h"
#include "session/replay/replay_dir.h"
#include "session/replay/replay_map.h"
#include "session/replay/replay_view.h"
#include "session/run/outcome.h"

#include "game/vorn.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace web {

namespace {

// The text under vorn.NAME, in memory the caller frees; null when there is
// none, or when the storage cannot be used (*failed set).
EM_JS(char *, storage_get, (const char *name, int *failed), {
    try {
        var v = window.localStorage.getItem("vorn." + UTF8ToString(name));
        return v == null ? 0 : allocateUTF8(v);
    } catch (e) {
        HEAP32[failed >> 2] = 1;
        return 0;
    }
});

EM_JS(int, storage_set, (const char *name, const char *text), {
    try {
        window.localStorage.setItem("vorn." + UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, storage_set_aside, (const char *name), {
    try {
        var key = "vorn." + UTF8ToString(name);
        var v = window.localStorage.getItem(key);
        if (v != null)
            window.localStorage.setItem(key + ".bad", v);
        window.localStorage.removeItem(key);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, page_quit, (), { vornPage.quit(); });

EM_JS(void, page_ended,
      (int winner, int player_start, int player_left, int computer_start, int computer_left, int passes,
       const char *length, int last_pass, int last, const char *replay_path, const char *replay_name),
      {
          var result = {
              winner : winner,
              player : {start : player_start, left : player_left},
              computer : {start : computer_start, left : computer_left},
              passes : passes,
              length : UTF8ToString(length),
              lastPass : last_pass,
              replay : replay_path ? {path : UTF8ToString(replay_path), name : UTF8ToString(replay_name)} : null
          };
          if (last)
              vornPage.ended(result);
          else
              vornPage.battleEnded(result);
      });

// A replay the page was handed to watch: where it put it, and the name it
// goes by; 0 when there is none.
EM_JS(int, page_replay_to_watch, (char *path, char *name, int size), {
    var r = vornPage.replayToWatch();
    if (!r)
        return 0;
    stringToUTF8(r.path, path, size);
    stringToUTF8(r.name, name, size);
    return 1;
});

EM_JS(void, page_watching, (const char *name), { vornPage.watching(UTF8ToString(name)); });
EM_JS(void, page_watched, (int refused, const char *text, int goes_on),
      { vornPage.watched(refused != 0, UTF8ToString(text), goes_on != 0); });

// The map a replay is watched on, which the game reads by its name.
std::string watch_map;

}

session::Store::got PageStore::read(const std::string &name, std::string &text, std::string &why)
{
    int failed = 0;
    char *v = storage_get(name.c_str(), &failed);
    if (failed) {
        why = "the page's storage cannot be used";
        return got::unreadable;
    }
    if (!v)
        return got::none;
    text = v;
    std::free(v);
    if (static_cast<long>(text.size()) > session::STORE_TEXT_MAX) {
        why = where(name) + ": longer than " + std::to_string(session::STORE_TEXT_MAX) + " bytes";
        return got::unreadable;
    }
    return got::text;
}

bool PageStore::write(const std::string &name, const std::string &text, std::string &why)
{
    if (storage_set(name.c_str(), text.c_str()))
        return true;
    why = where(name) + ": the page's storage does not take it";
    return false;
}

bool PageStore::set_aside(const std::string &name, std::string &why)
{
    if (storage_set_aside(name.c_str()))
        return true;
    why = where(name + ".bad") + ": the page's storage does not take it";
    return false;
}

void PageRecording::begin(unsigned int seed, const session::StagedBattle *battle)
{
    started = std::time(nullptr);
    recording.record(session::Recording::to::file, BATTLE_REPLAY, seed);
    if (battle)
        recording.name_battle(battle->named(), battle->made(), &battle->judge);
}

std::string PageRecording::name() const { return session::replay_name(started); }

void tell_page_ended(const session::Driver &driver, bool last, const PageRecording &recording)
{
    const session::battle_outcome &o = driver.outcome();
    long passes = driver.last_pass() > 0 ? driver.last_pass() : 0;
    std::string file = recording.file(), name = recording.name();
    page_ended(o.winner, o.start.player, o.left.player, o.start.computer, o.left.computer, static_cast<int>(passes),
               session::battle_length(passes).c_str(), static_cast<int>(passes), last ? 1 : 0,
               file.empty() ? nullptr : file.c_str(), name.c_str());
}

void tell_page_quit() { page_quit(); }

bool replay_handed(std::string &path, std::string &name)
{
    char p[512], n[512];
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
        for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + name.size()))
            text.replace(at, path.size(), name);
        return text;
    };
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
    staged.clear();
    if (!session::read_replay(path, r, problem) ||
        !session::map_for_battle_replay(r.header, name, "", battles, staged, map, problem, false))
        return refused(named(problem));
    // One written before replays named their maps: the battle of the list
    // whose map it was recorded on, or else the default battle.
    if (map.empty())
        map = session::replay_battle(path, battles);
    watch_map = map.empty() ? vorn::format::MAP_FILE : map;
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
    std::fputc('\n', stdout);
    if (driver.out_of_step())
        return refused("The replay went out of step: its battle did not end after pass " + std::to_string(r.last_pass));
    page_watched(0, "", goes_on ? 1 : 0);
    return true;
}

void PageFront::before_battle(const session::StagedBattle &b, unsigned int seed) { recording.begin(seed, &b); }

void PageFront::after_battle(const session::StagedBattle &, const session::Driver &driver)
{
    tell_page_ended(driver, false, recording);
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

bool PageFront::replay_handed(session::replay_item &item)
{
    std::string path;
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
