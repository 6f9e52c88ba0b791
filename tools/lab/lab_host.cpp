/*
 * Plays one battle in this process and records it. play_plan installs a host and runs vorn_main;
 * at each page flip the host copies the game's globals into a snapshot, lets the plan give its
 * orders to the hand, and feeds the hand's events to the game while writing the same events to the
 * script. Result and script are read from the host after vorn_main returns.
 */
#include "lab_host.h"

#include "hand.h"
#include "plans.h"

#include "script.h"

#include "console.h"
#include "host.h"
#include "vorn.h"

#include <memory>
#include <sstream>
#include <unordered_map>

namespace lab {

namespace {

sim::event to_event(const input &in)
{
    sim::event e{in.pass, sim::event_kind::mouse, in.a, in.b, 0};
    const sim::key_codes &shift = sim::named_keys[4];
    switch (in.kind) {
    case input::mouse: break;
    case input::buttons: e.kind = sim::event_kind::buttons; break;
    case input::type: e.kind = sim::event_kind::type; break;
    case input::press_shift:
        e.kind = sim::event_kind::press;
        e.a = shift.make;
        break;
    case input::release_shift:
        e.kind = sim::event_kind::release;
        e.a = shift.brk;
        break;
    }
    return e;
}

class lab_host : public display::Host {
public:
    lab_host(const plan_spec &spec, const ground &g, long limit)
        : spec_(spec), ground_(g), limit_(limit), plan_(make_plan(spec, g)), hand_(spec.pace, spec.hand_seed)
    {
    }

    void page_flipped() override
    {
        long pass = flips_++;
        // Units are named by the square they start on, y * SIDE + x, taken once at the first flip
        // so that the name stays the same while they move. A unit not in the list then gets -1.
        if (pass == 0)
            for (const vorn::guy_type *u = vorn::guys; u; u = u->next)
                ids_[u] = u->y * SIDE + u->x;
        look(pass);
        result.passes = pass;
        result.winner = vorn::checkwinner();
        result.player_left = eye_.living(true);
        result.computer_left = eye_.living(false);
        // Once there is a winner no more input is made.
        if (result.winner)
            return;
        // A busy hand finishes its orders before the plan is asked again, but it acts on each
        // pass.
        if (!hand_.busy())
            plan_->tick(eye_, hand_);
        std::vector<input> events;
        hand_.act(eye_, ground_, pass, events);
        for (const input &in : events) {
            sim::event e = to_event(in);
            sim::apply(e);
            script << sim::event_line(e) << "\n";
        }
        result.actions = hand_.actions();
        // Passes count from 0: with a limit of 100 the quit comes in pass 99.
        if (pass + 1 == limit_)
            display::console_request_quit();
    }

    outcome result;
    std::ostringstream script;

private:
    const plan_spec &spec_;
    const ground &ground_;
    long limit_;
    std::unique_ptr<plan> plan_;
    hand hand_;
    long flips_ = 0;
    std::unordered_map<const vorn::guy_type *, int> ids_;
    snapshot eye_;

    int id_of(const vorn::guy_type *u) const
    {
        auto it = ids_.find(u);
        return it == ids_.end() ? -1 : it->second;
    }

    // What the player sees after the pass: the living units, where they
    // stand, whom they fight, and the selection.
    void look(long pass)
    {
        eye_.pass = pass;
        eye_.units.clear();
        for (const vorn::guy_type *u = vorn::guys; u; u = u->next)
            if (u->action != vorn::DIE)
                eye_.units.push_back(
                    {id_of(u), {u->x, u->y}, u->control == 1, u->type >= 2, u->action, u->health, id_of(u->foe)});
        // -1 stands for an empty square and for a unit without an id alike.
        for (int s = 0; s < SQUARES; s++)
            eye_.occupant[s] = vorn::guymap[s] ? id_of(vorn::guymap[s]) : -1;
        eye_.selected.clear();
        for (int i = 0; i < vorn::selected_guys; i++)
            eye_.selected.push_back(id_of(vorn::highlight[i]));
    }
};

}

played play_plan(const plan_spec &spec, const ground &g, const std::string &map_path, long limit)
{
    lab_host host(spec, g, limit);
    vorn::mapfilename = map_path.c_str();
    // The host lives on this stack frame, so it is taken out again before it goes.
    display::set_host(&host);
    vorn::vorn_main(spec.seed);
    display::set_host(nullptr);
    return {host.result, host.script.str()};
}

}
