// The player's selection: up to fifteen units, in the order picked.
#include "game/units/units.h"

namespace vorn {

// Keeps the selected units packed at the front of highlight: only the first selected_guys entries
// count, and later ones may be stale and must not be read.
guy_type *highlight[MAX_SELECTED];
int selected_guys;

void initselection()
{
    for (auto &entry : highlight)
        entry = nullptr;
    selected_guys = 0;
}

int isselected(guy_type *guy)
{
    for (int i = 0; i < selected_guys; i++)
        if (highlight[i] == guy)
            return 1;
    return 0;
}

void selectgroup(guy_type *guy)
{
    // Null, a unit already selected and a sixteenth unit all leave the selection unchanged.
    if (!guy || isselected(guy) || selected_guys >= MAX_SELECTED)
        return;
    highlight[selected_guys++] = guy;
}

void selectguy(guy_type *guy)
{
    if (guy) {
        highlight[0] = guy;
        selected_guys = 1;
    } else {
        selected_guys = 0;
    }
}

void deselect(guy_type *guy)
{
    for (int i = 0; i < selected_guys; i++) {
        if (highlight[i] != guy)
            continue;
        // Shifting keeps the picking order: A, B, C without B becomes A, C.
        for (int j = i; j + 1 < selected_guys; j++)
            highlight[j] = highlight[j + 1];
        selected_guys--;
        return;
    }
}

}
