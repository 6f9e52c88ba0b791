// Opening and closing a battle: the graphic sets, the unit types, the map
// with its units, and the first frame, kept as the saved frame.
#include "game/shell/shell.h"

#include "game/core/core.h"
#include "game/path/path.h"
#include "game/screen/layout.h"
#include "game/screen/screen.h"
#include "game/units/units.h"
#include "game/world/formats.h"
#include "game/world/world.h"
#include "kit/xkit.h"

namespace vorn {

char tilefilename[13] = VORN_TILES_NAME;
char objectfilename[13] = VORN_OBJECTS_NAME;
char misctilefilename[13] = VORN_MISC_NAME;
char personfilename[13] = VORN_GUYS_NAME;
char rtbackground[13] = VORN_BACKGROUND_NAME;
const char *mapfilename = format::MAP_FILE;

void reset_battle()
{
    nguys = pguys = cguys = 0;
    guys = nullptr;
    projectile = nullptr;
    initselection();
    usercommand = NO_ORDER;
    mousehit = 0;
    AITOG = AITOG_ON;
}

void openrt()
{
    reset_battle();
    loadtiles(tilefilename, &tiledata, &totaltiles);
    loadtiles(objectfilename, &objdata, &totalobjects);
    loadtiles(misctilefilename, &miscdata, &totalmisc);
    if (totalmisc < format::MISC_BITMAPS_NEEDED) {
        load_problem(misctilefilename, "%d bitmaps; the miscellaneous set needs at least %d", totalmisc,
                     format::MISC_BITMAPS_NEEDED);
        fatal_raw("Error too few bitmaps in misc file.\n");
    }
    loadguys(personfilename);
    init_guyattr();
    load_maps(mapfilename);
    // The computer side's first orders are known: the routes they will ask
    // for are worked out while the battle opens, before any pass.
    route_ahead();
    finish_routes_ahead();
    firstframe();
}

void firstframe()
{
    draw_pcx(rtbackground, HiddenPageOffs);
    view_mapx = view_mapy = 0;
    drawscreen(0, 0, HiddenPageOffs);
    loaddithmap();
    copy_page(SAVED_FRAME, HiddenPageOffs);
    x_page_flip(0, 0);
    copy_page(HiddenPageOffs, VisiblePageOffs);
}

void free_tiles()
{
    myfree(tiledata);
    myfree(objdata);
    myfree(miscdata);
}

void closert()
{
    stop_route_workers();
    free_tiles();
    myfree(guy_attributes);
    free_guys(guys);
    free_shot(projectile);
    for (int i = 0; i < guytypes; i++)
        myfree(guydata[i]);
    myfree(guydata);
}

}
