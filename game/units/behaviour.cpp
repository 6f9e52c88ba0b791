// What a unit does in its turn: stand and watch, walk, fight, chase, strike.
#include "game/units/units.h"

#include "game/core/core.h"
#include "game/path/path.h"
#include "game/world/world.h"

namespace vorn {

namespace {

constexpr int BLOW_DAMAGE = 5;
constexpr int STEP_WAIT = 9;     // one square per ten passes
constexpr int BLOW_WAIT = 4;     // a blow every ten passes
constexpr int DEATH_WAIT = 19;   // the length of the death animation

void drop_path(guy_type *g)
{
    if (g->path) {
        freepath(g->path);
        g->path = nullptr;
    }
}

void stand_down(guy_type *g)
{
    g->action = STAND;
    g->set = STAND;
}

// A route read to its end has no next square.
bool path_walked(const guy_type *g) { return !pathhasnext(g->path, g->dist); }

// One step along the path: turn towards the next square and move onto it if
// it is free. Returns the unit that holds the square, or null after a move.
guy_type *step(guy_type *g)
{
    coords next = nextnode(g->path, g->dist);
    int nx = next.x, ny = next.y;
    g->dir = direction(g, nx, ny);
    guy_type *occupant = guymap[ny * width + nx];
    if (occupant)
        return occupant;
    guymap[g->y * width + g->x] = nullptr;
    guymap[ny * width + nx] = g;
    g->frame = STEP_WAIT;
    g->x = nx;
    g->y = ny;
    g->dist += 2;
    return nullptr;
}

// The foe turns to answer an attacker when it has no foe of its own.
void answer(guy_type *foe, guy_type *attacker)
{
    if (foe->foe)
        return;
    foe->foe = attacker;
    foe->set = FIGHT;
    drop_path(foe);
    foe->dist = 0;
}

void plan(guy_type *g)
{
    drop_path(g);
    g->path = bfsearch(g->x, g->y, g->destx, g->desty, g);
    g->dist = 0;
}

}

void stand(guy_type *ptr)
{
    if (guy_type *enemy = checkcircle(ptr, ENEMIES)) {
        ptr->foe = enemy;
        ptr->action = FIGHT;
        ptr->set = FIGHT;
        return;
    }
    if (random_below(300) < 9) {
        if (ptr->rotate)
            ptr->dir = ptr->dir == 7 ? 0 : ptr->dir + 1;
        else
            ptr->dir = ptr->dir == 0 ? 7 : ptr->dir - 1;
        if (random_below(100) < 50)
            ptr->rotate = ptr->rotate ? 0 : 1;
    }
}

void walk(guy_type *ptr)
{
    if (!ptr->path || (ptr->x == ptr->destx && ptr->y == ptr->desty) || path_walked(ptr)) {
        drop_path(ptr);
        stand_down(ptr);
        return;
    }
    guy_type *blocker = step(ptr);
    if (!blocker)
        return;
    // A friend on the move will make room; anyone else is walked around.
    if (blocker->control == ptr->control && blocker->path)
        return;
    plan(ptr);
}

void fight(guy_type *ptr)
{
    if (!ptr)
        return;
    guy_type *foe = ptr->foe;
    if (!foe) {
        drop_path(ptr);
        stand_down(ptr);
        return;
    }
    if (foe->action == DIE) {
        ptr->foe = nullptr;
        stand_down(ptr);
        return;
    }
    ptr->dir = direction(ptr, foe->x, foe->y);
    if (distance(ptr->x, ptr->y, foe->x, foe->y) > guy_attributes[ptr->type].range) {
        ptr->action = CHASE;
        ptr->set = CHASE;
        return;
    }
    answer(foe, ptr);
    ptr->set = PAUSE;
    ptr->frame = BLOW_WAIT;
}

void chase(guy_type *ptr)
{
    if (!ptr)
        return;
    if (guy_type *foe = ptr->foe) {
        if (foe->action == DIE) {
            ptr->foe = nullptr;
            stand_down(ptr);
            return;
        }
        if (distance(ptr->x, ptr->y, foe->x, foe->y) <= guy_attributes[ptr->type].range) {
            answer(foe, ptr);
            ptr->dir = direction(ptr, foe->x, foe->y);
            ptr->action = FIGHT;
            drop_path(ptr);
            ptr->dist = 0;
            ptr->set = PAUSE;
            ptr->frame = BLOW_WAIT;
            return;
        }
        // Plan afresh when there is no route, when the route is walked to
        // its end with the foe still out of reach, or when the foe moves.
        if (!ptr->path || path_walked(ptr) || foe->action == WALK || foe->action == CHASE) {
            ptr->dir = direction(ptr, foe->x, foe->y);
            ptr->destx = foe->x;
            ptr->desty = foe->y;
            plan(ptr);
        }
    } else if (!ptr->path || (ptr->x == ptr->destx && ptr->y == ptr->desty) || path_walked(ptr)) {
        drop_path(ptr);
        stand_down(ptr);
    }
    if (!ptr->path)
        return;
    guy_type *blocker = step(ptr);
    if (!blocker || blocker->control == ptr->control)
        return;
    // An enemy in the way: fight it here.
    drop_path(ptr);
    ptr->foe = blocker;
    if (!blocker->foe) {
        blocker->foe = ptr;
        blocker->set = FIGHT;
    }
    ptr->set = PAUSE;
    ptr->action = FIGHT;
    ptr->frame = BLOW_WAIT;
}

void pause(guy_type *ptr)
{
    if (!ptr)
        return;
    guy_type *foe = ptr->foe;
    if (!foe) {
        drop_path(ptr);
        stand_down(ptr);
        return;
    }
    int shot = guy_attributes[ptr->type].shot;
    if (shot && foe->action != DIE)
        addprojectile(shot - 1, ptr->x, ptr->y, foe->x, foe->y);
    attack(ptr);
}

void (*blow_notice)(const guy_type *striker, const guy_type *struck, bool fell) = nullptr;

void attack(guy_type *guy)
{
    if (!guy || !guy->foe)
        return;
    guy_type *foe = guy->foe;
    if (foe->health == 0) {
        stand_down(guy);
        guy->frame = 0;
        guy->foe = nullptr;
        return;
    }
    if (foe->health > BLOW_DAMAGE) {
        foe->health -= BLOW_DAMAGE;
        guy->frame = BLOW_WAIT;
        guy->set = FIGHT;
        if (blow_notice)
            blow_notice(guy, foe, false);
        return;
    }
    foe->health = 0;
    foe->frame = DEATH_WAIT;
    foe->action = DIE;
    foe->set = DIE;
    guymap[foe->y * width + foe->x] = nullptr;
    for (guy_type *u = guys; u; u = u->next) {
        if (u->foe != foe)
            continue;
        u->foe = nullptr;
        drop_path(u);
        if (u->action != DIE)
            u->set = STAND;
    }
    guy->set = STAND;
    guy->frame = BLOW_WAIT;
    if (blow_notice)
        blow_notice(guy, foe, true);
}

}
