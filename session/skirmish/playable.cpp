/*
 * Decides whether a map can be fought on by splitting its open squares into connected regions. The
 * flood fill numbers the regions, and the check then asks whether each unit's region also holds a
 * unit of the other side. That one comparison stands in for a path search per unit.
 */
#include "session/skirmish/playable.h"

#include "game/world/formats.h"

#include <vector>

namespace session {

using namespace vorn::format;

std::vector<int> regions(const unsigned char *blocked)
{
    std::vector<int> region(MAP_LAYER_BYTES, -1);
    std::vector<int> todo;
    int next = 0;
    for (int s = 0; s < MAP_LAYER_BYTES; s++) {
        if (blocked[s] || region[s] >= 0)
            continue;
        region[s] = next;
        todo.push_back(s);
        while (!todo.empty()) {
            int q = todo.back(), x = q % MAP_SIDE, y = q / MAP_SIDE;
            todo.pop_back();
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    int nx = x + dx, ny = y + dy, n = ny * MAP_SIDE + nx;
                    // The bounds tests stand before blocked[n] for a reason: nx = MAP_SIDE would
                    // make n the first square of the next row, and a negative ny would index
                    // before the array.
                    if (nx < 0 || ny < 0 || nx >= MAP_SIDE || ny >= MAP_SIDE || blocked[n] || region[n] >= 0)
                        continue;
                    // Numbered when pushed, not when popped, so a square goes on the list once.
                    region[n] = next;
                    todo.push_back(n);
                }
        }
        next++;
    }
    return region;
}

namespace {

// The map's unit codes: odd the player's, even the computer's.
bool players(unsigned char code) { return (code & 1) != 0; }

std::string square(int s) { return std::to_string(s % MAP_SIDE) + "," + std::to_string(s / MAP_SIDE); }

}

bool playable(const std::vector<unsigned char> &map, std::string &problem)
{
    if (map.size() < static_cast<size_t>(MAP_FILE_BYTES)) {
        problem = "the map is shorter than " + std::to_string(MAP_FILE_BYTES) + " bytes";
        return false;
    }
    const unsigned char *objects = map.data() + MAP_LAYER_BYTES, *units = map.data() + 2 * MAP_LAYER_BYTES;
    std::vector<int> region = regions(objects);
    // Which regions hold a unit of each side.
    std::vector<char> held[2] = {std::vector<char>(MAP_LAYER_BYTES, 0), std::vector<char>(MAP_LAYER_BYTES, 0)};
    int count[2] = {0, 0};
    for (int s = 0; s < MAP_LAYER_BYTES; s++) {
        if (!units[s])
            continue;
        // This must come before the region is used as an index, since a blocked square has region
        // -1.
        if (objects[s]) {
            problem = "the unit on " + square(s) + " stands on a blocked square";
            return false;
        }
        held[players(units[s])][static_cast<size_t>(region[s])] = 1;
        count[players(units[s])]++;
    }
    if (!count[0] || !count[1]) {
        problem = count[1] ? "the computer has no units" : "the player has no units";
        return false;
    }
    // A second pass, because a unit's enemy may stand on a later square than its own.
    for (int s = 0; s < MAP_LAYER_BYTES; s++)
        if (units[s] && !held[!players(units[s])][static_cast<size_t>(region[s])]) {
            problem = "the unit on " + square(s) + " cannot reach an enemy";
            return false;
        }
    return true;
}

}
