/*
 * Passes a replay's pictures to the window and turns the window's presses into the viewer's
 * inputs. Keys go through one table of keycodes, and those that mean nothing there are dropped on
 * the way. When statistics are asked for, the figures, if there are any, are first given the
 * outcome and then shown. The window is held by reference, so it must outlive the host.
 */
#include "hosts/window/replay_host.h"

#include "hosts/window/stats_view.h"
#include "session/figures/report.h"

#include <SDL.h>

namespace win {

session::viewer_key viewer_key_for(const press &p)
{
    // Tested before the key check, since a close is no key and would otherwise come out as none.
    if (p.kind == press::close)
        return session::viewer_key::leave;
    if (p.kind != press::key)
        return session::viewer_key::none;
    switch (p.keycode) {
    // A held key repeats: here only the first press counts, while speed, step, back and forward
    // act again on each repeat.
    case SDLK_SPACE: return p.repeat ? session::viewer_key::none : session::viewer_key::pause;
    case SDLK_PLUS:
    // Equals counts as plus, so that layouts with both on one key need no Shift.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return session::viewer_key::faster;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return session::viewer_key::slower;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD: return session::viewer_key::step;
    case SDLK_HOME:
    case SDLK_KP_7: return p.repeat ? session::viewer_key::none : session::viewer_key::restart;
    case SDLK_END:
    case SDLK_KP_1: return p.repeat ? session::viewer_key::none : session::viewer_key::to_end;
    case SDLK_LEFT:
    case SDLK_KP_4: return session::viewer_key::back;
    case SDLK_RIGHT:
    case SDLK_KP_6: return session::viewer_key::forward;
    case SDLK_ESCAPE: return session::viewer_key::leave;
    case SDLK_s: return p.repeat ? session::viewer_key::none : session::viewer_key::statistics;
    // Keys held with others, and repeats, leave nothing.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI: return session::viewer_key::none;
    default: return p.repeat ? session::viewer_key::none : session::viewer_key::other;
    }
}

void ReplayHost::show(const std::uint32_t *picture, long) { window.present(picture); }

bool ReplayHost::statistics(const session::battle_outcome &o, session::ending how)
{
    // Without figures nothing is opened, and the answer is true.
    if (!stats)
        return true;
    // The battle is over at its last pass, before the game has closed.
    stats->ended(o, how);
    return show_stats(window, *stats, session::report_beside(file), session::replay_source(file));
}

std::vector<session::viewer_input> ReplayHost::take_input()
{
    std::vector<session::viewer_input> in;
    for (const press &p : window.take_presses()) {
        session::viewer_input v;
        switch (p.kind) {
        case press::pointer: v.kind = session::viewer_input::pointer; break;
        case press::pointer_gone: v.kind = session::viewer_input::pointer_gone; break;
        case press::click: v.kind = session::viewer_input::click; break;
        // A close lands here too, and reaches the viewer as a key input that says leave.
        default:
            v.kind = session::viewer_input::key;
            v.what = viewer_key_for(p);
            // This continues the loop over the presses, not the switch, so nothing is pushed for
            // this press.
            if (v.what == session::viewer_key::none)
                continue;
            break;
        }
        v.x = p.x;
        v.y = p.y;
        in.push_back(v);
    }
    return in;
}

}
