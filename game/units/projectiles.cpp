// Projectiles: the visible shots of the ranged units. They fly about ten
// pixels a pass from the shooter's square to the target's and vanish there;
// the damage was dealt when the shot was fired.
#include "game/units/units.h"

#include "game/core/core.h"
#include "game/screen/layout.h"

#include <cmath>
#include <cstdlib>

namespace vorn {

projectile_type *projectile;

void addprojectile(int type, int startx, int starty, int destx, int desty)
{
    projectile_type *shot = static_cast<projectile_type *>(mymalloc(sizeof(projectile_type)));
    if (!shot)
        error("Malloc error adding to projectile list.");
    int dx = destx - startx;
    int dy = desty - starty;
    // A shot at its own square flies facing up, and goes nowhere.
    shot->dir = heading(startx, starty, destx, desty, 0);
    shot->destx = dx * SQUARE_PIXELS;
    shot->desty = dy * SQUARE_PIXELS;
    shot->startx = startx;
    shot->starty = starty;
    shot->type = type;

    // The angle goes through single precision, which makes some speeds one
    // lower than the exact figures; the old game's shots fly this way.
    float num;
    if (dx == 0) {
        num = 1.570796f;
    } else {
        float quo = std::fabs(static_cast<float>(dy) / static_cast<float>(dx));
        num = static_cast<float>(std::atan(static_cast<double>(quo)));
    }
    shot->xinc = static_cast<int>(10.0 * std::cos(static_cast<double>(num)));
    if (dx < 0)
        shot->xinc = -shot->xinc;
    shot->yinc = static_cast<int>(10.0 * std::sin(static_cast<double>(num)));
    if (dy < 0)
        shot->yinc = -shot->yinc;
    shot->x = shot->y = 0;
    shot->next = projectile;
    projectile = shot;
}

namespace {

// An axis has arrived when it has reached its offset, or when its speed cut
// to 0 so that it never will: such a shot ends with its other axis.
bool axis_arrived(int pos, int dest, int inc) { return std::abs(pos) >= std::abs(dest) || inc == 0; }

}

void advanceprojectiles()
{
    projectile_type *prev = nullptr;
    projectile_type *ptr = projectile;
    while (ptr) {
        if (axis_arrived(ptr->x, ptr->destx, ptr->xinc) && axis_arrived(ptr->y, ptr->desty, ptr->yinc)) {
            projectile_type *next = ptr->next;
            if (prev)
                prev->next = next;
            else
                projectile = next;
            myfree(ptr);
            ptr = next;
            continue;
        }
        if (std::abs(ptr->x) < std::abs(ptr->destx))
            ptr->x += ptr->xinc;
        if (std::abs(ptr->y) < std::abs(ptr->desty))
            ptr->y += ptr->yinc;
        prev = ptr;
        ptr = ptr->next;
    }
}

void free_shot(projectile_type *shot)
{
    while (shot) {
        projectile_type *next = shot->next;
        myfree(shot);
        shot = next;
    }
}

}
