/*
 * Turns the player's input into viewer keys and decides, pass by pass, what is shown and for how
 * long. Keys change the speed, pause and step state, which at_pass reads when the next pass
 * arrives.
 */
#include "session/replay/viewer.h"

#include "session/files/paths.h"

namespace session {

// Passes per picture, ticks per picture, name: {1, 4} holds each pass for four ticks, {8, 1} shows
// every eighth for one. Ordered from slow to fast, as key() moves by one index.
const speed SPEEDS[SPEED_COUNT] = {
    {1, 4, "\u00bc\u00d7"}, {1, 2, "\u00bd\u00d7"}, {1, 1, "1\u00d7"},   {2, 1, "2\u00d7"},
    {4, 1, "4\u00d7"},      {8, 1, "8\u00d7"},      {16, 1, "16\u00d7"},
};

viewer_key viewer_key_for(const ui_event &e)
{
    if (e.kind == ui_event::close)
        return viewer_key::leave;
    if (e.kind != ui_event::key)
        return viewer_key::none;
    // Drops the repeats of a held key; otherwise holding space would keep flipping the pause.
    auto once = [&](viewer_key k) { return e.repeat ? viewer_key::none : k; };
    switch (e.what) {
    case ui_key::none: return viewer_key::none;
    case ui_key::space: return once(viewer_key::pause);
    case ui_key::home: return once(viewer_key::restart);
    case ui_key::end: return once(viewer_key::to_end);
    case ui_key::left: return viewer_key::back;
    case ui_key::right: return viewer_key::forward;
    case ui_key::esc: return viewer_key::leave;
    case ui_key::character:
        switch (e.ch) {
        case '+': return viewer_key::faster;
        case '-': return viewer_key::slower;
        case '.': return viewer_key::step;
        case 's': return once(viewer_key::statistics);
        default: return once(viewer_key::other);
        }
    default: return once(viewer_key::other);
    }
}

void Viewer::key(viewer_key k)
{
    switch (k) {
    case viewer_key::pause:
        paused = !paused;
        stepping = false;
        break;
    case viewer_key::faster:
        if (speed + 1 < SPEED_COUNT)
            speed++;
        break;
    case viewer_key::slower:
        if (speed > 0)
            speed--;
        break;
    case viewer_key::step:
        // A step counts only while paused, and waits for the next at_pass.
        if (paused)
            stepping = true;
        break;
    case viewer_key::restart: restart = true; break;
    case viewer_key::leave: leave = true; break;
    // These change nothing here; ReplayViewer::take acts on them itself.
    case viewer_key::none:
    case viewer_key::back:
    case viewer_key::forward:
    case viewer_key::to_end:
    case viewer_key::statistics:
    case viewer_key::other: break;
    }
}

Viewer::turn Viewer::at_pass(long pass, long last)
{
    // A step is one pass: the one just drawn, shown, and paused again.
    bool stepped = stepping;
    stepping = false;
    const struct speed &s = SPEEDS[speed];
    due++;
    // At 4× pass 0 is shown and resets the count, then 4, 8 and so on; the first and last passes
    // are shown at whatever speed.
    if (pass == 0 || pass >= last || paused || stepped || due >= s.passes) {
        due = 0;
        // Zero ticks while paused: the caller has to hold the picture itself.
        return {true, paused ? 0 : s.ticks};
    }
    return {false, 0};
}

void Viewer::restarted()
{
    // Speed and pause are left alone, so they carry over into the next run.
    restart = false;
    stepping = false;
    due = 0;
}

std::string viewer_title(const std::string &file, long pass, long total, int speed, bool paused)
{
    std::string name = without_suffix(base_name(file), REPLAY_SUFFIX);
    // `speed` is an index into SPEEDS and must be within it.
    std::string t = "vorn \u2014 replay " + name + " \u2014 pass " + std::to_string(pass) + " / " +
                    std::to_string(total) + " \u2014 " + SPEEDS[speed].name;
    if (paused)
        t += " \u2014 paused";
    return t;
}

}
