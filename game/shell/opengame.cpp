// Opening and closing the game (display, mouse, keyboard, world storage) and
// a battle (graphic sets, unit types, map and units, first frame).
#include "vorn.h"

namespace vorn {

char tilefilename[13] = "vorntil.dat";
char objectfilename[13] = "vornobj.dat";
char misctilefilename[13] = "misc.dat";
char personfilename[13] = "vornguys.dat";
char rtbackground[13] = "bkgrnd.pcx";

char keyarray[5][2] = {
    {0x48, static_cast<char>(0xC8)},  // up
    {0x50, static_cast<char>(0xD0)},  // down
    {0x4B, static_cast<char>(0xCB)},  // left
    {0x4D, static_cast<char>(0xCD)},  // right
    {0x2A, static_cast<char>(0xAA)},  // left shift
};
char keys[5];

void opengame()
{
    unsigned char palette[768];
    std::FILE *fp = std::fopen("glorm.pal", "rb");
    if (!fp)
        error("Error opening glorm.pal.");
    if (std::fread(palette, 1, sizeof palette, fp) != sizeof palette)
        error("Error reading from glorm.pal\n");
    std::fclose(fp);

    x_set_mode(1, 320);
    x_set_doublebuffer(240);
    x_put_pal_raw(palette, 256, 0);
    x_set_cliprect(22, 10, 76, 229);
    x_mouse_init();
    x_hide_mouse();
    mousedat = mouse{{0, 0}, {0, 0}, 0};
    apTrapKeys(5, keyarray, keys);
    init_maps();
}

void closegame()
{
    free_maps();
    apReleaseKeys();
    x_mouse_remove();
    x_text_mode();
}

void openrt()
{
    nguys = pguys = cguys = 0;
    loadtiles(tilefilename, &tiledata, &totaltiles);
    loadtiles(objectfilename, &objdata, &totalobjects);
    loadtiles(misctilefilename, &miscdata, &totalmisc);
    if (totalmisc < MISC_BITMAPS_NEEDED)
        fatal_raw("Error too few bitmaps in misc file.\n");
    loadguys(personfilename);
    initselection();
    init_guyattr();
    load_maps("vornmap.map");
    projectile = nullptr;
    draw_pcx(rtbackground, HiddenPageOffs);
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
    free_tiles();
    myfree(guy_attributes);
    free_guys(guys);
    free_shot(projectile);
    for (int i = 0; i < guytypes; i++)
        myfree(guydata[i]);
    myfree(guydata);
}

}
