// The unit list: creation, a turn for every unit each pass, removal after
// the death animation, and the winner.
#include "game/units/units.h"

#include "game/core/core.h"
#include "game/path/path.h"
#include "game/world/world.h"

namespace vorn {

// Keeps the units in a linked list and gives each one a turn or a tick of waiting per pass.
// add_guy links a unit at the head, enters it in guymap and raises its side's count, so guymap and
// guy_attributes must be ready first. The behaviour functions pick the next state through set and
// the delay through frame; set DIE leads to die, whose lowered counts checkwinner reads.
guy_type *guys;
// die leaves nguys alone, so it counts units added, not units alive.
int nguys, pguys, cguys;

void add_guy(unsigned char type, int x, int y)
{
    guy_type *guy = static_cast<guy_type *>(mymalloc(sizeof(guy_type)));
    if (!guy)
        error("Malloc error in add_guy.");
    guy->type = type;
    guy->set = STAND;
    guy->action = STAND;
    guy->control = guy_attributes[type].control;
    if (guy->control == PLAYER)
        pguys++;
    else
        cguys++;
    guy->health = guy_attributes[type].maxhealth;
    guy->foe = nullptr;
    guy->destx = guy->x = x;
    guy->desty = guy->y = y;
    guy->dir = 0;
    guy->rotate = 0;
    guy->dist = 0;
    guy->path = nullptr;
    guy->frame = 0;
    guy->x_direction = guy->y_direction = 0;
    guy->next = guys;
    guys = guy;
    guymap[y * width + x] = guy;
    nguys++;
}

void advance_guys()
{
    guy_type *ptr = guys;
    guy_type *lag = nullptr;
    while (ptr) {
        // A frame of 9 set in a unit's turn uses up nine passes, and the next turn comes in the
        // tenth.
        if (ptr->frame > 0) {
            ptr->frame--;
        } else {
            ptr->action = ptr->set;
            switch (ptr->action) {
            case STAND: stand(ptr); break;
            case WALK: walk(ptr); break;
            case FIGHT: fight(ptr); break;
            case CHASE: chase(ptr); break;
            case PAUSE: pause(ptr); break;
            case DIE:
                // The unit after the removed one has its turn straight away.
                die(&ptr, &lag);
                // lag must stay put here, since die has already moved ptr to the successor.
                continue;
            default: break;
            }
        }
        lag = ptr;
        ptr = ptr->next;
    }
}

void die(guy_type **guy, guy_type **prevguy)
{
    guy_type *dead = *guy;
    if (!dead)
        return;
    // highlight holds plain pointers, so the unit must leave it before being freed.
    deselect(dead);
    if (dead->control == PLAYER)
        pguys--;
    else
        cguys--;
    if (*prevguy) {
        (*prevguy)->next = dead->next;
        if (dead->path)
            freepath(dead->path);
        myfree(dead);
        *guy = (*prevguy)->next;
    } else {
        guys = dead->next;
        if (dead->path)
            freepath(dead->path);
        myfree(dead);
        *guy = guys;
    }
}

void free_guys(guy_type *guy)
{
    while (guy) {
        guy_type *next = guy->next;
        if (guy->path)
            freepath(guy->path);
        myfree(guy);
        guy = next;
    }
}

int checkwinner()
{
    // A felled unit still counts until die removes it.
    if (cguys == 0)
        return 1;
    if (pguys == 0)
        return -1;
    return 0;
}

}
