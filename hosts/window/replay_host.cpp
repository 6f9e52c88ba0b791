#include "replay_host.h"

#include "report.h"
#include "stats_view.h"

#include <SDL.h>

namespace win {

namespace {

// The fastest speed at which a replay's sounds are heard: 2x.
constexpr int FASTEST_HEARD = session::NORMAL_SPEED + 1;

session::viewer_key key_for(const press &p)
{
    if (p.kind == press::close)
        return session::viewer_key::leave;
    if (p.kind != press::key)
        return session::viewer_key::none;
    switch (p.keycode) {
    case SDLK_SPACE: return p.repeat ? session::viewer_key::none : session::viewer_key::pause;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return session::viewer_key::faster;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return session::viewer_key::slower;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD: return session::viewer_key::step;
    case SDLK_HOME:
    case SDLK_KP_7: return p.repeat ? session::viewer_key::none : session::viewer_key::restart;
    case SDLK_ESCAPE: return session::viewer_key::leave;
    default: return session::viewer_key::none;
    }
}

}

ReplayHost::ReplayHost(SdlHost &window, session::Driver &driver, const session::replay &r, const std::string &file)
    : window(window), driver(driver), rp(r), file(file)
{
}

void ReplayHost::begin_run()
{
    shown = -1;
    viewer.restarted();
}

void ReplayHost::take_keys()
{
    for (const press &p : window.take_presses())
        viewer.key(key_for(p));
}

void ReplayHost::title(long pass)
{
    std::string t = session::viewer_title(file, pass, rp.last_pass, viewer.speed_index(), viewer.paused_now());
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

void ReplayHost::flip(long pass)
{
    if (sound)
        sound->set_hushed(timedemo || viewer.speed_index() > FASTEST_HEARD);
    if (timedemo) {
        show(pass);
        take_keys();
    } else {
        session::Viewer::turn t = viewer.at_pass(pass, rp.last_pass);
        if (t.show) {
            window.start_tick();
            show(pass);
        }
        take_keys();
        for (int k = 0; k < t.ticks && !viewer.wants_leave() && !viewer.wants_restart(); k++) {
            if (k)
                window.start_tick();
            window.wait_tick();
            take_keys();
        }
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
    // The game reads Esc in the next pass and ends; that pass is not part
    // of the replay and is neither shown nor traced.
    if (viewer.wants_leave() || viewer.wants_restart())
        driver.stop();
}

void ReplayHost::text_mode()
{
    if (driver.last_pass() < 0 || viewer.wants_restart())
        return;
    if (!viewer.wants_leave() && !timedemo) {
        // The last picture stays until a key or a click; Home watches the
        // battle again, S shows its statistics (and back to the picture).
        for (;;) {
            press p = window.hold(nullptr, 0);
            if (stats && p.kind == press::key && p.keycode == SDLK_s) {
                if (!show_stats(window, *stats, session::report_beside(file), session::replay_source(file)))
                    break;
                continue;
            }
            viewer.key(p.kind == press::key && key_for(p) == session::viewer_key::restart ? session::viewer_key::restart
                                                                                          : session::viewer_key::none);
            break;
        }
        if (viewer.wants_restart())
            return;
    }
    window.text_mode();
}

}
