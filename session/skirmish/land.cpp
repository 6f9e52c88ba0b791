/*
 * Fills a plan's arrays with the ground of one battle, worked out from its seed and choices.
 * pitch_camps has to come first, since land and roads read the camps' centres, and put leaves
 * alone the squares it marks in keep. lay_land then lays one kind of land, mirror_land copies the
 * player's half over the other, and lay_roads goes last, cutting through what stands in its way.
 * Draws are taken in a fixed order of squares, so one added or moved changes the rest of its
 * stream.
 */
#include "session/skirmish/land.h"

#include <algorithm>
#include <cstdlib>

namespace session {
namespace land {

namespace {

// Each part of a battle draws its own numbers, so that a change to one
// kind of land leaves the others' worlds as they were.
enum part : uint64_t { FIELD = 11, WOODS, RIVER, HILLS, VILLAGE, FORT, ROADS, COPSES };

int camp_side(army_size s) { return s == army_size::small ? 7 : s == army_size::medium ? 10 : 21; }

long dist2(int x, int y, pt c)
{
    return static_cast<long>(x - c.x) * (x - c.x) + static_cast<long>(y - c.y) * (y - c.y);
}

int isqrt(long v)
{
    long r = 0;
    while ((r + 1) * (r + 1) <= v)
        r++;
    return static_cast<int>(r);
}

thing_kind broadleaf(dice &d) { return d.chance(60) ? OAK : BIRCH; }

// The three counts are shares of a thousand: 10, 14 and 4 make r = 0..9 a tree, 10..23 a bush or
// stump and 24..27 a rock or stones. put replaces what already stands, so a scatter laid over a
// wood can swap a tree for a bush.
void scatter(plan &p, dice &d, int trees, int bushes, int rocks)
{
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int r = d.below(1000);
            if (r < trees)
                p.put(x, y, broadleaf(d));
            else if (r < trees + bushes)
                p.put(x, y, d.chance(75) ? BUSH : STUMP);
            else if (r < trees + bushes + rocks)
                p.put(x, y, d.chance(50) ? ROCK : STONES);
        }
}

// A square inside the radius that misses its 70 in 100 falls through to the second test, so about
// 12 in 100 of the inner squares hold a bush instead of a tree. The box is one wider than r for
// the ring of bushes, and may reach past the world, where put does nothing.
void copse(plan &p, dice &d, pt c, int r)
{
    for (int y = c.y - r - 1; y <= c.y + r + 1; y++)
        for (int x = c.x - r - 1; x <= c.x + r + 1; x++) {
            long e = dist2(x, y, c);
            if (e <= static_cast<long>(r) * r && d.chance(70))
                p.put(x, y, d.chance(30) ? PINE : broadleaf(d));
            else if (e <= static_cast<long>(r + 1) * (r + 1) && d.chance(40))
                p.put(x, y, BUSH);
        }
}

void meadows(plan &p)
{
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int m = rough_noise(p.seed + FIELD, x, y, 16);
            if (m > 170)
                p.lay(x, y, MEADOW);
            else if (m < 70)
                p.lay(x, y, LUSH);
        }
}

pt anywhere(dice &d, int margin)
{
    // Inside braces the language has the two draws made left to right, x before y.
    return {d.between(margin, SIDE - 1 - margin), d.between(margin, SIDE - 1 - margin)};
}

void field(plan &p)
{
    dice d = p.dice_of(FIELD);
    meadows(p);
    scatter(p, d, 10, 14, 4);
    dice c = p.dice_of(COPSES);
    for (int k = c.between(3, 6); k > 0; k--) {
        // One number after the other: the order a call's arguments are
        // worked out in is the compiler's.
        pt at = anywhere(c, 4);
        copse(p, c, at, c.between(2, 4));
    }
}

void woods(plan &p)
{
    dice d = p.dice_of(WOODS);
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int thick = rough_noise(p.seed + WOODS, x, y, 13);
            int pines = noise(p.seed + WOODS + 100, x, y, 22);
            // The three noises have seeds of their own, so clearings and pines do not follow the
            // wood's thickness. The clearing is tested first and so cuts into even the thickest
            // wood.
            if (noise(p.seed + WOODS + 200, x, y, 9) > 196) {   // a clearing
                p.lay(x, y, MEADOW);
                if (d.chance(3))
                    p.put(x, y, STUMP);
            } else if (thick > 124) {
                p.lay(x, y, d.chance(30) ? EARTH : LUSH);
                if (d.chance(5))
                    p.put(x, y, d.chance(50) ? STUMP : DEAD);
                else if (d.chance(88))
                    p.put(x, y, pines > 140 ? PINE : broadleaf(d));
            } else if (thick > 106) {   // the wood's edge: undergrowth
                p.lay(x, y, LUSH);
                if (d.chance(30))
                    p.put(x, y, BUSH);
                else if (d.chance(12))
                    p.put(x, y, BIRCH);
            }
        }
    dice s = p.dice_of(FIELD);
    scatter(p, s, 6, 6, 2);
}

// The river runs across the line between the camps, winding: its squares
// are those near the line's perpendicular through the middle, moved along
// it by a smooth noise (the same on both banks when mirrored).
struct river_shape {
    // axis runs from the player's camp to the enemy's and len is its length, by which the products
    // below are divided to give distances. river sets len to at least 1 before the first division.
    pt mid, axis;
    int len;
    bool odd;
    uint64_t seed;
    int amplitude;

    // How far the square is across (in sixteenths) and along (in squares).
    int across(int x, int y) const { return ((x - mid.x) * axis.x + (y - mid.y) * axis.y) * 16 / len; }
    int along(int x, int y) const { return ((x - mid.x) * -axis.y + (y - mid.y) * axis.x) / len; }
    // How far the river's middle is shifted at a, in sixteenths. When not odd, a noise of 192 with
    // amplitude 8 gives 64 * 8 * 16 / 128 = 64, four squares. When odd, the noise at -a is taken
    // away, so that wind(-a) = -wind(a), as a half turn about the middle needs. Adding 128 keeps
    // the noise's x from going below 0.
    int wind(int a) const
    {
        int n = noise(seed, a + 128, 3, 23) - (odd ? noise(seed, 128 - a, 3, 23) : 128);
        return n * amplitude * 16 / (odd ? 256 : 128);
    }
    int off(int x, int y) const { return across(x, y) + wind(along(x, y)); }
};

void river(plan &p)
{
    dice d = p.dice_of(RIVER);
    pt a = p.player.centre(), b = p.enemy.centre();
    // Turned about the middle, a river winds the same on both banks;
    // reflected across it, only a straight one is its own reflection.
    bool turned = p.choices.mirrored && p.choices.enemy == enemy_start::opposite;
    bool straight = p.choices.mirrored && !turned;
    river_shape r{{(a.x + b.x) / 2, (a.y + b.y) / 2}, {b.x - a.x, b.y - a.y}, 0, turned, p.seed + RIVER,
                  straight ? 0 : d.between(6, 12)};
    r.len = std::max(1, isqrt(static_cast<long>(r.axis.x) * r.axis.x + static_cast<long>(r.axis.y) * r.axis.y));
    // The fords spread along the river's length inside the world.
    int first = SIDE, last = -SIDE;
    for (pt c : {pt{0, 0}, pt{SIDE - 1, 0}, pt{0, SIDE - 1}, pt{SIDE - 1, SIDE - 1}}) {
        first = std::min(first, r.along(c.x, c.y));
        last = std::max(last, r.along(c.x, c.y));
    }
    std::vector<int> fords;
    // Eight squares stay free at each end, and each ford falls in the middle half of its share.
    // With small camps in opposite corners first is -70 and last 70; two fords make spread 62, and
    // the first lands between -70 + 8 + 15 = -47 and -70 + 8 + 46 = -16.
    int count = d.between(2, 3), spread = (last - first - 16) / count;
    fords.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; k++)
        fords.push_back(first + 8 + spread * k + d.between(spread / 4, spread * 3 / 4));
    // One ford off the middle and one at it. The loop below also opens the squares at minus each
    // position, so these two entries make three crossings.
    if (turned)
        fords = {-d.between(12, 30), 0};
    std::vector<long> best(fords.size(), 1L << 30);
    p.fords.assign(fords.size(), pt{0, 0});
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            // half is half the river's width in sixteenths: 22 to 43, about 1.4 to 2.7 squares
            // each side of the middle, or up to 64, four squares, when it runs straight.
            int o = std::abs(r.off(x, y)), half = 22 + noise(p.seed + RIVER + 7, x, y, 17) / (straight ? 6 : 12);
            int al = r.along(x, y);
            if (o > half) {
                if (o < half + 40 && d.chance(18))
                    p.put(x, y, d.chance(70) ? BUSH : broadleaf(d));
                else if (o < half + 24)
                    p.lay(x, y, LUSH);
                continue;
            }
            bool ford = false;
            for (size_t k = 0; k < fords.size(); k++)
                if (std::abs(al - fords[k]) <= 1 || (turned && std::abs(al + fords[k]) <= 1)) {
                    ford = true;
                    // The entry in p.fords ends up as the square of the ford's own band nearest
                    // the river's middle; lay_roads leads the road through the first one.
                    if (std::abs(al - fords[k]) <= 1 && o < best[k]) {
                        best[k] = o;
                        p.fords[k] = {x, y};
                    }
                }
            if (ford)
                p.lay(x, y, FORD);
            else if (!p.keep[p.at(x, y)])
                p.thing[p.at(x, y)] = WATER;
        }
}

void hill(plan &p, dice &d, pt c, int r)
{
    for (int y = c.y - r - 3; y <= c.y + r + 3; y++)
        for (int x = c.x - r - 3; x <= c.x + r + 3; x++) {
            if (!p.in(x, y))
                continue;
            // The noise moves the rim by -3 to 3 squares, which is why the box reaches 3 beyond r.
            // noise wants x and y of 0 or more, so squares outside the world are passed over
            // before it is asked.
            int rim = r + (noise(p.seed + HILLS, x, y, 6) - 128) / 40;
            long e = dist2(x, y, c);
            if (e > static_cast<long>(rim) * rim)
                continue;
            p.lay(x, y, e * 4 < static_cast<long>(rim) * rim ? GRAVEL : EARTH);
            if (e * 5 < static_cast<long>(rim) * rim && d.chance(40))
                p.put(x, y, d.chance(60) ? ROCK : STONES);
            else if (d.chance(5))
                p.put(x, y, STONES);
        }
}

// A dry-stone wall across the fields, with a gap two squares wide.
void field_wall(plan &p, dice &d)
{
    pt a = anywhere(d, 5);
    bool across = d.chance(50);
    // The gap's two squares lie between 1 and length - 2, so both ends stand: a wall of 6 has its
    // gap start at 1, 2 or 3, and square 5 is still wall.
    int length = d.between(6, 15), gap = d.between(1, length - 3);
    for (int k = 0; k < length; k++) {
        int x = across ? a.x + k : a.x, y = across ? a.y : a.y + k;
        if (k == gap || k == gap + 1)
            continue;
        p.put(x, y, (k == 0 || k == length - 1) && d.chance(30) ? TOWER : WALL);
    }
}

void hills(plan &p)
{
    dice d = p.dice_of(HILLS);
    meadows(p);
    for (int k = d.between(4, 7); k > 0; k--) {
        pt at = anywhere(d, 8);
        hill(p, d, at, d.between(5, 11));
    }
    for (int k = d.between(3, 6); k > 0; k--)
        field_wall(p, d);
    dice s = p.dice_of(FIELD);
    scatter(p, s, 4, 8, 6);
}

// A row of houses along a street, one every second square, with gardens
// behind them; `dir` is the side of the street they stand on.
void houses(plan &p, dice &d, pt from, pt to, pt dir)
{
    walk_line(from, to, [&](pt c) {
        pt h{c.x + dir.x * 2, c.y + dir.y * 2};
        bool even = ((h.x + h.y) & 1) == 0;
        // A kept square where the house would stand drops the whole plot, garden too. This keeps
        // houses off the other streets and out of the camps.
        if (!p.in(h.x, h.y) || p.keep[p.at(h.x, h.y)])
            return;
        p.lay(c.x + dir.x, c.y + dir.y, EARTH);
        if (even && d.chance(85))
            p.put(h.x, h.y, d.chance(8) ? WELL : HUT);
        else if (d.chance(10))
            p.put(h.x, h.y, CRATES);
        for (int k = 3; k <= 5; k++) {
            p.lay(c.x + dir.x * k, c.y + dir.y * k, k == 5 ? EARTH : MEADOW);
            if (k == 4 && d.chance(12))
                p.put(c.x + dir.x * k, c.y + dir.y * k, BUSH);
        }
    });
}

void village(plan &p)
{
    field(p);
    dice d = p.dice_of(VILLAGE);
    pt a = p.player.centre(), b = p.enemy.centre();
    pt v = p.choices.enemy == enemy_start::centre ? b : pt{(a.x + b.x) / 2, (a.y + b.y) / 2};
    p.stronghold = v;
    int reach = d.between(12, 17), side = d.chance(50) ? 1 : -1, second = d.between(7, 9) * side;
    // The square, then the streets, then the houses along them.
    for (int y = v.y - 3; y <= v.y + 3; y++)
        for (int x = v.x - 3; x <= v.x + 3; x++) {
            p.lay(x, y, GRAVEL);
            p.clear(x, y);
        }
    // clear has just marked this square as kept, and put would refuse the well; the mark is taken
    // off for this one square.
    p.keep[p.at(v.x + 2, v.y + 2)] = 0;
    p.put(v.x + 2, v.y + 2, WELL);
    std::vector<std::pair<pt, pt>> streets = {{{v.x - reach, v.y}, {v.x + reach, v.y}},
                                              {{v.x - reach / 2, v.y + second}, {v.x + reach / 2 + 3, v.y + second}},
                                              {{v.x, v.y - reach}, {v.x, v.y + reach}}};
    // The streets are all paved before the first house, so their squares are already marked in
    // keep when houses looks. Part 0 makes a street straight and, in a mirrored battle, lays no
    // reflection.
    for (auto &s : streets)
        road(p, s.first, s.second, 0);
    for (auto &s : streets) {
        bool across = s.first.y == s.second.y;
        for (int dir : {-1, 1})
            houses(p, d, s.first, s.second, across ? pt{0, dir} : pt{dir, 0});
    }
    for (int y = v.y - reach - 8; y <= v.y + reach + 8; y++)
        for (int x = v.x - reach - 8; x <= v.x + reach + 8; x++) {
            long e = dist2(x, y, v);
            if (e > static_cast<long>(reach + 3) * (reach + 3) && d.chance(6))
                p.put(x, y, broadleaf(d));
        }
}

void wall_side(plan &p, dice &d, pt a, pt b, bool across)
{
    // The gate starts within a fifth of the length from the middle: a side of 12 gives 6 - 2 to 6
    // + 2, so 4 to 8, and the square after it is open too.
    int length = across ? b.x - a.x : b.y - a.y, gate = length / 2 + d.between(-length / 5, length / 5);
    for (int k = 1; k < length; k++) {
        int x = across ? a.x + k : a.x, y = across ? a.y : a.y + k;
        if (k == gate || k == gate + 1) {
            p.lay(x, y, ROAD);
            p.clear(x, y);
        } else if (!p.keep[p.at(x, y)]) {
            p.thing[p.at(x, y)] = WALL;
        }
    }
}

// A camp walled in, three squares out, on the sides that are not
// the world's edge; a tower at each corner, a gate in each wall, tents and
// crates along the walls inside.
void fort(plan &p, dice &d, const camp &c)
{
    int l = c.x0 - 3, t = c.y0 - 3, r = c.x1 + 3, b = c.y1 + 3;
    for (int y = std::max(t, 0); y <= std::min(b, SIDE - 1); y++)
        for (int x = std::max(l, 0); x <= std::min(r, SIDE - 1); x++) {
            p.lay(x, y, FLOOR);
            // The ring runs along the inside of the wall's line, at x0 - 2 when the wall is at x0
            // - 3. That is just outside the border pitch_camps keeps clear, so put can fill it
            // while the army's ground stays empty.
            bool ring = x == l + 1 || x == r - 1 || y == t + 1 || y == b - 1;
            p.thing[p.at(x, y)] = NONE;
            if (ring && d.chance(25))
                p.put(x, y, d.chance(70) ? TENT : CRATES);
        }
    bool west = l >= 1, east = r <= SIDE - 2, north = t >= 1, south = b <= SIDE - 2;
    int x0 = std::max(l, 0), x1 = std::min(r, SIDE - 1), y0 = std::max(t, 0), y1 = std::min(b, SIDE - 1);
    if (north)
        wall_side(p, d, {x0, t}, {x1, t}, true);
    if (south)
        wall_side(p, d, {x0, b}, {x1, b}, true);
    if (west)
        wall_side(p, d, {l, y0}, {l, y1}, false);
    if (east)
        wall_side(p, d, {r, y0}, {r, y1}, false);
    for (pt corner : {pt{l, t}, pt{r, t}, pt{l, b}, pt{r, b}})
        if (p.in(corner.x, corner.y))
            p.thing[p.at(corner.x, corner.y)] = TOWER;
    // Where a wall meets the world's edge it ends in a tower too.
    for (pt end :
         {pt{l, 0}, pt{r, 0}, pt{l, SIDE - 1}, pt{r, SIDE - 1}, pt{0, t}, pt{0, b}, pt{SIDE - 1, t}, pt{SIDE - 1, b}})
        if (p.in(end.x, end.y) && p.thing[p.at(end.x, end.y)] == WALL)
            p.thing[p.at(end.x, end.y)] = TOWER;
}

// In a mirrored battle each side holds a fort.
void forts(plan &p)
{
    field(p);
    dice d = p.dice_of(FORT);
    fort(p, d, p.enemy);
    p.stronghold = p.enemy.centre();
    // mirror_land later copies the player's half over the enemy's, so for camps in opposite halves
    // this fort is the one seen on both sides.
    if (p.choices.mirrored)
        fort(p, d, p.player);
}

}

pt reflect(const plan &p, pt a)
{
    // SIDE is even, so no square is its own reflection: 49 goes to 50 and back. The default turns
    // the world half round.
    switch (p.choices.enemy) {
    case enemy_start::east: return {SIDE - 1 - a.x, a.y};
    case enemy_start::south: return {a.x, SIDE - 1 - a.y};
    default: return {SIDE - 1 - a.x, SIDE - 1 - a.y};
    }
}

void pitch_camps(plan &p)
{
    // A small camp, 7 squares wide, has far = 92 and takes 92 to 98, one square in from the edge
    // just as the player's starts at 1; in the centre it takes 46 to 52.
    int s = camp_side(p.choices.size), far = SIDE - 1 - s, mid = (SIDE - s) / 2;
    p.player = {1, 1, s, s};
    switch (p.choices.enemy) {
    case enemy_start::opposite: p.enemy = {far, far, far + s - 1, far + s - 1}; break;
    case enemy_start::east: p.enemy = {far, 1, far + s - 1, s}; break;
    case enemy_start::south: p.enemy = {1, far, s, far + s - 1}; break;
    case enemy_start::centre: p.enemy = {mid, mid, mid + s - 1, mid + s - 1}; break;
    }
    for (const camp &c : {p.player, p.enemy})
        for (int y = c.y0 - 1; y <= c.y1 + 1; y++)
            for (int x = c.x0 - 1; x <= c.x1 + 1; x++)
                p.clear(x, y);
}

void road(plan &p, pt a, pt b, uint64_t part)
{
    std::vector<pt> points = {a};
    if (part) {
        dice d = p.dice_of(part);
        // The four points between lie at fifths of the way, pushed sideways by up to 6 and held
        // off the world's outer squares. From (4, 4) to (95, 4), across is (0, 1): the first has x
        // = 22, and an offset of -6 gives y = -2, raised to 1.
        pt across{-sign(b.y - a.y), sign(b.x - a.x)};
        for (int k = 1; k < 5; k++) {
            int o = d.between(-6, 6);
            points.push_back({std::clamp(a.x + (b.x - a.x) * k / 5 + across.x * o, 1, SIDE - 2),
                              std::clamp(a.y + (b.y - a.y) * k / 5 + across.y * o, 1, SIDE - 2)});
        }
    }
    points.push_back(b);
    // A mirrored battle's roads are reflected square by square as they
    // are laid, and meet their reflections.
    bool mirrored = p.choices.mirrored && part;
    auto pave = [&p, mirrored](pt c) {
        for (pt q : {c, mirrored ? reflect(p, c) : c}) {
            if (!p.in(q.x, q.y))   // a village's street may run off the world
                continue;
            int s = p.at(q.x, q.y);
            // The floor is chosen before clear takes the water away. Testing for FORD as well
            // keeps a crossing a crossing on later passes: in an unmirrored battle the loop visits
            // c twice, and the second time the water is already gone.
            p.lay(q.x, q.y, p.thing[s] == WATER || p.floor[s] == FORD ? FORD : ROAD);
            p.clear(q.x, q.y);
        }
    };
    for (size_t k = 0; k + 1 < points.size(); k++)
        walk_line(points[k], points[k + 1], pave);
    // The two halves of the road end at b and at its reflection; this straight stretch joins them.
    if (mirrored)
        walk_line(b, reflect(p, b), pave);
}

void lay_land(plan &p)
{
    switch (p.choices.land) {
    case land_kind::field: field(p); break;
    case land_kind::woods: woods(p); break;
    case land_kind::river: river(p); break;
    case land_kind::hills: hills(p); break;
    case land_kind::village: village(p); break;
    case land_kind::fort: forts(p); break;
    }
}

void lay_roads(plan &p)
{
    pt a = p.player.centre(), b = p.enemy.centre();
    bool river = p.choices.land == land_kind::river && !p.fords.empty();
    pt between = river                                  ? p.fords[0]
                 : p.choices.land == land_kind::village ? p.stronghold
                                                        : pt{(a.x + b.x) / 2, (a.y + b.y) / 2};
    road(p, a, between, ROADS);
    if (!p.choices.mirrored)   // else the road's reflection goes on
        road(p, between, b, ROADS + 1);
}

void mirror_land(plan &p)
{
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            pt o = reflect(p, {x, y});
            int s = p.at(x, y), t = p.at(o.x, o.y);
            // Of each pair the square nearer the world's first, which is
            // the player's side of every line the reflection is about.
            bool mine = s < t;
            // As at counts row by row, s < t picks the upper half, or the left half when the enemy
            // is in the east.
            if (!mine)
                continue;
            p.floor[t] = p.floor[s];
            p.thing[t] = p.thing[s];
            p.keep[t] = p.keep[s];
        }
}

}
}
