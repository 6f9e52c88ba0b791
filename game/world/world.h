// The world: its three layers and the map file that fills them, the graphic
// sets and the unit sprites, and the unit type table.
#pragma once

#include "game/world/formats.h"

#include <cstdio>

namespace vorn {

struct guy_type;

// ---- The world's layers (world/maps.cpp) --------------------------------

constexpr int WORLD_SIZE = 100;   // squares per row, and rows
constexpr int WORLD_SQUARES = WORLD_SIZE * WORLD_SIZE;

extern int width, height, memsize;
extern unsigned char *tilemap;   // tile code per square
extern unsigned char *objmap;    // object code per square, 0 = none
extern guy_type **guymap;        // unit on each square, or null
// The bounds of the path search; nothing changes them.
constexpr int minx = 0, miny = 0, maxx = WORLD_SIZE - 1, maxy = WORLD_SIZE - 1;

void init_maps();
void load_maps(const char *filename);
void free_maps();

// The regions of the object layer: squares without an object that a unit
// can go between by steps to any of the eight neighbours, whoever stands on
// them. Objects never move in a battle, so load_maps marks the regions once;
// whatever writes objmap otherwise calls mark_regions afterwards. The route
// search relies on them while they are marked, and forgets what it keeps of
// the object layer when they are marked again or freed (forget_layout).
// regionmap holds a region number per square, 0 on an object; it is null
// until the first marking and again after free_maps.
extern unsigned short *regionmap;
void mark_regions();

// ---- Graphic sets (world/sets.cpp) --------------------------------------

extern unsigned char *tiledata, *objdata, *miscdata;
extern unsigned char **guydata;
extern unsigned char guytypes;
extern int totaltiles, totalobjects, totalmisc, totalguys;

unsigned int loadtiles(const char *filename, unsigned char **array, int *number);
unsigned int readtiles(std::FILE *fp, unsigned char **array, int *number);
void loadguys(const char *filename);

// Bitmap n of a set.
inline const unsigned char *bitmap(const unsigned char *set, int n)
{
    return set + static_cast<long>(n) * format::BITMAP_BYTES;
}

// ---- Unit types (world/guyattr.cpp) -------------------------------------

struct guy_attributes_type {
    unsigned char control;   // 1 the player's side, 0 the computer's
    unsigned char maxhealth;
    unsigned char range;   // largest squared distance of a blow
    unsigned char shot;    // 0 none, s fires projectile type s - 1
};

extern guy_attributes_type *guy_attributes;
// The six types the game defines, as the table is filled with them; the
// hosts read a map's armies from it without opening a battle.
extern const guy_attributes_type defined_types[format::UNIT_TYPES];

void init_guyattr();

}
