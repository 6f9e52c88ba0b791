/*
 * Draws and checks a battle map on one shared World, whose tile, object and unit layers are
 * parallel arrays indexed by y * W + x. The object layer decides most things here: it holds the
 * water that shapes the beaches, the walls, and whatever blocks walking. So shores and
 * all_reachable judge the objects as they stand when called, and objects placed later can make
 * their result stale. The distance functions stand apart and work on coordinates alone.
 */
#include "tools/mkdata/terrain.h"

#include "tools/datafiles/datafiles.h"

#include <algorithm>
#include <queue>

namespace mk {

// Projects the point onto a-b and clamps the projection to the ends; a segment of zero length
// becomes the point a. For (3, 4) and a segment from (0, 0) to (10, 0), t is 7680 of 25600, the
// foot lies at 48, 0 and the result is 64 * 64 = 4096, which is 16 squares squared times 256.
long seg_dist2(int x, int y, Pt a, Pt b)
{
    long px = x * 16L - a.x * 16L, py = y * 16L - a.y * 16L;
    long vx = (b.x - a.x) * 16L, vy = (b.y - a.y) * 16L;
    long len2 = vx * vx + vy * vy;
    long t = len2 ? std::clamp(px * vx + py * vy, 0L, len2) : 0;
    long cx = len2 ? vx * t / len2 : 0, cy = len2 ? vy * t / len2 : 0;
    return (px - cx) * (px - cx) + (py - cy) * (py - cy);
}

long path_dist2(int x, int y, const std::vector<Pt> &pts)
{
    // Comes back unchanged when there are fewer than two points.
    long best = 1L << 40;
    for (size_t k = 0; k + 1 < pts.size(); k++)
        best = std::min(best, seg_dist2(x, y, pts[k], pts[k + 1]));
    return best;
}

void shores(World &w)
{
    std::vector<uint8_t> tiles = w.tile;
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            if (w.water(x, y) || w.tile[s] == tile::FORD || w.object[s])
                continue;
            // Squares beyond the map do not count as water, so the map's edge gets no beach.
            bool n = w.water(x, y - 1), so = w.water(x, y + 1), we = w.water(x - 1, y), e = w.water(x + 1, y);
            int t = -1;
            // Corners are tested before single sides, and diagonals last, so an inner piece is
            // chosen only when no side touches water.
            if (n && we)
                t = tile::SHORE_NW;
            else if (n && e)
                t = tile::SHORE_NE;
            else if (so && we)
                t = tile::SHORE_SW;
            else if (so && e)
                t = tile::SHORE_SE;
            else if (n)
                t = tile::SHORE_N;
            else if (so)
                t = tile::SHORE_S;
            else if (we)
                t = tile::SHORE_W;
            else if (e)
                t = tile::SHORE_E;
            else if (w.water(x - 1, y - 1))
                t = tile::SHORE_INNER_NW;
            else if (w.water(x + 1, y - 1))
                t = tile::SHORE_INNER_NE;
            else if (w.water(x - 1, y + 1))
                t = tile::SHORE_INNER_SW;
            else if (w.water(x + 1, y + 1))
                t = tile::SHORE_INNER_SE;
            if (t >= 0 && w.tile[s] != tile::ROAD)
                tiles[s] = static_cast<uint8_t>(t);
        }
    w.tile = tiles;
}

// Flood fill from the first unit, in eight directions; a step may pass diagonally between two
// blocked squares.
bool all_reachable(const World &w, std::string &problem)
{
    std::vector<uint8_t> seen(W * W, 0);
    std::queue<int> q;
    int start = -1;
    for (int s = 0; s < W * W && start < 0; s++)
        if (w.unit[s])
            start = s;
    if (start < 0) {
        problem = "no units";
        return false;
    }
    q.push(start);
    seen[start] = 1;
    while (!q.empty()) {
        int s = q.front();
        q.pop();
        int x = s % W, y = s / W;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                int nx = x + dx, ny = y + dy;
                if (!w.in(nx, ny) || seen[w.at(nx, ny)] || w.object[w.at(nx, ny)])
                    continue;
                // Marked when queued, so that no square enters the queue twice.
                seen[w.at(nx, ny)] = 1;
                q.push(w.at(nx, ny));
            }
    }
    // The start was queued without a look at its object, so that is tested here.
    for (int s = 0; s < W * W; s++)
        if (w.unit[s] && (!seen[s] || w.object[s])) {
            problem = "the unit on " + std::to_string(s % W) + "," + std::to_string(s / W) + " cannot reach the others";
            return false;
        }
    return true;
}

std::vector<uint8_t> map_bytes(const World &w)
{
    datafiles::map_layers layers;
    std::copy(w.tile.begin(), w.tile.end(), layers.tiles.begin());
    std::copy(w.object.begin(), w.object.end(), layers.objects.begin());
    std::copy(w.unit.begin(), w.unit.end(), layers.units.begin());
    return datafiles::map_file(layers);
}

// A wall of towers at the corners, with gates: the walls run on the lines
// l, r, t, b; a gate is two squares wide at (x, y) on the wall.
void walls(World &w, int l, int t, int r, int b, const std::vector<Pt> &gates)
{
    // Unlike put and clear, at checks no bounds: the whole rectangle must lie on the map.
    for (int y = t; y <= b; y++)
        for (int x = l; x <= r; x++) {
            int s = w.at(x, y);
            w.object[s] = 0;
            w.keep[s] = 1;
            w.tile[s] = (x == l || x == r || y == t || y == b) ? tile::GRAVEL : tile::FLAGS;
        }
    for (int x = l + 1; x < r; x++) {
        w.put(x, t, obj::WALL_H);
        w.put(x, b, obj::WALL_H);
    }
    for (int y = t + 1; y < b; y++) {
        w.put(l, y, obj::WALL_V);
        w.put(r, y, obj::WALL_V);
    }
    w.put(l, t, obj::TOWER);
    w.put(r, t, obj::TOWER);
    w.put(l, b, obj::TOWER);
    w.put(r, b, obj::TOWER);
    // Gates come last because they cut into finished walls. One at x = 10 in the top wall opens 10
    // and 11 and puts end pieces on 9 and 12, so a gate beside a corner would overwrite its tower.
    for (const Pt &g : gates) {
        bool across = g.y == t || g.y == b;   // a gate in a wall running across
        for (int k = 0; k < 2; k++) {
            int x = across ? g.x + k : g.x, y = across ? g.y : g.y + k;
            w.clear(x, y);
            w.tile[w.at(x, y)] = tile::ROAD;
        }
        if (across) {
            w.put(g.x - 1, g.y, obj::WALL_END_E);
            w.put(g.x + 2, g.y, obj::WALL_END_W);
        } else {
            w.put(g.x, g.y - 1, obj::WALL_END_S);
            w.put(g.x, g.y + 2, obj::WALL_END_N);
        }
    }
}

}
