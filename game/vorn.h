// The game's records, codes and globals, and every operation one part of the
// game calls in another. One header for the whole game, as the old code had.
#pragma once

#include <cstdio>

#include "xkit.h"

namespace vorn {

// ---- World (world/maps.cpp) ---------------------------------------------

constexpr int WORLD_SIZE = 100;           // squares per row and rows
constexpr int WORLD_SQUARES = 10000;

struct guy_type;

extern int width, height, memsize;
extern unsigned char *tilemap;            // tile code per square
extern unsigned char *objmap;             // object code per square, 0 = none
extern guy_type **guymap;                 // unit on each square, or null
extern int minx, miny, maxx, maxy;        // bounds of the path search

void init_maps();
void load_maps(const char *filename);
void free_maps();

// ---- Graphic sets (world/sets.cpp) --------------------------------------

constexpr int BITMAP_BYTES = 402;         // a planar 20 x 20 bitmap
constexpr int DISK_BITMAP_BYTES = 400;    // the same on disk, one byte a pixel
constexpr int MAX_SET_BITMAPS = 160;
constexpr int MISC_BITMAPS_NEEDED = 53;
constexpr int GUY_BITMAPS_NEEDED = 130;

extern unsigned char *tiledata, *objdata, *miscdata;
extern unsigned char **guydata;
extern unsigned char guytypes;
extern int totaltiles, totalobjects, totalmisc, totalguys;

unsigned int loadtiles(const char *filename, unsigned char **array, int *number);
unsigned int readtiles(std::FILE *fp, unsigned char **array, int *number);
void loadguys(const char *filename);

// ---- Unit types (world/guyattr.cpp) -------------------------------------

struct guy_attributes_type {
    unsigned char control;    // 1 the player's side, 0 the computer's
    unsigned char maxhealth;
    unsigned char range;      // largest squared distance of a blow
    unsigned char shot;       // 0 none, s fires projectile type s - 1
};

constexpr int DEFINED_GUY_TYPES = 6;
extern guy_attributes_type *guy_attributes;

void init_guyattr();

// ---- Fatal exit, log, allocation (world/fatal.cpp) ----------------------

[[noreturn]] void error(const char *message);
// The loaders' form of the fatal exit: the message already ends its line.
[[noreturn]] void fatal_raw(const char *message);
int debug(const char *msg, ...) __attribute__((format(printf, 1, 2)));
void *mymalloc(long size);
void myfree(void *p);

// ---- The random generator (shell/random.cpp) ----------------------------

constexpr int RAND_LIMIT = 32768;
int rand();                   // 0..32767
void srand(unsigned int seed);
int random_below(int n);      // 0..n-1, as r * n / 32768

// ---- Units (units/guys.cpp) ---------------------------------------------

enum : int { STAND = 0, WALK = 1, FIGHT = 2, CHASE = 3, DIE = 4, PAUSE = 5 };
enum : int { COMPUTER = 0, PLAYER = 1 };

typedef unsigned char path_type;

struct guy_type {
    int control;
    int action;
    int set;
    int health;
    guy_type *foe;
    int x, y;
    int destx, desty;
    int dist;                 // byte offset of the next node in the path
    int dir;                  // facing 0..7
    int rotate;
    int type;
    path_type *path;
    int frame;                // passes still to wait
    int x_direction, y_direction;
    guy_type *next;
};

extern guy_type *guys;
extern int nguys, pguys, cguys;

void add_guy(unsigned char type, int x, int y);
void advance_guys();
void die(guy_type **guy, guy_type **prevguy);
void free_guys(guy_type *guy);
int checkwinner();

// ---- Behaviour (units/behaviour.cpp) ------------------------------------

void stand(guy_type *ptr);
void walk(guy_type *ptr);
void fight(guy_type *ptr);
void chase(guy_type *ptr);
void pause(guy_type *ptr);
void attack(guy_type *guy);

// ---- Projectiles (units/projectiles.cpp) --------------------------------

struct projectile_type {
    int dir;
    int startx, starty;       // start square
    int destx, desty;         // target offset in pixels
    int x, y;                 // current offset in pixels
    int xinc, yinc;
    int type;
    projectile_type *next;
};

extern projectile_type *projectile;

void addprojectile(int type, int startx, int starty, int destx, int desty);
void advanceprojectiles();
void free_shot(projectile_type *shot);

// ---- Selection (units/selection.cpp) ------------------------------------

constexpr int MAX_SELECTED = 15;
extern guy_type *highlight[MAX_SELECTED];
extern int selected_guys;

void initselection();
int isselected(guy_type *guy);
void selectgroup(guy_type *guy);
void selectguy(guy_type *guy);
void deselect(guy_type *guy);

// ---- Target search and direction (units/targets.cpp) --------------------

int direction(guy_type *ptr, int x, int y);
guy_type *checkcircle(guy_type *guy, unsigned int friends);
void ai();

// ---- Path strings (path/pathstr.cpp) ------------------------------------

struct coords {
    int x, y;
};

path_type *make_path(const path_type *path, int x, int y);
path_type *add_to_pathnd(const path_type *path, int x, int y);
void getlastnode(const path_type *path, coords *lastnode);
unsigned int pathlength(const path_type *path);
path_type *pathcopy(path_type *dest, const path_type *source);
void freepath(path_type *path);

// ---- Search queue (path/queue.cpp) --------------------------------------

struct queue_index;

struct queue_body {
    path_type *path;
    int weight;
    queue_body *next;
};

struct queue_head {
    queue_body *head;
    queue_index *index;       // where each weight's run ends, for insertion
};

queue_head *make_queue();
queue_head *add_to_queue(queue_head *queue, path_type *path, int weight);
queue_head *delete_queue(queue_head *queue, path_type **path);
int empty_queue(const queue_head *queue);
void freequeue(queue_head *queue);
void freebody(queue_body *body);

// ---- Best-first search (path/bfsearch.cpp) ------------------------------

path_type *bfsearch(int startx, int starty, int endx, int endy, guy_type *guyptr);
int oknode(const coords *node, const unsigned char *visited_nodes, const guy_type *guyptr);
int distance(int startx, int starty, int endx, int endy);
int weight_path(const path_type *path, int endx, int endy);

// ---- Shell (shell/*.cpp) ------------------------------------------------

extern char tilefilename[13], objectfilename[13], misctilefilename[13];
extern char personfilename[13], rtbackground[13];
extern char keyarray[5][2];
extern char keys[5];          // held: up, down, left, right, left shift

void opengame();
void closegame();
void openrt();
void closert();
void free_tiles();
int drive();
// The whole run of the game: what the entry point does, seeded with seed.
int vorn_main(unsigned int seed);

// ---- Map view (screen/mapview.cpp) --------------------------------------

constexpr int VIEW_SQUARES = 11;
constexpr int VIEW_LEFT = 88, VIEW_TOP = 10;
constexpr unsigned SAVED_FRAME = 38400;

void copy_page(unsigned dest, unsigned source);
void drawscreen(int mapx, int mapy, unsigned PageBase);
void puttile(unsigned char tile, int curx, int cury, unsigned PageBase);
void putobj(unsigned char obj, int curx, int cury, unsigned PageBase);
void drawguys(int mapx, int mapy, unsigned Pagebase);
void drawprojectiles(int mapx, int mapy, unsigned Pagebase);

// ---- Mini-map (screen/minimap.cpp) --------------------------------------

void loaddithmap();
void drawdithmap();

// ---- Cursor, orders and keys (screen/cursor.cpp, screen/orders.cpp) -----

struct mouse {
    int x[2];
    int y[2];
    int n;
};

extern mouse mousedat;
extern int mousehit;
extern int usercommand;       // 0 none, 1 move, 2 attack
extern int AITOG;

void drawmouse(int mapx, int mapy);
void erasemouse();
void checkmouse(int *mapx, int *mapy);
void docommand(guy_type *guy, int x, int y);
void checkkeys(int key);

// ---- Status panel (screen/statpanel.cpp) --------------------------------

void drawstatpanel();
void drawstatguy(int x, int y, guy_type *guy);

// ---- Background picture (screen/pcx.cpp) --------------------------------

struct pcx_header {
    char manufacturer;
    char version;
    char encoding;
    char bits_per_pixel;
    short xmin, ymin, xmax, ymax;
    short hres, vres;
    char palette16[48];
    char reserved;
    char color_planes;
    short bytes_per_line;
    short palette_type;
    char filler[58];
};
static_assert(sizeof(pcx_header) == 128, "the PCX header is 128 bytes");

struct pcx_struct {
    pcx_header header;
    unsigned char *cimage;
    unsigned char palette[768];
};

void draw_pcx(const char *filename, unsigned int Pagebase);

// ---- Keyboard trap (keyboard/trap.cpp) ----------------------------------

void apTrapKeys(short number, char (*thekeys)[2], char *keymem);
void apReleaseKeys();
void apKeyHandler();

}
