// The ground under the plans, and the parameters each plan is given.
#include "session/lab/lab.h"

#include <algorithm>
#include <deque>

namespace lab {

// Folds three numbers into one seed for the generator and takes its second output, so equal inputs
// give equal results in every run.
uint64_t mix(uint64_t a, uint64_t b, uint64_t c)
{
    rng r(a * 0x100000001B3ull ^ (b + 0x632BE59BD9B4E019ull) * 0x9E3779B97F4A7C15ull ^ (c << 17) ^ (c >> 7));
    r.next();
    return r.next();
}

const unit_state *snapshot::find(int id) const
{
    for (const unit_state &u : units)
        if (u.id == id)
            return &u;
    return nullptr;
}

int snapshot::living(bool player) const
{
    int n = 0;
    for (const unit_state &u : units)
        n += u.player == player;
    return n;
}

namespace {

// Walking steps over open ground from `from`, on the eight neighbours as the
// units walk (a step may pass between two objects that touch at a corner).
std::vector<int> steps_from(const ground &g, square from)
{
    std::vector<int> d(SQUARES, -1);
    if (!g.open(from.x, from.y))
        return d;
    std::deque<int> q{from.y * SIDE + from.x};
    d[q.front()] = 0;
    while (!q.empty()) {
        // The queue is first in, first out, so a square is reached first by a shortest way and its
        // count is never revised.
        int s = q.front();
        q.pop_front();
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                int x = s % SIDE + dx, y = s / SIDE + dy;
                if ((dx || dy) && g.open(x, y) && d[y * SIDE + x] < 0) {
                    d[y * SIDE + x] = d[s] + 1;
                    q.push_back(y * SIDE + x);
                }
            }
    }
    return d;
}

// The open square nearest the middle of one side's army, among those its
// first unit can walk to.
square middle(const ground &g, bool player)
{
    long sx = 0, sy = 0, n = 0;
    square first;
    for (const map_unit &u : g.units)
        if (u.player() == player) {
            sx += u.at.x;
            sy += u.at.y;
            if (!n++)
                first = u.at;
        }
    if (!n)
        return {};
    // Adding half of n rounds to the nearest square: x of 3 and 4 give (7 + 1) / 2 = 4. The result
    // may be a blocked square or one cut off, hence the search below.
    square mid{static_cast<int>((sx + n / 2) / n), static_cast<int>((sy + n / 2) / n)};
    std::vector<int> d = steps_from(g, first);
    square best;
    for (int s = 0; s < SQUARES; s++)
        if (d[s] >= 0 && (!best.valid() || dist2({s % SIDE, s / SIDE}, mid) < dist2(best, mid)))
            best = {s % SIDE, s / SIDE};
    return best;
}

// A square on open ground that home reaches, within `r` squares of `near`;
// `near` itself when there is none.
square jitter(const ground &g, square near, int r, rng &random)
{
    // Candidates are listed before one is drawn, so a spot with few open squares needs no repeated
    // tries; with none, no number is drawn.
    std::vector<square> ok;
    for (int y = near.y - r; y <= near.y + r; y++)
        for (int x = near.x - r; x <= near.x + r; x++)
            if (g.open(x, y) && g.reachable({x, y}))
                ok.push_back({x, y});
    return ok.empty() ? near : ok[random.next() % ok.size()];
}

// The square `percent` of the way along the route.
square along(const ground &g, int percent)
{
    if (g.route.empty())
        return g.home;
    // Counting from the last index keeps 100 percent inside: a route of 21 squares gives index 10
    // at 50 and 20 at 100.
    size_t k = (g.route.size() - 1) * static_cast<size_t>(percent) / 100;
    return g.route[k];
}

}

bool read_ground(const std::vector<unsigned char> &map_file, ground &g, std::string &problem)
{
    // Three layers of SQUARES bytes are needed; the second tells what is blocked and the third
    // holds a unit code, 0 for none. Bytes beyond them are ignored.
    if (map_file.size() < 3u * SQUARES) {
        problem = "not a map: " + std::to_string(map_file.size()) + " bytes";
        return false;
    }
    g = ground{};
    for (int s = 0; s < SQUARES; s++) {
        g.blocked[s] = map_file[SQUARES + s] != 0;
        if (int code = map_file[2 * SQUARES + s])
            g.units.push_back({{s % SIDE, s / SIDE}, code});
    }
    g.home = middle(g, true);
    if (!g.home.valid()) {
        problem = "the player has no units";
        return false;
    }
    g.from_home = steps_from(g, g.home);
    square enemy = middle(g, false);
    if (!enemy.valid()) {
        problem = "the computer has no units";
        return false;
    }
    // The enemy's middle as near as the player's army can walk to it.
    for (int s = 0; s < SQUARES; s++)
        if (g.from_home[s] >= 0 && (!g.enemy.valid() || dist2({s % SIDE, s / SIDE}, enemy) < dist2(g.enemy, enemy)))
            g.enemy = {s % SIDE, s / SIDE};
    // Standing next to one enemy unit is enough, so the units' own squares need not be walkable.
    bool meets = false;
    for (const map_unit &u : g.units)
        if (!u.player())
            for (int dy = -1; dy <= 1 && !meets; dy++)
                for (int dx = -1; dx <= 1 && !meets; dx++)
                    meets = g.reachable({u.at.x + dx, u.at.y + dy}) && g.open(u.at.x + dx, u.at.y + dy);
    if (!meets) {
        problem = "the player's army cannot walk to any of the computer's units";
        return false;
    }
    // Home itself is 0 steps away, so the list is never empty and draw_plan can take a remainder
    // by its size.
    for (int s = 0; s < SQUARES; s++)
        if (g.from_home[s] >= 0 && g.from_home[s] <= 8)
            g.near_home.push_back({s % SIDE, s / SIDE});
    // The way there: from home, always to a neighbour nearer the enemy.
    std::vector<int> to_enemy = steps_from(g, g.enemy);
    square at = g.home;
    g.route.push_back(at);
    // The count falls by one at each step, so the walk ends at the enemy: a home 5 steps away
    // gives a route of 6 squares, both ends included.
    while (to_enemy[at.y * SIDE + at.x] > 0) {
        square next = at;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                int x = at.x + dx, y = at.y + dy;
                if (g.open(x, y) && to_enemy[y * SIDE + x] >= 0 &&
                    to_enemy[y * SIDE + x] < to_enemy[next.y * SIDE + next.x])
                    next = {x, y};
            }
        at = next;
        g.route.push_back(at);
    }
    return true;
}

// ---- Families and their parameters ------------------------------------------

namespace {
// The order has to match the values of `family`, which index this table.
const char *const FAMILY_NAMES[] = {"idle", "hold", "attack", "forward", "formation", "pullback", "rush"};
}

const char *family_name(family f) { return FAMILY_NAMES[static_cast<int>(f)]; }

// An unknown name leaves `f` as it was.
bool family_from_name(const std::string &name, family &f)
{
    for (family k : FAMILIES)
        if (name == family_name(k)) {
            f = k;
            return true;
        }
    return false;
}

const char *grouping_name(grouping g)
{
    switch (g) {
    case grouping::position: return "position";
    case grouping::type: return "type";
    case grouping::halves: return "halves";
    }
    return "?";
}

square plan_drawn::gathered() const
{
    switch (fam) {
    case family::idle:
    case family::rush: return {};
    case family::hold:
    case family::attack:
    case family::pullback: return rally;
    case family::forward:
    case family::formation: return forward;
    }
    return {};
}

// Every value comes from one generator seeded by family, index and seed, so the same call yields
// the same plan. Moving, adding or removing a draw alters those after it.
plan_drawn draw_plan(family f, int index, unsigned int seed, const ground &g, const std::vector<square> &held)
{
    plan_drawn p;
    p.fam = f;
    p.index = index;
    p.seed = seed;
    rng r(mix(static_cast<uint64_t>(f) + 1, static_cast<uint64_t>(index), seed));
    p.hand_seed = r.next();
    p.pace = r.between(12, 40);
    p.groups = static_cast<grouping>(r.between(0, 2));
    // Drawn for every family and cleared below by those that don't gather near home, so each
    // family's own draws begin at the same place.
    p.rally = g.near_home[r.next() % g.near_home.size()];
    switch (f) {
    case family::idle: p.rally = {}; break;
    case family::hold: break;
    case family::attack:
        p.near = r.between(4, 16);
        p.wait = r.between(600, 2400);
        p.reissue = r.between(240, 720);
        break;
    case family::forward:
        p.rally = {};
        // Squares in `held` take the place of the route; without any, the spot lies around 15 to
        // 75 percent of the way to the enemy.
        p.forward =
            held.empty() ? jitter(g, along(g, r.between(15, 75)), 2, r) : jitter(g, held[r.next() % held.size()], 2, r);
        break;
    case family::formation: {
        p.groups = grouping::type;
        int front = r.between(0, 15);
        p.forward = jitter(g, along(g, front), 1, r);
        int steps = static_cast<int>(g.route.size());
        // The back lies 2 to 5 squares behind the front on the route, and never before home: with
        // 41 squares and front 10, the front index is 4 and the back index 2 down to 0.
        int k = std::max(0, (steps - 1) * front / 100 - r.between(2, 5));
        p.back = jitter(g, g.route.empty() ? g.home : g.route[k], 1, r);
        p.cooldown = r.between(30, 120);
        p.melee_focus = r.between(0, 1) == 1;
        p.rally = {};
        break;
    }
    case family::pullback:
        p.near = r.between(3, 8);
        p.cooldown = r.between(60, 240);
        break;
    case family::rush:
        p.rally = {};
        p.reissue = r.between(240, 720);
        break;
    }
    return p;
}

void move_squares(plan_drawn &p, int by)
{
    const square ways[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    // Index 9 takes way 1, so a move by 2 adds (2, -2). Squares that the plan leaves invalid stay
    // so, and the clamp holds the rest on the map.
    square way = ways[p.index % 8];
    for (square *s : {&p.rally, &p.forward, &p.back})
        if (s->valid())
            *s = {std::clamp(s->x + way.x * by, 0, SIDE - 1), std::clamp(s->y + way.y * by, 0, SIDE - 1)};
}

}
