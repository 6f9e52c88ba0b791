/*
 * Writes the battle as text, one block a pass: the command state and the selection, then a line
 * for each unit and each projectile in list order. Units appear under numbers that name_units
 * takes from their squares, so it has to run before the first write_trace; until then every unit
 * is written as -1.
 */
#include "session/run/trace.h"

#include "game/vorn.h"

#include <unordered_map>

namespace session {

namespace {
// Keyed by address, which a lookup hashes and compares but never follows.
std::unordered_map<const vorn::guy_type *, int> unit_ids;

}

int unit_id(const vorn::guy_type *g)
{
    if (!g)
        return -1;
    auto it = unit_ids.find(g);
    return it == unit_ids.end() ? -1 : it->second;
}

void name_units()
{
    unit_ids.clear();
    // A unit at x 7, y 12 becomes 1207. The numbers stay distinct as long as x is below 100 and no
    // two units share a square.
    for (const vorn::guy_type *g = vorn::guys; g; g = g->next)
        unit_ids[g] = g->y * 100 + g->x;
}

void write_trace(std::FILE *out, long pass)
{
    // The stream keeps its error, which the program asks for once, when the
    // trace ends: no line is checked on its own.
    using namespace vorn;
    (void)std::fprintf(out, "pass %ld usercommand %d aitog %d selected %d", pass, usercommand, AITOG ? 1 : 0,
                       selected_guys);
    for (int i = 0; i < selected_guys; i++)
        (void)std::fprintf(out, " %d", unit_id(highlight[i]));
    (void)std::fputc('\n', out);
    for (const guy_type *g = guys; g; g = g->next) {
        (void)std::fprintf(out, "guy %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d ", unit_id(g), g->type,
                           g->control, g->x, g->y, g->action, g->set, g->health, unit_id(g->foe), g->destx, g->desty,
                           g->dist, g->dir, g->rotate, g->frame, g->x_direction, g->y_direction);
        // A dash keeps the last column filled for a unit without a path; otherwise the nodes are
        // joined as in 3,4;3,5.
        if (!g->path) {
            (void)std::fputc('-', out);
        } else {
            for (unsigned int k = 0; k < pathnodes(g->path); k++) {
                coords node = pathnode(g->path, k);
                (void)std::fprintf(out, "%s%d,%d", k ? ";" : "", node.x, node.y);
            }
        }
        (void)std::fputc('\n', out);
    }
    for (const projectile_type *p = projectile; p; p = p->next)
        (void)std::fprintf(out, "shot %d %d %d %d %d %d %d %d %d %d\n", p->type, p->dir, p->startx, p->starty, p->destx,
                           p->desty, p->x, p->y, p->xinc, p->yinc);
}

}
