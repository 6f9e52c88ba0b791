#include "session/skirmish/land.h"

#include "session/skirmish/playable.h"

#include <algorithm>

namespace session {
namespace land {

namespace {

enum part : uint64_t { PLAYER_ARMY = 31, LEVEL_ARMIES };

// The map's unit codes: the player's are odd, the computer's even.
enum unit_code : uint8_t { SWORD = 1, BOW = 3, STAFF = 5 };
constexpr uint8_t ENEMY = 1;   // added to a player's code

int army_count(army_size s, dice &d)
{
    switch (s) {
    case army_size::small: return d.between(10, 15);
    case army_size::medium: return d.between(30, 60);
    default: return d.between(100, 200);
    }
}

// Swordsmen in front, then archers, then casters, in the mix's shares.
std::vector<uint8_t> ranks(army_mix mix, int n)
{
    int swords = mix == army_mix::foot ? 75 : mix == army_mix::ranged ? 30 : 50;
    int bows = mix == army_mix::foot ? 15 : mix == army_mix::ranged ? 40 : 25;
    int s = std::max(1, n * swords / 100), b = n * bows / 100;
    std::vector<uint8_t> codes;
    codes.reserve(static_cast<size_t>(std::max(0, n)));
    for (int k = 0; k < n; k++)
        codes.push_back(k < s ? SWORD : k < s + b ? BOW : STAFF);
    return codes;
}

// The camp's open squares, the ones facing the enemy first; every second
// one (a loose order) while that leaves room for the army.
std::vector<pt> ground(const plan &p, const camp &c, pt towards, size_t n)
{
    std::vector<pt> all, loose;
    for (int y = c.y0; y <= c.y1; y++)
        for (int x = c.x0; x <= c.x1; x++)
            if (!p.thing[p.at(x, y)]) {
                all.push_back({x, y});
                if (((x + y) & 1) == 0)
                    loose.push_back({x, y});
            }
    std::vector<pt> &use = loose.size() >= n ? loose : all;
    pt m = c.centre();
    auto front = [&](pt a) { return (a.x - m.x) * (towards.x - m.x) + (a.y - m.y) * (towards.y - m.y); };
    std::stable_sort(use.begin(), use.end(), [&](pt a, pt b) { return front(a) > front(b); });
    return use;
}

int draw_up(plan &p, const camp &c, pt towards, const std::vector<uint8_t> &codes, uint8_t side)
{
    std::vector<pt> squares = ground(p, c, towards, codes.size());
    size_t n = std::min(codes.size(), squares.size());
    for (size_t k = 0; k < n; k++)
        p.unit[p.at(squares[k].x, squares[k].y)] = static_cast<uint8_t>(codes[k] + side);
    return static_cast<int>(n);
}

}

void draw_up_armies(plan &p)
{
    dice mine = p.dice_of(PLAYER_ARMY);
    const skirmish_choices &c = p.choices;
    std::vector<uint8_t> army = ranks(c.mix, army_count(c.size, mine));
    int drawn = draw_up(p, p.player, p.enemy.centre(), army, 0);
    // The map's armies are as many, the levels' own units added to the
    // computer's (random_battle.h).
    if (!c.mirrored) {
        army.resize(static_cast<size_t>(drawn));
        draw_up(p, p.enemy, p.player.centre(), army, ENEMY);
        return;
    }
    for (int y = p.player.y0; y <= p.player.y1; y++)
        for (int x = p.player.x0; x <= p.player.x1; x++)
            if (p.unit[p.at(x, y)]) {
                pt o = reflect(p, {x, y});
                p.unit[p.at(o.x, o.y)] = static_cast<uint8_t>(p.unit[p.at(x, y)] + ENEMY);
            }
}

namespace {

// The computer's army at the normal and hard levels, in percent of the
// player's, for each army size and land (field, woods, river, hills,
// village, fort). An army that stands and waits meets its attackers a few
// at a time as they come in along their ways, the more strung out the
// longer their column, so the computer needs half as many again to make a
// battle of it, and more the larger the armies; woods and a river's fords
// break a column up more. At the easy level the armies are as many.
const int STRENGTH[3][6][2] = {
    {{160, 210}, {190, 250}, {185, 240}, {160, 210}, {160, 210}, {160, 210}},
    {{200, 280}, {270, 340}, {230, 320}, {200, 280}, {200, 280}, {200, 280}},
    {{280, 380}, {405, 455}, {405, 550}, {280, 380}, {280, 380}, {280, 380}},
};

}

void level_armies(const plan &p, int player, int out[3])
{
    // Each battle's a fifth stronger or weaker at both levels, so that the
    // seeds a new battle is measured on try more than one strength.
    dice d = p.dice_of(LEVEL_ARMIES);
    int spread = d.between(80, 120);
    const int *s = STRENGTH[static_cast<int>(p.choices.size)][static_cast<int>(p.choices.land)];
    out[0] = player;
    for (int level = 1; level < 3; level++)
        out[level] = std::max(player, player * s[level - 1] * spread / 10000);
}

namespace {

long apart(pt a, pt b)
{
    return static_cast<long>(a.x - b.x) * (a.x - b.x) + static_cast<long>(a.y - b.y) * (a.y - b.y);
}

// A way cut straight from a to b: water forded, everything else taken
// away; in a mirrored battle its reflection too.
void cut(plan &p, pt a, pt b)
{
    walk_line(a, b, [&](pt c) {
        for (pt q : {c, p.choices.mirrored ? reflect(p, c) : c}) {
            int s = p.at(q.x, q.y);
            if (p.thing[s] == WATER)
                p.floor[s] = FORD;
            p.clear(q.x, q.y);
        }
    });
}

bool players(uint8_t code) { return (code & 1) != 0; }

}

void open_ways(plan &p)
{
    // Each cut joins a stranded unit's region to an enemy's, so there are
    // never more cuts than units.
    for (int round = 0; round < SQUARES; round++) {
        std::vector<int> region = regions(p.thing.data());
        std::vector<char> held[2] = {std::vector<char>(SQUARES, 0), std::vector<char>(SQUARES, 0)};
        for (int s = 0; s < SQUARES; s++)
            if (p.unit[s])
                held[players(p.unit[s])][static_cast<size_t>(region[s])] = 1;
        int stranded = -1;
        for (int s = 0; s < SQUARES && stranded < 0; s++)
            if (p.unit[s] && !held[!players(p.unit[s])][static_cast<size_t>(region[s])])
                stranded = s;
        if (stranded < 0)
            return;
        pt from{stranded % SIDE, stranded / SIDE}, to = from;
        long best = -1;
        for (int s = 0; s < SQUARES; s++)
            if (p.unit[s] && players(p.unit[s]) != players(p.unit[stranded]) &&
                (best < 0 || apart(from, {s % SIDE, s / SIDE}) < best)) {
                best = apart(from, {s % SIDE, s / SIDE});
                to = {s % SIDE, s / SIDE};
            }
        if (best < 0)
            return;   // no enemy anywhere: nothing to walk to
        cut(p, from, to);
    }
}

}
}
