#include "session/lab/lab_host.h"

#include "session/lab/hand.h"
#include "session/lab/plans.h"

#include "session/replay/recording.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"
#include "session/run/trace.h"

#include "game/vorn.h"

#include <deque>
#include <memory>
#include <sstream>

namespace lab {

namespace {

session::event to_event(const input &in)
{
    session::event e{in.pass, session::event_kind::mouse, in.a, in.b, 0};
    const session::key_codes &shift = session::named_keys[4];
    switch (in.kind) {
    case input::mouse: break;
    case input::buttons: e.kind = session::event_kind::buttons; break;
    case input::type: e.kind = session::event_kind::type; break;
    case input::press_shift:
        e.kind = session::event_kind::press;
        e.a = shift.make;
        break;
    case input::release_shift:
        e.kind = session::event_kind::release;
        e.a = shift.brk;
        break;
    }
    return e;
}

// The plan's eye and hand on the game: after each flip it looks at the
// battle, lets the plan act, and puts the hand's events in place for the
// next pass.
class lab_host : public session::Watcher {
public:
    lab_host(const plan_drawn &drawn, const ground &g, const session::Judge &judge)
        : drawn_(drawn), ground_(g), judge_(judge), plan_(make_plan(drawn, g)), hand_(drawn.pace, drawn.hand_seed)
    {
    }

    void after_flip(long pass, const std::string &) override
    {
        look(pass);
        result.passes = pass;
        result.winner = vorn::checkwinner();
        result.player_left = eye_.living(true);
        result.computer_left = eye_.living(false);
        // A battle an objective decided ends in the next pass: the hand
        // has done.
        if (result.winner || judge_.result().decided >= 0)
            return;
        if (!hand_.busy())
            plan_->tick(eye_, hand_);
        std::vector<input> events;
        hand_.act(eye_, ground_, pass, events);
        for (const input &in : events) {
            session::event e = to_event(in);
            e.pass += drawn_.late;
            late_.push_back(e);
        }
        // The events due in the next pass reach the game, those of a late
        // hand so many passes after it gave them.
        while (!late_.empty() && late_.front().pass <= pass + 1) {
            session::apply(late_.front());
            script << session::event_line(late_.front()) << "\n";
            late_.pop_front();
        }
        result.actions = hand_.actions();
    }

    outcome result;
    std::ostringstream script;

private:
    const plan_drawn &drawn_;
    const ground &ground_;
    const session::Judge &judge_;
    std::unique_ptr<plan> plan_;
    hand hand_;
    snapshot eye_;
    std::vector<int> held_;             // the squares eye_.occupant names a unit on
    std::deque<session::event> late_;   // given, and not yet due

    // Units by the square the map put them on, as the trace names them.
    static int id_of(const vorn::guy_type *u) { return session::unit_id(u); }

    // What the player sees after the pass: the living units, where they
    // stand, whom they fight, and the selection. A unit on the map stands on
    // its own square, so the squares held are those of the units there.
    void look(long pass)
    {
        eye_.pass = pass;
        eye_.units.clear();
        for (int s : held_)
            eye_.occupant[s] = -1;
        held_.clear();
        for (const vorn::guy_type *u = vorn::guys; u; u = u->next) {
            int id = id_of(u);
            if (u->action != vorn::DIE)
                eye_.units.push_back(
                    {id, {u->x, u->y}, u->control == 1, u->type >= 2, u->action, u->health, id_of(u->foe)});
            int s = u->y * vorn::width + u->x;
            if (vorn::guymap[s] == u) {
                eye_.occupant[s] = id;
                held_.push_back(s);
            }
        }
        eye_.selected.clear();
        for (int i = 0; i < vorn::selected_guys; i++)
            eye_.selected.push_back(id_of(vorn::highlight[i]));
    }
};

}

played play_plan(const plan_drawn &drawn, const ground &g, const std::string &map_path, long limit,
                 const session::battle_def *battle)
{
    // Flips do not wait; after pass `limit` the game reads Esc.
    session::Driver driver;
    session::Judge judge;
    judge.judge(battle);
    lab_host host(drawn, g, judge);
    driver.watch(&judge);
    driver.watch(&host);
    driver.stop_after(limit);
    vorn::mapfilename = map_path.c_str();
    session::run_battle(driver, drawn.seed);
    outcome result = host.result;
    if (judge.result().decided >= 0) {
        result.winner = judge.result().winner;
        result.objective = judge.result().objective;
    }
    return {result, host.script.str()};
}

bool record_plan(const plan_drawn &drawn, const std::string &script, const std::string &map_path,
                 const session::StagedBattle *staged, long limit, const std::string &path, std::string &why)
{
    std::vector<session::event> events;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        session::event e;
        if (!session::parse_event(line, e, why))
            return false;
        events.push_back(e);
    }
    session::Driver driver;
    session::Judge judge;
    session::Recording recording;
    driver.play(std::move(events));
    driver.stop_after(limit);
    judge.judge(staged ? &staged->entry().def : nullptr);
    driver.watch(&judge);
    driver.watch(&recording);
    recording.record(session::Recording::to::file, path, drawn.seed);
    if (staged)
        recording.name_battle(staged->named(), staged->made(), &judge);
    vorn::mapfilename = map_path.c_str();
    session::run_battle(driver, drawn.seed);
    if (recording.replay_file().empty()) {
        why = "the replay " + path + " could not be written";
        return false;
    }
    return true;
}

}
