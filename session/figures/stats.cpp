/*
 * Keeps the running count of a battle and, from a copy of the world taken at its first frame,
 * makes the pictures drawn of it later. The watcher starts both afresh at pass 0, then on each
 * pass feeds the events to the figures before closing the pass. Events change the standing counts,
 * and closing the pass compares them with the last ones noted. The end of the battle adds the
 * winner, after which losses and rates are worked out from the lists on request.
 */
#include "session/figures/stats.h"

#include "session/run/trace.h"

#include "game/vorn.h"
#include "kit/host.h"

#include <algorithm>

namespace session {

const char *side_name(int side) { return side == vorn::PLAYER ? "player" : "computer"; }

// The range is checked first because -1 / 2 is 0 in C++, which would make an unknown type a
// swordsman. Type 3 gives 1, an archer.
int kind_of(int type) { return type >= 0 && type < 2 * KINDS ? type / 2 : -1; }

const char *kind_name(int kind)
{
    static const char *const names[KINDS] = {"swordsman", "archer", "caster"};
    return kind >= 0 && kind < KINDS ? names[kind] : "unit";
}

const char *kind_plural(int kind)
{
    static const char *const names[KINDS] = {"swordsmen", "archers", "casters"};
    return kind >= 0 && kind < KINDS ? names[kind] : "units";
}

// ---- The figures --------------------------------------------------------

void battle_figures::begin(std::vector<unit_figures> at_start)
{
    *this = battle_figures{};
    units = std::move(at_start);
    // find searches by halves, so the units must stay sorted by id for as long as the figures are
    // used.
    std::sort(units.begin(), units.end(), [](const unit_figures &a, const unit_figures &b) { return a.id < b.id; });
    for (const unit_figures &u : units)
        if (u.side >= 0 && u.side < SIDES)
            start[static_cast<size_t>(u.side)]++;
    standing = left = start;
    ended_at = 0;
    // With pass 0 noted here, pass_over(0) adds a second entry only if a unit fell in that very
    // pass.
    alive.push_back({0, standing});
}

unit_figures *battle_figures::find(int id)
{
    auto it =
        std::lower_bound(units.begin(), units.end(), id, [](const unit_figures &u, int want) { return u.id < want; });
    // Null for an id that no unit began with, such as -1; take relies on this to skip a missing
    // unit or foe. The pointer holds only until `units` is next changed.
    return it != units.end() && it->id == id ? &*it : nullptr;
}

const unit_figures *battle_figures::unit(int id) const { return const_cast<battle_figures *>(this)->find(id); }

void battle_figures::take(const battle_event &e)
{
    // Either may be null, so each side of an event is counted by itself: a blow from an unknown
    // unit still counts as taken by its foe.
    unit_figures *u = find(e.unit), *other = find(e.other);
    switch (e.kind) {
    case happening::blow:
        if (first_blow < 0)
            first_blow = e.pass;
        if (u)
            u->blows++;
        if (other)
            other->blows_taken++;
        break;
    case happening::shot:
        if (u)
            u->shots++;
        break;
    case happening::fall: {
        // A unit falls once; it is counted where it fell, for who felled it.
        if (!u || u->died_at >= 0 || u->side < 0 || u->side >= SIDES)
            break;
        u->died_at = e.pass;
        u->killed_by = other ? other->id : -1;
        if (other)
            other->kills++;
        falls.push_back({e.pass, u->id, u->side, u->type, e.x, e.y, u->killed_by});
        size_t side = static_cast<size_t>(u->side);
        // The count goes down once for each unit, as `died_at` turns a second fall away above, so
        // it reaches 0 exactly when the side's last unit falls.
        if (--standing[side] == 0)
            last_fell[side] = e.pass;
        break;
    }
    case happening::selection:
    case happening::move_order:
    case happening::attack_order: actions.push_back({e.pass, e.kind}); break;
    case happening::burst: break;
    }
}

void battle_figures::pass_over(long pass)
{
    ended_at = pass;
    left = standing;
    // With falls at passes 40 and 90 only, the list holds entries for 0, 40 and 90; between two
    // entries the earlier count stands.
    if (alive.empty() || alive.back().standing != standing)
        alive.push_back({pass, standing});
}

void battle_figures::finish(int winner_side, ending how_it_ended, long last_pass)
{
    // A battle that stopped in another way has no winner, whatever side was passed in. A negative
    // last pass keeps the one pass_over noted.
    winner = how_it_ended == ending::wiped_out ? winner_side : 0;
    how = how_it_ended;
    if (last_pass >= 0)
        ended_at = last_pass;
}

int battle_figures::losses(int side, int kind) const
{
    int n = 0;
    for (const fall_figures &f : falls)
        n += f.side == side && kind_of(f.type) == kind;
    return n;
}

std::vector<int> battle_figures::actions_a_minute() const
{
    // Window w holds passes w * ACTION_WINDOW + 1 to (w + 1) * ACTION_WINDOW;
    // the last one may be shorter, and its rate is of its own length.
    long windows = ended_at > 0 ? (ended_at + ACTION_WINDOW - 1) / ACTION_WINDOW : 0;
    std::vector<long> counts(static_cast<size_t>(windows), 0);
    // An action at pass 600 falls in window 0 and one at 601 in window 1. Actions at pass 0 belong
    // to no window, though the average below counts them.
    for (const action_figures &a : actions)
        if (a.pass >= 1 && a.pass <= ended_at)
            counts[static_cast<size_t>((a.pass - 1) / ACTION_WINDOW)]++;
    std::vector<int> rates;
    for (long w = 0; w < windows; w++) {
        // After 1500 passes there are three windows, the last of 300; 4 actions in it make 4 *
        // 3600 / 300 = 48 a minute. Rounding the windows up keeps this length at 1 or more, so the
        // division holds.
        long length = std::min(ended_at - w * ACTION_WINDOW, ACTION_WINDOW);
        rates.push_back(static_cast<int>(counts[static_cast<size_t>(w)] * 60 * PASSES_A_SECOND / length));
    }
    return rates;
}

int battle_figures::average_actions_a_minute() const
{
    return ended_at > 0 ? static_cast<int>(static_cast<long>(actions.size()) * 60 * PASSES_A_SECOND / ended_at) : 0;
}

// ---- The world ----------------------------------------------------------

namespace {

// Reorders a bitmap from the game's planar layout into rows, so that pixel (x, y) lies at y *
// BITMAP_SIDE + x.
square_bitmap linear(const unsigned char *planar)
{
    square_bitmap b{};
    for (int y = 0; y < vorn::format::BITMAP_SIDE; y++)
        for (int x = 0; x < vorn::format::BITMAP_SIDE; x++)
            b[static_cast<size_t>(y) * vorn::format::BITMAP_SIDE + static_cast<size_t>(x)] =
                planar[vorn::format::planar_offset(x, y)];
    return b;
}

std::vector<square_bitmap> set_of(const unsigned char *data, int count)
{
    std::vector<square_bitmap> out;
    for (int i = 0; data && i < count; i++)
        out.push_back(linear(vorn::bitmap(data, i)));
    return out;
}

// The colour most of the bitmap is, counting colours from `lowest` on; the
// lowest wins a tie, 0 when nothing counts.
unsigned char most_of(const square_bitmap &b, int lowest)
{
    int count[256] = {};
    for (unsigned char c : b)
        count[c]++;
    int best = 0, colour = 0;
    for (int c = lowest; c < 256; c++)
        if (count[c] > best)
            best = count[c], colour = c;
    return static_cast<unsigned char>(colour);
}

}

battle_world world_now()
{
    battle_world w;
    for (int i = 0; i < 256; i++) {
        unsigned char rgb[3];
        kit::dac_to_rgb(i, rgb);
        w.colours[static_cast<size_t>(i)] =
            0xFF000000u | static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
    }
    w.tiles = set_of(vorn::tiledata, vorn::totaltiles);
    w.objects = set_of(vorn::objdata, vorn::totalobjects);
    // A type without a bitmap gets a blank one, so that the index in `standing` remains the type
    // number.
    for (int k = 0; vorn::guydata && k < vorn::guytypes; k++)
        w.standing.push_back(vorn::guydata[k] ? linear(vorn::bitmap(vorn::guydata[k], STANDING_FRAME))
                                              : square_bitmap{});
    // Leaving the layers unfilled makes empty() true, and both pictures then come out blank
    // instead of reading layers that are not there.
    if (!vorn::tilemap || !vorn::objmap)
        return w;
    w.tile_layer.assign(vorn::tilemap, vorn::tilemap + vorn::WORLD_SQUARES);
    w.object_layer.assign(vorn::objmap, vorn::objmap + vorn::WORLD_SQUARES);
    w.unit_layer.assign(vorn::WORLD_SQUARES, 0);
    // Squares hold the type plus 1, as 0 means no unit. Units off the map are passed over, and of
    // two on one square the later in the list is kept.
    for (const vorn::guy_type *g = vorn::guys; g; g = g->next)
        if (g->x >= 0 && g->x < vorn::WORLD_SIZE && g->y >= 0 && g->y < vorn::WORLD_SIZE)
            w.unit_layer[static_cast<size_t>(g->y) * vorn::WORLD_SIZE + static_cast<size_t>(g->x)] =
                static_cast<unsigned char>(g->type + 1);
    return w;
}

std::vector<unsigned char> world_pixels(const battle_world &w)
{
    if (w.empty())
        return std::vector<unsigned char>(static_cast<size_t>(WORLD_PIXELS) * WORLD_PIXELS, 0);
    return draw_world(w.tiles, w.objects, w.standing,
                      {w.tile_layer.data(), w.object_layer.data(), w.unit_layer.data()});
}

std::vector<std::uint32_t> mini_picture(const battle_world &w)
{
    std::vector<std::uint32_t> out(vorn::WORLD_SQUARES, 0xFF000000u);
    if (w.empty())
        return out;
    std::vector<unsigned char> tile_colour, object_colour;
    for (const square_bitmap &b : w.tiles)
        tile_colour.push_back(most_of(b, 0));
    // Counting from 1 leaves colour 0 out, so an object that is largely colour 0 still shows the
    // commonest of its other colours.
    for (const square_bitmap &b : w.objects)
        object_colour.push_back(most_of(b, 1));
    for (size_t s = 0; s < out.size(); s++) {
        unsigned tile = w.tile_layer[s], object = w.object_layer[s];
        // Objects are numbered from 1 and tiles from 0: object 3 takes object_colour[2], tile 3
        // takes tile_colour[3]. An object number past the set falls back to the tile, and a tile
        // past its set to colour 0.
        int c = object && object <= object_colour.size() ? object_colour[object - 1]
                : tile < tile_colour.size()              ? tile_colour[tile]
                                                         : 0;
        out[s] = w.colours[static_cast<size_t>(c)];
    }
    return out;
}

// ---- The watcher --------------------------------------------------------

void BattleStats::after_flip(long pass, const std::string &)
{
    if (pass == 0) {
        // A battle begins (again, when a replay starts over).
        std::vector<unit_figures> units;
        for (const vorn::guy_type *g = vorn::guys; g; g = g->next)
            units.push_back({unit_id(g), g->type, g->control, g->x, g->y});
        figures_.begin(std::move(units));
        world_ = world_now();
    }
    // Taken after the reset above, so that events of pass 0 count for the new battle, and before
    // pass_over, which records the standing counts they change.
    for (const battle_event &e : events.last_pass())
        figures_.take(e);
    if (alerts)
        figures_.alerts += static_cast<int>(alerts->last_pass().size());
    figures_.pass_over(pass);
}

void BattleStats::ended(const battle_outcome &o, ending how) { figures_.finish(o.winner, how, o.passes); }

}
