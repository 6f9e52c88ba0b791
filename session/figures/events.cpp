#include "session/figures/events.h"

#include "session/run/trace.h"

#include "game/vorn.h"

#include <algorithm>

namespace session {

namespace {
// The one listener the game tells of its blows.
BattleEvents *listening = nullptr;

// What `unit` did to `other`, where it stands; its pass comes at the flip.
battle_event by(happening kind, const vorn::guy_type *unit, const vorn::guy_type *other)
{
    battle_event e{kind, -1};
    e.unit = unit_id(unit);
    e.other = unit_id(other);
    e.side = unit->control;
    e.type = unit->type;
    e.x = unit->x;
    e.y = unit->y;
    return e;
}
}

BattleEvents::BattleEvents()
{
    listening = this;
    vorn::blow_notice = blow_landed;
}

BattleEvents::~BattleEvents()
{
    if (listening == this) {
        vorn::blow_notice = nullptr;
        listening = nullptr;
    }
}

void BattleEvents::blow_landed(const vorn::guy_type *striker, const vorn::guy_type *struck, bool fell)
{
    if (listening)
        listening->note_blow(striker, struck, fell);
}

void BattleEvents::note_blow(const vorn::guy_type *striker, const vorn::guy_type *struck, bool fell)
{
    battle_event blow = by(happening::blow, striker, struck);
    // A ranged type sends its projectile with each blow.
    if (vorn::guy_attributes && vorn::guy_attributes[striker->type].shot) {
        battle_event shot = blow;
        shot.kind = happening::shot;
        shot.type = vorn::guy_attributes[striker->type].shot - 1;
        pending.push_back(shot);
    }
    pending.push_back(blow);
    if (fell)
        pending.push_back(by(happening::fall, struck, striker));
}

// A projectile that has left the list since the last flip has arrived.
void BattleEvents::note_projectiles(long pass)
{
    std::vector<const vorn::projectile_type *> now;
    std::vector<battle_event> going;
    for (const vorn::projectile_type *p = vorn::projectile; p; p = p->next) {
        now.push_back(p);
        battle_event to{happening::burst, pass};
        to.type = p->type;
        to.x = p->startx + p->destx / vorn::SQUARE_PIXELS;
        to.y = p->starty + p->desty / vorn::SQUARE_PIXELS;
        going.push_back(to);
    }
    for (size_t i = 0; i < flying.size(); i++)
        if (std::find(now.begin(), now.end(), flying[i]) == now.end())
            current.push_back(flying_to[i]), current.back().pass = pass;
    flying.swap(now);
    flying_to.swap(going);
}

// The player's presses: an order waiting that has been given, or a
// selection that changed.
void BattleEvents::note_player(long pass)
{
    std::vector<const vorn::guy_type *> selection(vorn::highlight, vorn::highlight + vorn::selected_guys);
    int order = vorn::usercommand;
    // A press on the view is taken once, when it comes; a selected unit
    // that is removed after its fall changes the selection without one.
    bool pressed = vorn::mousehit && !press_before;
    press_before = vorn::mousehit;
    if (order_before != vorn::NO_ORDER && order == vorn::NO_ORDER && vorn::mousehit) {
        battle_event given{order_before == vorn::MOVE_ORDER ? happening::move_order : happening::attack_order, pass};
        given.side = vorn::PLAYER;
        current.push_back(given);
    } else if (selection != selection_before && pass > 0 && pressed) {
        battle_event chosen{happening::selection, pass};
        chosen.side = vorn::PLAYER;
        chosen.unit = selection.empty() ? -1 : unit_id(selection.back());
        current.push_back(chosen);
    }
    selection_before.swap(selection);
    order_before = order;
}

void BattleEvents::after_flip(long pass, const std::string &)
{
    current.clear();
    if (pass == 0) {
        // A battle begins: nothing of an earlier one counts.
        pending.clear();
        flying.clear();
        flying_to.clear();
        selection_before.clear();
        order_before = vorn::NO_ORDER;
        press_before = 0;
    }
    for (battle_event &e : pending) {
        e.pass = pass;
        current.push_back(e);
    }
    pending.clear();
    note_projectiles(pass);
    note_player(pass);
}

}
