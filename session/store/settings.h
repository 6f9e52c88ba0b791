// The player's settings, kept between runs in the settings store as
// "settings.toml":
//
//   scale = 0              # the window: 0 as large as fits (up to 3), or 1..8
//   full_screen = false    # the window fills the screen
//   keep_pointer = true    # the pointer stays in the window during a battle
//   volume = 80            # the sound, 0..100
//   assist = true          # box, groups and double-click
//   record_replays = true  # every battle into the replay folder
//
// A missing file means the defaults. A file that cannot be read or is not
// TOML gives one warning and the defaults; a setting of the wrong kind or
// out of its range gives one warning (for the whole file) and its default.
// Unknown keys are ignored. The file is only written when the player
// changes a setting, and then whole.
#pragma once

#include "session/store/store.h"

#include <string>

namespace session {

struct settings {
    static constexpr int MAX_SCALE = 8;
    int scale = 0;   // 0: as large as fits, up to 3
    bool full_screen = false;
    bool keep_pointer = true;
    int volume = 80;   // 0..100, for the sound
    bool assist = true;
    bool record_replays = true;

    bool operator==(const settings &o) const;
    bool operator!=(const settings &o) const { return !(*this == o); }
};

constexpr const char *SETTINGS_NAME = "settings.toml";

// Reads the settings from their text; false, with the warning, when
// anything in it was wrong (the rest is taken, the wrong ones default).
bool settings_from_text(const std::string &text, settings &s, std::string &warning);
std::string settings_text(const settings &s);

// The settings of the store; one warning line on stderr ("vorn: ...") when
// they are damaged.
settings load_settings(Store &store);
// Keeps the settings that the player changed from `before` to `after`:
// under the store's lock the file is read again, those settings go into
// it (the others stay as another game may have left them; the defaults
// where the file is missing or damaged), and it is written whole once it
// reads back as itself. One warning line on stderr and false when it
// cannot.
bool save_settings(Store &store, const settings &before, const settings &after);
// `now` with the settings that differ between `before` and `after` taken
// from `after`.
settings changed_settings(const settings &now, const settings &before, const settings &after);

}
