/*
 * Plays a script of input events into the front end and the battles begun from it, on one frame
 * counter for both. flip, for a page of a battle, and wait_frame, for a front end frame, both end
 * in next_frame, which counts up and hands the due events to route. route passes an event to the
 * game or puts it in queue, which take_ui_events empties for the front end. shoot goes by the
 * current frame number, so it has to run before next_frame. run_menu ties device, driver, watchers
 * and front end together.
 */
#include "hosts/headless/menu.h"

#include "session/base/say.h"
#include "session/draw/screenshot.h"
#include "session/figures/events.h"
#include "session/figures/stats.h"
#include "session/front/battle_front.h"
#include "session/front/frontend.h"
#include "session/store/settings.h"
#include "session/store/store.h"

#include "kit/host.h"
#include "kit/xkit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace sim {

using session::ui_event;
using session::ui_key;

MenuDevice::MenuDevice(std::vector<session::event> evs, long last, std::vector<menu_shot> &s)
    : events(std::move(evs)), last_frame(last), shots(s)
{
    // Events of one frame must keep their script order, hence the stable sort: a mouse move before
    // a button press has to place the pointer first. next_frame walks the list with a single index
    // and relies on this order.
    std::stable_sort(events.begin(), events.end(),
                     [](const session::event &a, const session::event &b) { return a.pass < b.pass; });
}

void MenuDevice::shoot(const std::uint32_t *picture)
{
    // The loop goes on after a match, since several files may ask for the same frame.
    for (menu_shot &s : shots) {
        if (s.frame != frame_)
            continue;
        if (!session::save_picture_png(s.file.c_str(), picture)) {
            session::say("vorn-sim: cannot write %s\n", s.file.c_str());
            std::exit(2);
        }
        s.written = true;
    }
}

void MenuDevice::show(const std::uint32_t *picture) { shoot(picture); }

void MenuDevice::flip(long)
{
    // The picture is composed only when a shot asks for this frame, as a battle flips far more
    // pages than are kept.
    if (std::any_of(shots.begin(), shots.end(), [&](const menu_shot &s) { return s.frame == frame_; })) {
        std::vector<std::uint32_t> picture(XKIT_SCREEN_W * XKIT_SCREEN_H);
        kit::visible_picture(picture.data(), kit::pixel_order::argb);
        if (overlay)
            overlay->draw_over(picture.data());
        shoot(picture.data());
    }
    last_was_wait = false;
    next_frame(true);
}

void MenuDevice::wait_frame()
{
    last_was_wait = true;
    next_frame(false);
}

void MenuDevice::next_frame(bool in_battle)
{
    frame_++;
    // With last_frame 10, frame 10 is still drawn and the close is queued when the counter reaches
    // 11. A negative last_frame turns this off, and closed_ keeps it from happening twice.
    if (last_frame >= 0 && frame_ > last_frame && !closed_) {
        // As the window's close button: the battle ends after this pass,
        // the front end quits.
        closed_ = true;
        queue.push_back(ui_event::at(ui_event::close, x, y));
        if (in_battle && driver)
            driver->stop();
    }
    // An event whose frame has already gone by still matches, so it cannot block those behind it.
    while (at < events.size() && events[at].pass <= frame_)
        route(events[at++], in_battle);
}

std::vector<ui_event> MenuDevice::take_ui_events()
{
    // The script is over and the front end waits, a frame without an
    // event: nothing more will come.
    if (last_was_wait && !more_events() && queue.empty() && !close_told) {
        closed_ = true;
        queue.push_back(ui_event::at(ui_event::close, x, y));
    }
    // A close from next_frame counts here as well, so the branch above cannot queue another one
    // later.
    for (const ui_event &e : queue)
        if (e.kind == ui_event::close)
            close_told = true;
    std::vector<ui_event> out;
    out.swap(queue);
    return out;
}

// Releases the trap keys that route marked as held during a battle, each by its break code. bits
// is left alone: the next buttons event is still compared with what the script last held down.
void MenuDevice::release_input()
{
    for (int i = 0; i < 6; i++)
        if (trap_held[i]) {
            trap_held[i] = false;
            session::apply({0, session::event_kind::release, session::named_keys[i].brk, 0, 0});
        }
    MouseButtonStatus = 0;
}

void MenuDevice::buttons_to(int to, bool to_game)
{
    if (to_game)
        MouseButtonStatus = (to & 1) | kept.game_button(to & 2);
    // Only changes are queued: going from 1 to 2 gives button_up for bit 1, then button_down for
    // bit 2. This happens in a battle too, so bits must be updated after the loop.
    for (int bit : {1, 2})
        if ((bits & bit) != (to & bit))
            queue.push_back(ui_event::at(to & bit ? ui_event::button_down : ui_event::button_up, x, y, bit));
    bits = to;
}

namespace {

// A typed character as the front end hears it: #13 Enter, esc, #8, #9 and a
// space their keys, any other character itself.
ui_event typed_key(int c)
{
    ui_key what = c == 13   ? ui_key::enter
                  : c == 27 ? ui_key::esc
                  : c == 8  ? ui_key::backspace
                  : c == 9  ? ui_key::tab
                  : c == 32 ? ui_key::space
                            : ui_key::character;
    // A capital counts as its small letter: 'P' (80) becomes 'p' (112).
    return ui_event::key_of(what, what == ui_key::character ? (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : 0);
}

// One of the host's named keys as the front end hears it.
ui_event named_key(const std::string &name)
{
    // ctrl gives no key of its own because route tracks it as a held state. A name not listed
    // falls through to backspace, so a new host key needs its own line.
    return ui_event::key_of(name == "f1"      ? ui_key::help
                            : name == "pause" ? ui_key::pause
                            : name == "enter" ? ui_key::enter
                            : name == "esc"   ? ui_key::esc
                            : name == "space" ? ui_key::space
                            : name == "tab"   ? ui_key::tab
                            : name == "ctrl"  ? ui_key::none
                                              : ui_key::backspace);
}

}

void MenuDevice::route(const session::event &e, bool in_battle)
{
    using session::event_kind;
    switch (e.kind) {
    case event_kind::mouse:
        x = e.a;
        y = e.b;
        MouseX = x;
        MouseY = y;
        queue.push_back(ui_event::at(ui_event::pointer, x, y));
        return;
    case event_kind::buttons: buttons_to(e.a, in_battle); return;
    case event_kind::paste:
        // A battle hears no paste.
        if (!in_battle)
            key(ui_event::pasted(e.text));
        return;
    case event_kind::type: {
        ui_event k = typed_key(e.a);
        // What the front end does not keep reaches the game as the script's own event, not as the
        // translated key.
        if (in_battle && !kept.keeps(k)) {
            session::apply(e);
            return;
        }
        k.keep_group = in_battle && group_digit(k) && ctrl;
        key(k);
        return;
    }
    case event_kind::press:
    case event_kind::release: {
        bool down = e.kind == event_kind::press;
        // Zero means that e.a holds a key code; otherwise e.b is a place in host_keys counted from
        // 1.
        if (e.b == 0) {
            // The trap's keys.
            int i = 0;
            // Make and break codes both find the key. Without a match i ends at 6: a battle still
            // gets the event, but nothing is marked as held.
            while (i < 6 && e.a != session::named_keys[i].make && e.a != session::named_keys[i].brk)
                i++;
            if (in_battle) {
                if (i < 6)
                    trap_held[i] = down;
                session::apply(e);
            } else if (down && i < 4) {
                // The order has to follow the first four entries of named_keys.
                const ui_key arrows[4] = {ui_key::up, ui_key::down, ui_key::left, ui_key::right};
                key(ui_event::key_of(arrows[i]));
            }
            return;
        }
        const std::string name = session::host_keys[e.b - 1].name;
        const bool group_key = name == "ctrl";
        if (group_key)
            ctrl = down;
        ui_event k = named_key(name);
        if (in_battle && !kept.keeps(k, group_key))
            session::apply(e);
        else if (down && k.what != ui_key::none)
            key(k);
        return;
    }
    }
}

namespace {

// The front end's host here: it tells on stderr which battle begins with
// which seed, so that a run can be played again with --map and --seed (or,
// for a map made for its variant and level, with --battle and those).
class MenuHost : public session::FrontHost {
public:
    void before_battle(const session::StagedBattle &b, unsigned int seed) override
    {
        std::string more;
        // Variants are counted from 0 inside and shown from 1: variant() 0 of three prints
        // "variant 1 of 3".
        if (b.made() || b.entry().def.variants.size() > 1)
            more = ", variant " + std::to_string(b.variant() + 1) + " of " +
                   std::to_string(b.entry().def.variants.size()) + ", " + session::level_key(b.level()) + " level";
        session::say("vorn-sim: %s (%s) with seed %u%s\n", b.entry().name.c_str(), b.entry().file.c_str(), seed,
                     more.c_str());
    }
};

}

int run_menu(session::Driver &driver, std::vector<session::event> events, long last_frame,
             std::vector<menu_shot> &shots, long long seed)
{
    // The driver belongs to the caller but is given addresses of objects local to this function,
    // so they have to live until menu.run() returns.
    MenuDevice device(std::move(events), last_frame, shots);
    device.set_driver(&driver);
    driver.set_device(&device);
    session::FolderStore settings_store(session::config_folder()), progress_store(session::state_folder());
    session::settings chosen = session::load_settings(settings_store);
    session::BattleFront front(device, chosen, {}, true);
    driver.watch(&front);
    // The battles' figures, for the banner's statistics.
    session::BattleEvents happenings;
    session::BattleAlerts alerts(happenings);
    session::BattleStats stats(happenings);
    stats.alerts_from(&alerts);
    front.alerts_from(&alerts);
    driver.watch(&happenings);
    driver.watch(&alerts);
    driver.watch(&stats);
    MenuHost host;
    session::FrontEnd menu(driver, device, host, front, chosen, settings_store, progress_store);
    menu.statistics_from(&stats);
    // A negative seed sets nothing here; 0 is a seed like any other.
    if (seed >= 0)
        menu.first_seed(static_cast<unsigned int>(seed));
    return menu.run();
}

}
