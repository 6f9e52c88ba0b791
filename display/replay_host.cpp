/*
 * Replays a recorded battle through the game's own page flips. After each pass playback is stepped
 * on, while the window's presses go to the viewer, which decides whether a pass is shown and for
 * how many ticks. Leaving, restarting and reaching the last pass end a run the same way: a quit
 * request makes the game read Esc, and the flips that follow are no longer played. begin_run has
 * to come before each run, since the pass counts, the winding-down flag and the playback position
 * outlast the previous one.
 */
#include "replay_host.h"

#include "console.h"
#include "dos.h"
#include "trace.h"
#include "xkit.h"

#include <SDL.h>

namespace display {

namespace {

viewer_key key_for(const press &p)
{
    if (p.kind == press::close)
        return viewer_key::leave;
    if (p.kind != press::key)
        return viewer_key::none;
    switch (p.keycode) {
    // Automatic repeats are dropped for Space and Home, so holding Space does not flicker between
    // paused and running; the speed and step keys do repeat.
    case SDLK_SPACE: return p.repeat ? viewer_key::none : viewer_key::pause;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return viewer_key::faster;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return viewer_key::slower;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD: return viewer_key::step;
    case SDLK_HOME:
    case SDLK_KP_7: return p.repeat ? viewer_key::none : viewer_key::restart;
    case SDLK_ESCAPE: return viewer_key::leave;
    default: return viewer_key::none;
    }
}

}

ReplayHost::ReplayHost(SdlHost &window, const sim::replay &r, const std::string &file)
    : window(window), rp(r), file(file), playback(r.events)
{
}

void ReplayHost::begin_run()
{
    flips = played = 0;
    shown = -1;
    winding_down = out_of_step_ = false;
    playback.rewind();
    viewer.restarted();
    console_reset();
    dos::reset_keyboard();
    MouseButtonStatus = 0;
}

void ReplayHost::take_keys()
{
    for (const press &p : window.take_presses())
        viewer.key(key_for(p));
}

void ReplayHost::title(long pass)
{
    std::string t = viewer_title(file, pass, rp.last_pass, viewer.speed_index(), viewer.paused_now());
    if (t != title_now) {
        window.set_title(t);
        title_now = t;
    }
}

void ReplayHost::show(long pass)
{
    window.present();
    shown = pass;
    title(pass);
}

void ReplayHost::page_flipped()
{
    long pass = flips++;
    if (winding_down) {
        // A pass after the replay's end that the battle was to stop before.
        if (rp.complete && !viewer.wants_leave() && !viewer.wants_restart())
            out_of_step_ = true;
        return;
    }
    played = pass;
    last_flip = std::chrono::steady_clock::now();
    if (pass == 0) {
        first_flip = last_flip;
        sim::name_units();
    }
    if (trace)
        sim::write_trace(trace, pass);

    if (timedemo) {
        show(pass);
        take_keys();
    } else {
        Viewer::turn t = viewer.at_pass(pass, rp.last_pass);
        if (t.show) {
            window.start_tick();
            show(pass);
        }
        take_keys();
        // The first tick was fixed before the picture was presented, so the time spent drawing
        // counts towards it; with 3 ticks, start_tick runs only twice more here.
        for (int k = 0; k < t.ticks && !viewer.wants_leave() && !viewer.wants_restart(); k++) {
            if (k)
                window.start_tick();
            window.wait_tick();
            take_keys();
        }
        // Holding goes on tick by tick so that keys are still answered. A pass skipped at speed is
        // shown now, so the picture matches the pass held on.
        while (viewer.holding() && !viewer.wants_leave() && !viewer.wants_restart()) {
            if (shown != pass)
                show(pass);
            title(pass);
            window.start_tick();
            window.wait_tick();
            take_keys();
        }
        title(shown);
    }

    if (viewer.wants_leave() || viewer.wants_restart() || pass >= rp.last_pass) {
        // The game reads Esc in the next pass and ends; that pass is not
        // part of the replay and is neither shown nor traced.
        console_request_quit();
        winding_down = true;
        return;
    }
    playback.after_flip(pass);
}

void ReplayHost::text_mode()
{
    // A restart leaves the window open for the next run, and without a flip there is no last
    // picture to hold.
    if (flips == 0 || viewer.wants_restart())
        return;
    if (!viewer.wants_leave() && !timedemo) {
        // The last picture stays until a key or a click; Home watches the
        // battle again.
        press p = window.hold(nullptr, 0);
        viewer.key(p.kind == press::key && key_for(p) == viewer_key::restart ? viewer_key::restart : viewer_key::none);
        if (viewer.wants_restart())
            return;
    }
    window.text_mode();
}

}
