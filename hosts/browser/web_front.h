// The front end in the page: the settings and the progress in the page's
// local storage, the screens told to the page, and each battle's result and
// replay, which the page offers to save. Replays come from the page (a file
// chosen or dropped onto it) and are watched in the canvas.
#pragma once

#include "hosts/browser/web_host.h"
#include "hosts/browser/web_sound.h"
#include "session/figures/battle_watchers.h"
#include "session/front/frontend.h"
#include "session/replay/recording.h"
#include "session/store/store.h"

#include <ctime>
#include <string>
#include <vector>

namespace web {

// The browser's local storage, a text by its name under "vorn.".
class PageStore : public session::Store {
public:
    got read(const std::string &name, std::string &text, std::string &why) override;
    bool write(const std::string &name, const std::string &text, std::string &why) override;
    bool set_aside(const std::string &name, std::string &why) override;
    std::string where(const std::string &name) const override { return "the page's storage (vorn." + name + ")"; }
};

// What reads every battle in the page and every replay watched there,
// with the page's sound and music that its cues go to.
struct PageWatchers : session::BattleWatchers {
    WebSound &sound;
    WebMusic &music;
    PageWatchers(const session::SoundBank &bank, WebSound &sound, const session::MusicBank &music_bank, WebMusic &music)
        : BattleWatchers(bank, &sound, music_bank, &music), sound(sound), music(music)
    {
    }
};

// Where a battle is recorded, in the page's memory: the page reads it from
// there when it offers the replay.
constexpr const char *BATTLE_REPLAY = "/tmp/battle.vreplay";

// A battle's recording: begun before it with its seed, and when it is over
// the replay's file and the name it is saved under (by when the battle
// began); "" when nothing was recorded.
class PageRecording {
public:
    explicit PageRecording(session::Driver &driver) { driver.watch(&recording); }
    void begin(unsigned int seed, const session::StagedBattle *battle = nullptr);
    std::string file() const { return recording.replay_file(); }
    std::string name() const;

private:
    session::Recording recording;
    std::time_t started = 0;
};

// A replay the page was handed (chosen or dropped), once: where the page put
// it and the name the player knows it by.
bool replay_handed(std::string &path, std::string &name);

// Watches it on the page's device: read and checked against its map and data as the native
// programs do, with their messages; the battles of the list find the map of
// a replay written before replays named their maps. False, with why (the
// page told too), when it is refused. `goes_on`: the game goes on after it
// (the front end), rather than waiting for the next replay.
bool watch_replay(WebHost &device, const std::string &path, const std::string &name,
                  const std::vector<session::battle_entry> &battles, PageWatchers &watchers, bool goes_on,
                  std::string &why);

class PageFront : public session::FrontHost, public session::FrontReplays {
public:
    PageFront(WebHost &device, PageRecording &recording, PageWatchers &watchers)
        : device(device), recording(recording), watchers(watchers)
    {
    }

    void before_battle(const session::StagedBattle &b, unsigned int seed) override;
    void after_battle(const session::StagedBattle &b, const session::Driver &driver) override;
    bool offers(const session::setting_row &r) const override;
    // The page lists no replays: it is handed them.
    bool listed() const override { return false; }
    void settings_changed(const session::settings &s) override;
    bool battle_handed(std::string &id) override;
    void battle_taken(const std::string &id, const std::string &name, const std::string &why) override;
    bool replay_handed(session::replay_item &item) override;
    bool watch(const session::replay_item &item, const std::vector<session::battle_entry> &battles,
               std::string &why) override;

private:
    WebHost &device;
    PageRecording &recording;
    PageWatchers &watchers;
    std::string handed_name;
};

// The player quit the front end: the page says so and offers to start again.
void tell_page_quit();

// Tells the page how a battle ended, with its replay (none: ""), and who
// won by its objective where the judge of a battle of the campaign
// (`staged`, or null) decided it; `last` says whether the game then stops
// (a battle named by the page's parameters) or goes on (the front end).
void tell_page_ended(const session::Driver &driver, bool last, const PageRecording &recording,
                     const session::StagedBattle *staged = nullptr);

}
