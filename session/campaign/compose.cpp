/*
 * Builds the 30000 bytes of a map from a battle's definition and its map file: three layers of 100
 * by 100 squares, of which the second blocks a square when nonzero and the third holds the units.
 * compose_map claims squares for the player's units, then the computer's, in one shared layout,
 * lets level_army rework the computer's army on that same layout, and last writes both armies into
 * a cleared third layer. A unit that does not fit stops the work, and its message reaches the
 * caller through the layout's problem.
 */
#include "session/campaign/compose.h"

#include "session/base/lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace session {

namespace {

constexpr int SIDE = 100;
constexpr int SQUARES = SIDE * SIDE;

// The squares claimed so far are kept apart from the map, whose own unit layer is not looked at
// here. Whoever puts a unit down marks its square in taken, and whoever removes one clears it, or
// later searches go wrong.
struct layout {
    const std::vector<uint8_t> &map;
    std::vector<uint8_t> taken = std::vector<uint8_t>(SQUARES, 0);
    std::string problem;

    bool open(int x, int y) const { return x >= 0 && y >= 0 && x < SIDE && y < SIDE && !map[SQUARES + y * SIDE + x]; }
    bool free(int x, int y) const { return open(x, y) && !taken[y * SIDE + x]; }

    // The nearest free open square to (x, y), ring by ring, each ring row
    // by row; false when the world has none.
    bool nearest(int x, int y, int &fx, int &fy) const
    {
        // Ring 0 is the square itself. From a square of the map, 99 rings reach the opposite
        // corner, so a search that finds nothing has seen the whole map.
        for (int r = 0; r < SIDE; r++)
            for (int dy = -r; dy <= r; dy++)
                for (int dx = -r; dx <= r; dx++)
                    if ((std::abs(dx) == r || std::abs(dy) == r) && free(x + dx, y + dy)) {
                        fx = x + dx;
                        fy = y + dy;
                        return true;
                    }
        return false;
    }
};

bool place_exactly(layout &l, const std::vector<placed_unit> &units, const std::string &where)
{
    for (size_t k = 0; k < units.size(); k++) {
        const placed_unit &u = units[k];
        std::string what =
            where + ": unit " + std::to_string(k + 1) + " at " + std::to_string(u.x) + "," + std::to_string(u.y) + ": ";
        if (!l.open(u.x, u.y))
            return l.problem = what + "an object stands there", false;
        if (l.taken[u.y * SIDE + u.x])
            return l.problem = what + "another unit stands there", false;
        l.taken[u.y * SIDE + u.x] = 1;
    }
    return true;
}

// `n` of `count` picked evenly: the k-th is (2k + 1) * count / (2n).
std::vector<size_t> evenly(size_t n, size_t count)
{
    std::vector<size_t> out;
    // With n 2 and count 8 this gives 2 and 6. An n above count repeats indexes: 3 of 2 gives 0,
    // 1, 1.
    for (size_t k = 0; k < n && count; k++)
        out.push_back((2 * k + 1) * count / (2 * n));
    return out;
}

void middle(const std::vector<placed_unit> &units, long &x, long &y)
{
    x = y = 0;
    for (const placed_unit &u : units) {
        x += u.x;
        y += u.y;
    }
    if (!units.empty()) {
        x /= static_cast<long>(units.size());
        y /= static_cast<long>(units.size());
    }
}

long isqrt(long v)
{
    long r = 0;
    while ((r + 1) * (r + 1) <= v)
        r++;
    return r;
}

// a * b / c rounded to the nearest, halves away from zero.
long scaled(long a, long b, long c)
{
    // Half the divisor is added away from zero before the division cuts towards it: for -6 * 3 /
    // 5, -18 becomes -20, and the result is -4. c must be positive.
    long p = a * b;
    return (p >= 0 ? p + c / 2 : p - c / 2) / c;
}

// A negative n swaps the two kinds, so -2 with C_SWORD and C_BOW makes two archers swordsmen.
// Asking for more than the army has of that kind turns them all.
void turn(std::vector<placed_unit> &army, int n, int from, int to)
{
    if (n < 0) {
        n = -n;
        std::swap(from, to);
    }
    std::vector<size_t> of;
    for (size_t k = 0; k < army.size(); k++)
        if (army[k].code == from)
            of.push_back(k);
    for (size_t k : evenly(std::min<size_t>(static_cast<size_t>(n), of.size()), of.size()))
        army[of[k]].code = to;
}

// The computer's army at a level; the player's stands where it is.
bool level_army(layout &l, const level_def &level, const std::vector<placed_unit> &player,
                std::vector<placed_unit> &army, const std::string &where)
{
    if (level.advance && !army.empty() && !player.empty()) {
        long px, py, cx, cy;
        middle(player, px, py);
        middle(army, cx, cy);
        // From a computer's middle of 80,40 to a player's of 10,50, dx is -70, dy 10 and len 70.
        // An advance of -6 then shifts units by +6 and -1, away from the player. A len of 0 gives
        // no direction, and the army stays.
        long dx = px - cx, dy = py - cy, len = isqrt(dx * dx + dy * dy);
        if (len > 0) {
            std::vector<placed_unit> moved;
            // The old squares of the whole army remain taken until the last unit has moved, so no
            // unit lands where a comrade started.
            for (placed_unit u : army) {
                int tx = std::clamp(static_cast<int>(u.x + scaled(level.advance, dx, len)), 0, SIDE - 1);
                int ty = std::clamp(static_cast<int>(u.y + scaled(level.advance, dy, len)), 0, SIDE - 1);
                if (!l.nearest(tx, ty, u.x, u.y))
                    return l.problem = where + ": advance: no room for the computer's army", false;
                l.taken[u.y * SIDE + u.x] = 1;
                moved.push_back(u);
            }
            for (const placed_unit &u : army)
                if (std::none_of(moved.begin(), moved.end(),
                                 [&](const placed_unit &m) { return m.x == u.x && m.y == u.y; }))
                    l.taken[u.y * SIDE + u.x] = 0;
            army = moved;
        }
    }
    // The kinds turn before the numbers change, so units added below copy the turned kinds.
    // Casters are picked from the swordsmen left after the archers.
    turn(army, level.archers, C_SWORD, C_BOW);
    turn(army, level.casters, C_SWORD, C_STAFF);
    if (level.computer < 0) {
        // At least one unit stays.
        size_t drop = std::min(static_cast<size_t>(-level.computer), army.size() - std::min<size_t>(army.size(), 1));
        // drop stays below the size of a nonempty army, so the indexes are distinct and exactly
        // that many units go: -10 on an army of 8 drops 7.
        std::vector<size_t> gone = evenly(drop, army.size());
        std::vector<placed_unit> kept;
        for (size_t k = 0; k < army.size(); k++) {
            if (std::find(gone.begin(), gone.end(), k) == gone.end())
                kept.push_back(army[k]);
            else
                l.taken[army[k].y * SIDE + army[k].x] = 0;
        }
        army = kept;
    } else if (level.computer > 0 && !army.empty()) {
        // A copy, because army grows in the loop while the picks refer to the units before it.
        // When more units are wanted than there are models, a model is picked again.
        std::vector<placed_unit> like = army;
        for (size_t k : evenly(static_cast<size_t>(level.computer), like.size())) {
            placed_unit u = like[k];
            if (!l.nearest(like[k].x, like[k].y, u.x, u.y))
                return l.problem = where + ": computer: no room for more units", false;
            l.taken[u.y * SIDE + u.x] = 1;
            army.push_back(u);
        }
    }
    // These squares are exact, and are checked against where the armies stand after the moves and
    // removals.
    if (!place_exactly(l, level.add, where + ": add"))
        return false;
    army.insert(army.end(), level.add.begin(), level.add.end());
    return true;
}

}

bool read_map_file(const std::string &path, std::vector<uint8_t> &bytes, std::string &why)
{
    int fd = open_regular(path, "map", why);
    if (fd < 0)
        return false;
    bytes.assign(MAP_BYTES, 0);
    size_t got = 0;
    // A read may give fewer bytes than asked, or be interrupted by a signal, so it goes on until
    // the map is full.
    while (got < MAP_BYTES) {
        ssize_t n = ::read(fd, bytes.data() + got, MAP_BYTES - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got < MAP_BYTES) {
        why = path + ": a map of " + std::to_string(got) + " bytes, not " + std::to_string(MAP_BYTES);
        return false;
    }
    return true;
}

std::vector<placed_unit> map_units(const std::vector<uint8_t> &map, bool player)
{
    std::vector<placed_unit> out;
    // Square 4080 is x 80, y 40. A map shorter than MAP_BYTES gives an empty list instead of a
    // read past its end.
    for (int s = 0; s < SQUARES && map.size() >= MAP_BYTES; s++)
        if (int code = map[2 * SQUARES + s]; code && (code % 2 == 1) == player)
            out.push_back({s % SIDE, s / SIDE, code});
    return out;
}

bool compose_map(const battle_def &b, const std::string &label, const std::vector<uint8_t> &map, int variant, int level,
                 std::vector<uint8_t> &out, std::string &problem)
{
    std::string where = label + ": variant " + std::to_string(variant + 1);
    if (map.size() < MAP_BYTES) {
        problem = label + ": " + b.map + " is not a map of " + std::to_string(MAP_BYTES) + " bytes";
        return false;
    }
    const variant_def &v = b.variants[static_cast<size_t>(variant)];
    std::vector<placed_unit> player = v.sets_player ? v.player : map_units(map, true);
    std::vector<placed_unit> computer = v.sets_computer ? v.computer : map_units(map, false);
    layout l{map, std::vector<uint8_t>(SQUARES, 0), ""};
    if (!place_exactly(l, player, where + ": player") || !place_exactly(l, computer, where + ": computer")) {
        problem = l.problem;
        return false;
    }
    level_def made = b.levels[level];
    // The quarter is rounded down from the variant's own count: 13 units give 3 fewer or more, 3
    // units give no change.
    if (!made.given && level != NORMAL_LEVEL) {
        int quarter = static_cast<int>(computer.size() / 4);
        made.computer = level < NORMAL_LEVEL ? -quarter : quarter;
    }
    if (!level_army(l, made, player, computer, where + ": level." + level_key(level))) {
        problem = l.problem;
        return false;
    }
    for (size_t k = 0; k < b.objectives.size(); k++) {
        const objective_def &o = b.objectives[k];
        if (o.kind == objective_type::keep && std::none_of(player.begin(), player.end(), [&](const placed_unit &u) {
                return u.x == o.x0 && u.y == o.y0;
            })) {
            problem = label + ": objective " + std::to_string(k + 1) + ": unit: no unit of yours starts on " +
                      std::to_string(o.x0) + "," + std::to_string(o.y0) + " in variant " + std::to_string(variant + 1);
            return false;
        }
    }
    out.assign(map.begin(), map.begin() + MAP_BYTES);
    // The first two layers go through unchanged; the third is cleared, since a unit that was moved
    // would otherwise stand twice.
    std::fill(out.begin() + 2 * SQUARES, out.end(), 0);
    for (const auto *side : {&player, &computer})
        for (const placed_unit &u : *side)
            out[2 * SQUARES + u.y * SIDE + u.x] = static_cast<uint8_t>(u.code);
    return true;
}

bool check_battle(const battle_def &b, const std::string &label, const std::vector<uint8_t> &map, std::string &problem)
{
    std::vector<uint8_t> out;
    for (size_t v = 0; v < b.variants.size(); v++)
        for (int level = 0; level < LEVELS; level++)
            if (!compose_map(b, label, map, static_cast<int>(v), level, out, problem))
                return false;
    return true;
}

int variant_for_seed(unsigned int seed, int count)
{
    if (count <= 1)
        return 0;
    // A mix of the seed's bits, so that seeds one apart pick unlike
    // variants.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    // A product carries bits upwards alone, so the shifts bring high bits down to the low ones.
    // With a count of 2, the last bit decides the pick.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<int>(z % static_cast<uint64_t>(count));
}

}
