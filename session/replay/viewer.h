// The replay viewer's controls, without a window: its speeds, what a key
// does, when a pass is shown and how long it stays, and the window title.
#pragma once

#include "session/input/ui.h"

#include <string>

namespace session {

// Passes shown per tick of the 60 Hz clock: several passes per shown
// picture at the high speeds, several ticks per pass at the low ones.
struct speed {
    int passes, ticks;
    const char *name;
};
constexpr int SPEED_COUNT = 7;
extern const speed SPEEDS[SPEED_COUNT];   // ¼× ½× 1× 2× 4× 8× 16×
constexpr int NORMAL_SPEED = 2;           // 1×

// restart is Home, to the start; back and forward go 10 seconds, to_end to
// the last pass (session/replay/replay_view.h); other is any other key, which
// leaves the end of the replay.
enum class viewer_key { none, pause, faster, slower, step, restart, leave, back, forward, to_end, statistics, other };

// What a key does in the viewer, in every host: Space pauses, + and -
// change the speed, "." steps, Home starts again, End goes to the end, Left
// and Right go 10 seconds, Esc (and the close button) leaves, S shows the
// statistics; any other key is `other`. A key's automatic repeat pauses,
// starts and ends nothing.
viewer_key viewer_key_for(const ui_event &e);

// What the viewer is doing, and what it does at each pass.
class Viewer {
public:
    void key(viewer_key k);
    // Pass `pass` has been drawn: whether it is shown, and for how many
    // ticks it stays up (0: the next pass comes at once). `last` is the
    // replay's last pass, which is always shown.
    struct turn {
        bool show;
        int ticks;
    };
    turn at_pass(long pass, long last);
    // While paused (and not stepping), the game waits.
    bool holding() const { return paused && !stepping; }
    bool paused_now() const { return paused; }
    int speed_index() const { return speed; }
    bool wants_restart() const { return restart; }
    bool wants_leave() const { return leave; }
    // A run from the beginning: the pause and the speed stay as they were.
    void restarted();

private:
    int speed = NORMAL_SPEED;
    bool paused = false, stepping = false, restart = false, leave = false;
    int due = 0;   // passes drawn since the last one shown
};

// "vorn — replay NAME — pass P / TOTAL — 4×", with " — paused" while
// paused; NAME is the file's name without its folder and ".vreplay".
std::string viewer_title(const std::string &file, long pass, long total, int speed, bool paused);

}
