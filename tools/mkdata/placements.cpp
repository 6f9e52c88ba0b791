/*
 * Turns lists of units into the TOML tables of a battle file. `players_units` reads one side back
 * out of finished map bytes, `variant` and `computer_variants` describe where armies stand, and
 * `add_placements` puts variants and levels into the file's table.
 */
#include "tools/mkdata/placements.h"

#include "tools/mkdata/terrain.h"

namespace mk {

namespace {

const char *kind_name(uint8_t code) { return code <= C_SWORD ? "swordsman" : code <= C_BOW ? "archer" : "caster"; }

toml::array army(const std::vector<Unit> &units)
{
    toml::array out;
    for (const Unit &u : units)
        out.push_back(toml::array{u.x, u.y, kind_name(u.code)});
    return out;
}

}

std::vector<Unit> players_units(const std::vector<uint8_t> &map)
{
    std::vector<Unit> out;
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            // Units are the third layer of W * W bytes, so the map must hold at least 3 * W * W.
            uint8_t code = map[2 * W * W + y * W + x];
            // The player's codes are odd; an empty square's 0 is even and drops out with the
            // computer's.
            if (code % 2 == 1)
                out.push_back({x, y, code});
        }
    return out;
}

toml::table variant(const char *name, const std::vector<Unit> &player, const std::vector<Unit> &computer)
{
    toml::table v{{"name", name}};
    if (!player.empty())
        v.insert("player", army(player));
    if (!computer.empty())
        v.insert("computer", army(computer));
    return v;
}

toml::table level(std::initializer_list<change> changes)
{
    toml::table t;
    // `insert` leaves an existing key alone, so the first of two changes to one key wins.
    for (const change &c : changes)
        t.insert(c.key, c.by);
    return t;
}

void add_placements(toml::table &file, std::initializer_list<toml::table> variants, toml::table levels)
{
    toml::array v;
    for (const toml::table &t : variants)
        v.push_back(t);
    file.insert("view_on_army", true);
    file.insert("variant", v);
    file.insert("level", levels);
}

toml::array computer_variants(std::initializer_list<const char *> names, std::vector<Unit> (*host)(int))
{
    toml::array out;
    int v = 0;
    for (const char *name : names) {
        toml::table t{{"name", name}};
        // `host` isn't called for the first name; the second gets host(1).
        if (v)
            t.insert("computer", side_list(host(v)));
        out.push_back(t);
        v++;
    }
    return out;
}

}
