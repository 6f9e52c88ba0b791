#include "session/lab/plans.h"

#include <algorithm>

namespace lab {

namespace {

constexpr int MOST_SELECTED = 15;

// What every plan does with its hand: cut the army into selections, pick a
// selection, give it an order.
class base : public plan {
public:
    base(const plan_drawn &drawn, const ground &g) : p_(drawn), g_(g) {}

    void tick(const snapshot &eye, hand &h) override
    {
        if (army_.empty())
            for (const unit_state &u : eye.units)
                if (u.player)
                    army_.push_back(u);
        chosen_ = eye.selected;
        step(eye, h);
    }

protected:
    const plan_drawn &p_;
    const ground &g_;
    std::vector<unit_state> army_;   // as it stood at the start
    std::vector<int> chosen_;        // the selection once the hand has done its work

    virtual void step(const snapshot &eye, hand &h) = 0;

    // The living among `ids`, ordered as a hand clicks through them: by the
    // view's blocks of 11 squares, then row by row.
    static std::vector<int> alive_in_order(const snapshot &eye, const std::vector<int> &ids)
    {
        std::vector<const unit_state *> us;
        for (int id : ids)
            if (const unit_state *u = eye.find(id))
                us.push_back(u);
        std::stable_sort(us.begin(), us.end(), [](const unit_state *a, const unit_state *b) {
            return std::make_tuple(a->at.y / 11, a->at.x / 11, a->at.y, a->at.x) <
                   std::make_tuple(b->at.y / 11, b->at.x / 11, b->at.y, b->at.x);
        });
        std::vector<int> out;
        out.reserve(us.size());
        for (const unit_state *u : us)
            out.push_back(u->id);
        return out;
    }

    // `members` in selections of at most 15, as the plan's grouping cuts
    // them; `members` in the order of the army at the start.
    std::vector<std::vector<int>> cut(const std::vector<int> &members, grouping how) const
    {
        std::vector<std::vector<int>> kinds;
        if (how == grouping::type) {
            kinds.resize(2);
            for (int id : members)
                for (const unit_state &u : army_)
                    if (u.id == id)
                        kinds[u.ranged ? 1 : 0].push_back(id);
        } else {
            kinds.push_back(members);
        }
        std::vector<std::vector<int>> out;
        for (auto &k : kinds) {
            if (k.empty())
                continue;
            // By where they stood, so that a selection is a block of the army.
            std::stable_sort(k.begin(), k.end(), [&](int a, int b) {
                square sa = start_of(a), sb = start_of(b);
                return std::make_tuple(sa.y / 11, sa.x / 11, sa.y, sa.x) <
                       std::make_tuple(sb.y / 11, sb.x / 11, sb.y, sb.x);
            });
            size_t n = k.size();
            size_t parts = (n + MOST_SELECTED - 1) / MOST_SELECTED;
            if (how == grouping::halves && n > 1)
                parts = std::max<size_t>(parts, 2);
            for (size_t i = 0; i < parts; i++)
                out.emplace_back(k.begin() + static_cast<long>(n * i / parts),
                                 k.begin() + static_cast<long>(n * (i + 1) / parts));
        }
        return out;
    }

    square start_of(int id) const
    {
        for (const unit_state &u : army_)
            if (u.id == id)
                return u.at;
        return {};
    }

    std::vector<int> army_ids() const
    {
        std::vector<int> ids;
        for (const unit_state &u : army_)
            ids.push_back(u.id);
        return ids;
    }

    // Makes `group` the selection, unless it is already.
    bool choose(const snapshot &eye, hand &h, const std::vector<int> &group)
    {
        std::vector<int> alive = alive_in_order(eye, group);
        if (alive.empty())
            return false;
        std::vector<int> a = alive, b = chosen_;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) {
            h.select(alive[0]);
            for (size_t i = 1; i < alive.size(); i++)
                h.add(alive[i]);
            chosen_ = alive;
        }
        return true;
    }

    // The group walks (M) or heads (A) to the square.
    void order(const snapshot &eye, hand &h, const std::vector<int> &group, char letter, square to)
    {
        if (!choose(eye, h, group))
            return;
        h.key(letter);
        h.point(to);
    }

    // The group attacks one enemy.
    void attack(const snapshot &eye, hand &h, const std::vector<int> &group, const unit_state &enemy)
    {
        if (!choose(eye, h, group))
            return;
        h.key('a');
        h.strike(enemy.id, enemy.at);
    }

    static square middle_of(const snapshot &eye, bool player, int except = -1)
    {
        long sx = 0, sy = 0, n = 0;
        for (const unit_state &u : eye.units)
            if (u.player == player && u.id != except) {
                sx += u.at.x;
                sy += u.at.y;
                n++;
            }
        if (!n)
            return {};
        return {static_cast<int>(sx / n), static_cast<int>(sy / n)};
    }

    // The living enemy nearest to `to`.
    static const unit_state *enemy_near(const snapshot &eye, square to)
    {
        const unit_state *best = nullptr;
        for (const unit_state &u : eye.units)
            if (!u.player && (!best || dist2(u.at, to) < dist2(best->at, to)))
                best = &u;
        return best;
    }
};

class idle_plan : public base {
public:
    using base::base;
    void step(const snapshot &, hand &) override {}
};

// Gathers the army at one square and holds it there; with `then`, waits a
// while and goes on to the next phase.
class gather_plan : public base {
public:
    using base::base;

protected:
    int phase_ = 0;
    long since_ = 0;

    void gather(const snapshot &eye, hand &h, square at)
    {
        for (const auto &group : cut(army_ids(), p_.groups))
            order(eye, h, group, 'm', at);
    }
};

class hold_plan : public gather_plan {
public:
    using gather_plan::gather_plan;
    void step(const snapshot &eye, hand &h) override
    {
        if (phase_++ == 0)
            gather(eye, h, p_.rally);
    }
};

// Gathers, and once the enemy has come within `near` squares of the rally
// square (or `wait` passes have gone by) heads for the nearest enemy and
// fights what it meets; it sends the army again now and then while the
// battle goes on.
class attack_plan : public gather_plan {
public:
    using gather_plan::gather_plan;
    void step(const snapshot &eye, hand &h) override
    {
        switch (phase_) {
        case 0:
            gather(eye, h, p_.rally);
            phase_ = 1;
            break;
        case 1:
        case 3:
            // The hand has given the orders: the time to the next ones
            // counts from here.
            since_ = eye.pass;
            phase_++;
            break;
        default: {
            if (phase_ == 2) {
                const unit_state *e = enemy_near(eye, p_.rally);
                if (eye.pass < since_ + p_.wait && (!e || chebyshev(e->at, p_.rally) > p_.near))
                    break;
            } else if (eye.pass < since_ + p_.reissue) {
                break;
            }
            // The enemy as the player sees it coming: the one nearest the
            // army; the press goes on the free square nearest it.
            square army = middle_of(eye, true);
            const unit_state *e = enemy_near(eye, army.valid() ? army : p_.rally);
            if (!e)
                break;
            for (const auto &group : cut(army_ids(), p_.groups))
                order(eye, h, group, 'a', e->at);
            phase_ = 3;
        }
        }
    }
};

// Gathers on the square held further on, and holds it.
class forward_plan : public gather_plan {
public:
    using gather_plan::gather_plan;
    void step(const snapshot &eye, hand &h) override
    {
        if (phase_++ == 0)
            gather(eye, h, p_.forward);
    }
};

// Swordsmen in front, archers and casters a few squares behind them; the
// shooters, and with `melee_focus` the swordsmen too, are sent all at the
// one enemy nearest the front.
class formation_plan : public base {
public:
    using base::base;
    void step(const snapshot &eye, hand &h) override
    {
        auto groups = cut(army_ids(), grouping::type);
        std::vector<std::vector<int>> melee, ranged;
        for (auto &group : groups) {
            bool shooters = false;
            for (const unit_state &u : army_)
                if (u.id == group[0])
                    shooters = u.ranged;
            (shooters ? ranged : melee).push_back(group);
        }
        if (!placed_) {
            for (const auto &group : melee)
                order(eye, h, group, 'm', p_.forward);
            for (const auto &group : ranged)
                order(eye, h, group, 'm', p_.back);
            placed_ = true;
            return;
        }
        if (eye.pass < next_)
            return;
        // The enemy nearest the front, among those close to it or to a
        // shooter.
        const unit_state *target = nullptr;
        for (const unit_state &u : eye.units) {
            if (u.player)
                continue;
            bool close = chebyshev(u.at, p_.forward) <= 7;
            for (const unit_state &m : eye.units)
                if (m.player && m.ranged && chebyshev(u.at, m.at) <= 5)
                    close = true;
            if (close && (!target || dist2(u.at, p_.forward) < dist2(target->at, p_.forward)))
                target = &u;
        }
        if (!target || target->id == target_)
            return;
        target_ = target->id;
        for (const auto &group : ranged)
            attack(eye, h, group, *target);
        if (p_.melee_focus)
            for (const auto &group : melee)
                attack(eye, h, group, *target);
        next_ = eye.pass + p_.cooldown;
    }

private:
    bool placed_ = false;
    long next_ = 0;
    int target_ = -1;
};

// Gathers; then, whenever the computer's chasers come close to the unit
// they are after, that unit walks back behind the army and the others fall
// on the nearest chaser.
class pullback_plan : public gather_plan {
public:
    using gather_plan::gather_plan;
    void step(const snapshot &eye, hand &h) override
    {
        if (phase_ == 0) {
            gather(eye, h, p_.rally);
            phase_ = 1;
            return;
        }
        if (eye.pass < next_)
            return;
        // The unit most of the computer's army is after.
        std::vector<int> hunted(SQUARES, 0);
        const unit_state *chased = nullptr;
        for (const unit_state &u : eye.units)
            if (!u.player && u.foe >= 0)
                hunted[u.foe]++;
        for (const unit_state &u : eye.units)
            if (u.player && hunted[u.id] > 0 && (!chased || hunted[u.id] > hunted[chased->id]))
                chased = &u;
        if (!chased)
            return;
        const unit_state *nearest = nullptr;
        long sx = 0, sy = 0, n = 0;
        for (const unit_state &u : eye.units)
            if (!u.player && u.foe == chased->id) {
                sx += u.at.x;
                sy += u.at.y;
                n++;
                if (!nearest || chebyshev(u.at, chased->at) < chebyshev(nearest->at, chased->at))
                    nearest = &u;
            }
        if (!nearest || chebyshev(nearest->at, chased->at) > p_.near)
            return;
        // Behind the others, on the side away from the chasers.
        square friends = middle_of(eye, true, chased->id);
        if (!friends.valid())
            friends = chased->at;
        square chasers{static_cast<int>(sx / n), static_cast<int>(sy / n)};
        int dx = friends.x - chasers.x, dy = friends.y - chasers.y;
        int len = std::max(std::abs(dx), std::abs(dy));
        square behind = friends;
        if (len > 0)
            behind = {std::clamp(friends.x + dx * 3 / len, 0, SIDE - 1),
                      std::clamp(friends.y + dy * 3 / len, 0, SIDE - 1)};
        order(eye, h, {chased->id}, 'm', behind);
        std::vector<int> rest;
        for (int id : army_ids())
            if (id != chased->id)
                rest.push_back(id);
        for (const auto &group : cut(rest, p_.groups))
            attack(eye, h, group, *nearest);
        next_ = eye.pass + p_.cooldown;
    }

private:
    long next_ = 0;
};

// Gathers nowhere: heads for the enemy nearest the army (A on the ground)
// from the first pass, and sends the army again now and then.
class rush_plan : public base {
public:
    using base::base;
    void step(const snapshot &eye, hand &h) override
    {
        if (given_) {
            // The hand has given the orders: the time to the next ones
            // counts from here.
            given_ = false;
            since_ = eye.pass;
            return;
        }
        if (since_ >= 0 && eye.pass < since_ + p_.reissue)
            return;
        square army = middle_of(eye, true);
        const unit_state *e = army.valid() ? enemy_near(eye, army) : nullptr;
        if (!e)
            return;
        for (const auto &group : cut(army_ids(), p_.groups))
            order(eye, h, group, 'a', e->at);
        given_ = true;
    }

private:
    bool given_ = false;
    long since_ = -1;
};

}

std::unique_ptr<plan> make_plan(const plan_drawn &drawn, const ground &g)
{
    switch (drawn.fam) {
    case family::idle: return std::make_unique<idle_plan>(drawn, g);
    case family::hold: return std::make_unique<hold_plan>(drawn, g);
    case family::attack: return std::make_unique<attack_plan>(drawn, g);
    case family::forward: return std::make_unique<forward_plan>(drawn, g);
    case family::formation: return std::make_unique<formation_plan>(drawn, g);
    case family::pullback: return std::make_unique<pullback_plan>(drawn, g);
    case family::rush: return std::make_unique<rush_plan>(drawn, g);
    }
    return nullptr;
}

}
