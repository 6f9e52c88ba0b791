/*
 * What the screens have in common: telling the device and the sound, if there is one, what is
 * shown, running a frame, and looking up the player's record.
 */
#include "session/front/screen.h"

#include "session/front/look.h"

namespace session {

void screen_shown(Device &device, const front_world &world, const char *name)
{
    device.screen_shown(name);
    if (world.sound)
        world.sound->screen(name);
}

void menu_heard(const front_world &world, menu_sound s)
{
    if (world.sound)
        world.sound->menu(s);
}

bool front_frame(Device &device, front_world &world, picture p, std::vector<ui_event> &events)
{
    canvas c(p.data());
    draw_pointer(c, world.art, world.pointer_x, world.pointer_y);
    device.show(p.data());
    device.wait_frame();
    events = device.take_ui_events();
    bool open = true;
    // The loop goes on past a close, so the pointer still ends where the last event put it.
    for (const ui_event &e : events) {
        if (e.kind == ui_event::close)
            open = false;
        if (e.kind == ui_event::pointer || e.kind == ui_event::button_down || e.kind == ui_event::button_up) {
            world.pointer_x = e.x;
            world.pointer_y = e.y;
        }
    }
    return open;
}

// `index` is not checked against the list.
battle_best front_world::best(int index) const
{
    return progress.of(ladder[static_cast<size_t>(index)].id, level_key(chosen ? chosen->level : NORMAL_LEVEL));
}

}
