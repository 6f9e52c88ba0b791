#include "fuzz/entries.h"

#include "session/base/lines.h"
#include "session/base/say.h"
#include "session/campaign/battle.h"
#include "session/files/folders.h"
#include "session/replay/replay.h"
#include "session/replay/replay_map.h"
#include "session/run/driver.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"
#include "session/store/progress.h"
#include "session/store/settings.h"
#include "tools/datafiles/datafiles.h"
#include "tools/mod/tiled.h"

#include "game/vorn.h"
#include "kit/console.h"
#include "kit/dos.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace fuzzing {

namespace {

using namespace vorn;
using bytes = std::vector<unsigned char>;

[[noreturn]] void broken(const char *target, const std::string &what)
{
    session::say("fuzz %s: %s\n", target, what.c_str());
    std::abort();
}

// ---- Where the inputs are written -----------------------------------------

// A folder of this process's own: the game opens its files by their bare
// names, so each entry works in there, and goes back to where the process
// was (libFuzzer names its inputs from there). Removed when the process
// ends.
struct work_folder {
    std::string path;
    pid_t owner = 0;
    ~work_folder()
    {
        if (owner != getpid() || path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

class in_work_folder {
public:
    in_work_folder()
    {
        static work_folder folder;
        if (folder.owner != getpid()) {
            // Every input is written to a file and read back: in memory
            // (/dev/shm) that is several times faster than on a disk.
            std::string base = session::environment("TMPDIR");
            if (base.empty())
                base = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
            std::string pattern = base + "/vorn-fuzz-XXXXXX";
            std::vector<char> buf(pattern.begin(), pattern.end());
            buf.push_back('\0');
            if (!mkdtemp(buf.data()))
                broken("setup", "cannot make a folder to work in under " + pattern);
            folder.path = buf.data();
            folder.owner = getpid();
        }
        back_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (back_ < 0 || chdir(folder.path.c_str()) != 0)
            broken("setup", "cannot work in " + folder.path);
    }
    ~in_work_folder()
    {
        if (fchdir(back_) != 0)
            broken("setup", "cannot go back from the work folder");
        close(back_);
    }
    in_work_folder(const in_work_folder &) = delete;
    in_work_folder &operator=(const in_work_folder &) = delete;

private:
    int back_ = -1;
};

void put(const char *name, const unsigned char *data, std::size_t size)
{
    std::FILE *f = std::fopen(name, "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
        broken("setup", std::string("cannot write ") + name);
}

void put(const char *name, const bytes &b) { put(name, b.data(), b.size()); }

// ---- Refusals -------------------------------------------------------------

#ifdef VORN_FATAL_HOOK
struct refused {
    std::string printed;
    int status;
};

[[noreturn]] void unwind(const char *printed, int status) { throw refused{printed, status}; }
#endif

// Runs `load`; a refusal it meets through the fatal exit must be one of the
// target's, and `release` then frees what the load had taken. In builds
// without the hook a refusal ends the process here, with its message.
template <class Load, class Release>
void guarded(const char *name, Load load, Release release)
{
#ifdef VORN_FATAL_HOOK
    set_fatal_hook(unwind);
    forget_load_problem();
    try {
        load();
    } catch (const refused &r) {
        const target *t = find_target(name);
        if (r.status != FATAL_STATUS)
            broken(name, "the fatal exit ended with status " + std::to_string(r.status));
        bool known = false;
        for (const auto &m : t->refusals)
            known = known || r.printed == m;
        if (!known)
            broken(name, "unexpected fatal message: " + r.printed);
        if (t->names_the_file && std::strncmp(last_load_problem(), "vorn: ", 6) != 0)
            broken(name, "refused without naming the file: " + r.printed);
        release();
    }
#else
    load();
    (void)name;
    (void)release;
#endif
}

// ---- The sets a battle is played with -------------------------------------

// As many tiles and objects as the default data set has, so that its map
// is played; the mini-map samples every tile and object at the start of
// each battle, and larger sets would slow the fuzzing down for nothing.
constexpr int BATTLE_TILES = 24;
constexpr int BATTLE_OBJECTS = 27;

datafiles::disk_bitmap picture(int colour, int notch)
{
    datafiles::disk_bitmap b;
    b.fill(static_cast<unsigned char>(colour));
    for (int i = 0; i < format::DISK_BITMAP_BYTES; i += 7 + notch % 13)
        b[static_cast<size_t>(i)] = 0;
    return b;
}

void write_battle_sets()
{
    datafiles::palette dac;
    for (int i = 0; i < format::PALETTE_BYTES; i++)
        dac[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 7) % 64);
    put(format::PALETTE_FILE, datafiles::palette_file(dac));
    std::vector<datafiles::disk_bitmap> tiles, objects, misc;
    for (int n = 0; n < BATTLE_TILES; n++)
        tiles.push_back(picture(16 + n % 200, n));
    for (int n = 0; n < BATTLE_OBJECTS; n++)
        objects.push_back(picture(20 + n % 200, n + 3));
    for (int n = 0; n < format::MISC_BITMAPS_NEEDED; n++)
        misc.push_back(picture(100 + n, n + 5));
    put(format::TILES_FILE, datafiles::set_file(tiles));
    put(format::OBJECTS_FILE, datafiles::set_file(objects));
    put(format::MISC_FILE, datafiles::set_file(misc));
    std::vector<std::vector<datafiles::disk_bitmap>> blocks(format::UNIT_TYPES);
    for (int k = 0; k < format::UNIT_TYPES; k++)
        for (int n = 0; n < format::GUY_BITMAPS_NEEDED; n++)
            blocks[static_cast<size_t>(k)].push_back(picture(30 + k, n));
    put(format::GUYS_FILE, datafiles::guy_file(blocks));
    std::vector<unsigned char> pixels(format::PICTURE_W * format::PICTURE_H);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = static_cast<unsigned char>((i / 320 + i % 320) / 16);
    put(format::BACKGROUND_FILE, datafiles::pcx_picture(pixels, format::PICTURE_W, format::PICTURE_H, dac));
}

// Forgets every pointer a former battle left, so that only what this one
// takes is freed.
void forget_battle()
{
    tiledata = objdata = miscdata = nullptr;
    guydata = nullptr;
    guytypes = 0;
    guy_attributes = nullptr;
    guys = nullptr;
    projectile = nullptr;
    tilemap = objmap = nullptr;
    guymap = nullptr;
}

// What a refused battle had taken, whatever step it had come to.
void release_battle()
{
    free_guys(guys);
    free_shot(projectile);
    if (guydata)
        for (int k = 0; k < guytypes; k++)
            myfree(guydata[k]);
    myfree(guydata);
    myfree(guy_attributes);
    myfree(tiledata);
    myfree(objdata);
    myfree(miscdata);
    myfree(tilemap);
    myfree(objmap);
    myfree(guymap);
    forget_battle();
}

// ---- The palette ----------------------------------------------------------

void feed_palette(const unsigned char *data, std::size_t size)
{
    in_work_folder here;
    put(format::PALETTE_FILE, data, size);
    forget_battle();
    guarded(
        "palette",
        [&] {
            opengame();
            // The DAC holds the file's first 768 bytes, 6 bits each.
            for (int i = 0; i < format::PALETTE_BYTES; i++)
                if (DacPalette[i] != (data[i] & 63))
                    broken("palette", "DAC entry " + std::to_string(i) + " is not the file's");
            closegame();
        },
        release_battle);
}

// ---- A graphic set --------------------------------------------------------

void feed_set(const unsigned char *data, std::size_t size)
{
    in_work_folder here;
    put(format::TILES_FILE, data, size);
    tiledata = nullptr;
    guarded(
        "set",
        [&] {
            int number = -1;
            unsigned int count = loadtiles(format::TILES_FILE, &tiledata, &number);
            if (number < 1 || number > format::MAX_SET_BITMAPS || count != static_cast<unsigned>(number))
                broken("set", "a set of " + std::to_string(number) + " bitmaps was loaded");
            // Each bitmap is the planar form of its 400 bytes on disk.
            for (int n = 0; n < number; n++) {
                const unsigned char *bm = bitmap(tiledata, n);
                const unsigned char *disk = data + format::SET_COUNT_BYTES + n * format::DISK_BITMAP_BYTES;
                if (bm[0] != format::BITMAP_SIDE / 4 || bm[1] != format::BITMAP_SIDE)
                    broken("set", "bitmap " + std::to_string(n) + " has the wrong size");
                for (int y = 0; y < format::BITMAP_SIDE; y++)
                    for (int x = 0; x < format::BITMAP_SIDE; x++)
                        if (bm[format::planar_offset(x, y)] != disk[y * format::BITMAP_SIDE + x])
                            broken("set", "a pixel of bitmap " + std::to_string(n) + " moved");
            }
        },
        [] {});
    myfree(tiledata);
    tiledata = nullptr;
}

// ---- The unit file --------------------------------------------------------

void free_guydata()
{
    if (guydata)
        for (int k = 0; k < guytypes; k++)
            myfree(guydata[k]);
    myfree(guydata);
    guydata = nullptr;
    guytypes = 0;
}

void feed_guys(const unsigned char *data, std::size_t size)
{
    in_work_folder here;
    put(format::GUYS_FILE, data, size);
    guydata = nullptr;
    guytypes = 0;
    guarded(
        "guys",
        [&] {
            loadguys(format::GUYS_FILE);
            if (guytypes < format::UNIT_TYPES || guytypes != data[0])
                broken("guys", std::to_string(guytypes) + " unit types were loaded");
            for (int k = 0; k < guytypes; k++)
                if (!guydata[k])
                    broken("guys", "unit block " + std::to_string(k + 1) + " is missing");
            if (totalguys < format::GUY_BITMAPS_NEEDED || totalguys > format::MAX_SET_BITMAPS)
                broken("guys", "the last block holds " + std::to_string(totalguys) + " bitmaps");
        },
        [] {});
    free_guydata();
}

// ---- The map file ---------------------------------------------------------

// The world's storage and the unit types, made once: a map is loaded into
// the same storage again and again, as the game does.
void prepare_world()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    forget_battle();
    init_maps();
    totaltiles = BATTLE_TILES;
    totalobjects = BATTLE_OBJECTS;
    guytypes = format::UNIT_TYPES;
    init_guyattr();
}

void feed_map(const unsigned char *data, std::size_t size)
{
    in_work_folder here;
    prepare_world();
    put(format::MAP_FILE, data, size);
    reset_battle();
    guarded(
        "map",
        [&] {
            load_maps(format::MAP_FILE);
            const unsigned char *units = data + 2 * format::MAP_LAYER_BYTES;
            int placed = 0;
            for (int i = 0; i < WORLD_SQUARES; i++) {
                const guy_type *g = guymap[i];
                if (!units[i]) {
                    if (g)
                        broken("map", "a unit on an empty square " + std::to_string(i));
                    continue;
                }
                placed++;
                if (!g || g->x != i % WORLD_SIZE || g->y != i / WORLD_SIZE || g->type != units[i] - 1 ||
                    g->control != guy_attributes[g->type].control)
                    broken("map", "the unit of square " + std::to_string(i) + " is not the file's");
            }
            // The list runs from the last square to the first.
            int listed = 0, last = WORLD_SQUARES;
            for (const guy_type *g = guys; g; g = g->next, listed++) {
                int square = g->y * WORLD_SIZE + g->x;
                if (square >= last)
                    broken("map", "the unit list is out of order");
                last = square;
            }
            if (placed != nguys || listed != nguys || pguys + cguys != nguys)
                broken("map", "the unit counts do not add up");
        },
        [] {});
    free_guys(guys);
    guys = nullptr;
}

// ---- The background picture -----------------------------------------------

void feed_pcx(const unsigned char *data, std::size_t size)
{
    in_work_folder here;
    put(format::BACKGROUND_FILE, data, size);
    // Everything past the page's last row must stay as it was.
    constexpr unsigned page_end = PAGE_ROWS * XKIT_ROW_BYTES;
    constexpr unsigned char untouched = 0x5A;
    for (auto &plane : VideoPlanes)
        std::memset(plane + page_end, untouched, XKIT_PLANE_SIZE - page_end);
    guarded(
        "pcx", [&] { draw_pcx(format::BACKGROUND_FILE, 0); }, [] {});
    static const std::vector<unsigned char> as_it_was(XKIT_PLANE_SIZE - page_end, untouched);
    for (auto &plane : VideoPlanes)
        if (std::memcmp(plane + page_end, as_it_was.data(), as_it_was.size()) != 0)
            broken("pcx", "the picture was drawn below the page");
}

// ---- A replay ----------------------------------------------------------------

void feed_replay(const unsigned char *data, std::size_t size)
{
    in_work_folder here;
    put("battle.vreplay", data, size);
    session::replay r, streamed;
    std::string problem, again;
    bool read = session::read_replay("battle.vreplay", r, problem, session::replay_events::kept);
    // Read as it is played, the same replay is taken or refused the same,
    // and gives the same events, twice over.
    if (session::read_replay("battle.vreplay", streamed, again) != read || again != problem)
        broken("replay", "read as it plays, the replay is read otherwise: " + again + " / " + problem);
    if (!read) {
        if (problem.compare(0, 15, "battle.vreplay:") != 0)
            broken("replay", "a refused replay without its file and line: " + problem);
        return;
    }
    if (!streamed.events.empty() || streamed.last_pass != r.last_pass || streamed.complete != r.complete)
        broken("replay", "read as it plays, the replay ends otherwise");
    for (int round = 0; round < 2 && streamed.source; round++) {
        size_t i = 0;
        for (session::event e; streamed.source->next(e); i++)
            if (i >= r.events.size() || e.pass != r.events[i].pass || e.kind != r.events[i].kind ||
                e.a != r.events[i].a || e.b != r.events[i].b || e.line != r.events[i].line)
                broken("replay", "read as it plays, event " + std::to_string(i) + " is another");
        if (i != r.events.size())
            broken("replay", "read as it plays, the replay has " + std::to_string(i) + " events, not " +
                                 std::to_string(r.events.size()));
        streamed.source->rewind();
    }
    if (!streamed.source && !r.events.empty())
        broken("replay", "events without a way to read them as they play");
    // A replay that was read plays its events in pass order, none after
    // the pass it ends with; its header names only the game's own files.
    long pass = 0;
    for (const auto &e : r.events) {
        if (e.pass < pass || e.pass > r.last_pass)
            broken("replay", "an event of pass " + std::to_string(e.pass) + " out of order or after pass " +
                                 std::to_string(r.last_pass));
        pass = e.pass;
    }
    if (r.header.data.size() != 7)
        broken("replay", "a header with " + std::to_string(r.header.data.size()) + " data lines");
    for (const auto &d : r.header.data)
        if (d.first.find('/') != std::string::npos || d.second.size() != 64)
            broken("replay", "a data line " + d.first + " " + d.second);
    // A map is named inside the data folder only.
    if (!r.header.map_name.empty() && (!session::plain_map_name(r.header.map_name) || r.header.map_hash.size() != 64))
        broken("replay", "a map line " + r.header.map_name + " " + r.header.map_hash);
    // The data files are looked at by their fixed names, here none.
    if (session::differing_data(r.header).size() != r.header.data.size())
        broken("replay", "data files found in an empty folder");
}

// ---- The runner's input script --------------------------------------------

bool check_script(const char *name, const std::vector<session::event> &events, bool ok, const std::string &problem,
                  const char *path)
{
    if (!ok) {
        // A bad line is named by the file and its number.
        if (problem.compare(0, std::strlen(path) + 1, std::string(path) + ":") != 0)
            broken(name, "a refused script without its file and line: " + problem);
        return false;
    }
    int line = 0;
    for (const auto &e : events) {
        bool fits = e.pass >= 1 && e.line > line;
        switch (e.kind) {
        case session::event_kind::mouse: fits = fits && e.a >= 0 && e.a <= 320 && e.b >= 0 && e.b <= 240; break;
        case session::event_kind::buttons: fits = fits && e.a >= 0 && e.a <= 65535; break;
        case session::event_kind::type: fits = fits && e.a >= 0 && e.a <= 255; break;
        case session::event_kind::paste: fits = fits && !e.text.empty() && e.text.size() <= session::PASTE_MOST; break;
        // A host key may send no code at all (the Pause key).
        case session::event_kind::press: fits = fits && ((e.a > 0 && e.a < 0x80) || (e.b > 0 && e.a == 0)); break;
        case session::event_kind::release: fits = fits && ((e.a > 0x80 && e.a <= 0xFF) || (e.b > 0 && e.a == 0)); break;
        default: fits = false;
        }
        if (!fits)
            broken(name, "the event of line " + std::to_string(e.line) + " is out of range");
        line = e.line;
    }
    return true;
}

void feed_script(const unsigned char *data, std::size_t size)
{
    in_work_folder here;
    put("input.txt", data, size);
    std::vector<session::event> events;
    std::string problem;
    bool ok = session::read_script("input.txt", events, problem);
    check_script("script", events, ok, problem, "input.txt");
}

// ---- A battle -------------------------------------------------------------

// Every unit in the list, on its square unless it is dying; every unit on
// the layer in the list; the counts of the sides; the selection and the
// projectiles.
void check_battle()
{
    int player = 0, computer = 0, on_layer = 0;
    for (const guy_type *g = guys; g; g = g->next) {
        (g->control == PLAYER ? player : computer)++;
        if (g->x < 0 || g->x >= WORLD_SIZE || g->y < 0 || g->y >= WORLD_SIZE || g->type < 0 ||
            g->type >= format::UNIT_TYPES)
            broken("battle", "a unit off the world or of no type");
        if (guymap[g->y * WORLD_SIZE + g->x] == g)
            on_layer++;
        else if (g->action != DIE && g->set != DIE)
            broken("battle", "a living unit is not on its square");
    }
    int layer = 0;
    for (int i = 0; i < WORLD_SQUARES; i++)
        layer += guymap[i] != nullptr;
    if (layer != on_layer)
        broken("battle", "the unit layer points at units that are not in the list");
    if (player != pguys || computer != cguys)
        broken("battle", "the sides' counts do not add up");
    if (selected_guys < 0 || selected_guys > MAX_SELECTED)
        broken("battle", "the selection holds " + std::to_string(selected_guys));
    for (int i = 0; i < selected_guys; i++) {
        bool found = false;
        for (const guy_type *g = guys; g && !found; g = g->next)
            found = g == highlight[i];
        if (!found)
            broken("battle", "a selected unit is not in the list");
    }
    for (const projectile_type *p = projectile; p; p = p->next)
        if (p->type < 0 || p->type > 3 || p->dir < 0 || p->dir > 7)
            broken("battle", "a projectile of no type or direction");
}

// Every pass of the battle is checked.
class BattleChecks : public session::Watcher {
public:
    void after_flip(long, const std::string &) override { check_battle(); }
};

// The sets are the same for every battle: loaded once, the way openrt
// loads them, and kept.
void load_battle_sets()
{
    write_battle_sets();
    loadtiles(tilefilename, &tiledata, &totaltiles);
    loadtiles(objectfilename, &objdata, &totalobjects);
    loadtiles(misctilefilename, &miscdata, &totalmisc);
    loadguys(personfilename);
    init_guyattr();
}

// What vorn_main does for a run, with openrt's and closert's steps less the
// sets: the game and the battle opened, the battle driven, both closed.
void play_battle()
{
    ::x_text_mode();
    vorn::srand(1);
    opengame();
    MouseX = 160;
    MouseY = 120;
    reset_battle();
    load_maps(mapfilename);
    firstframe();
    drive();
    free_guys(guys);
    free_shot(projectile);
    guys = nullptr;
    projectile = nullptr;
    closegame();
    tilemap = objmap = nullptr;
    guymap = nullptr;
}

// What a refused battle had taken besides the sets.
void release_battle_world()
{
    free_guys(guys);
    free_shot(projectile);
    guys = nullptr;
    projectile = nullptr;
    myfree(tilemap);
    myfree(objmap);
    myfree(guymap);
    tilemap = objmap = nullptr;
    guymap = nullptr;
}

void feed_battle(const unsigned char *data, std::size_t size)
{
    static session::Driver driver;
    static BattleChecks checks;
    static bool ready = false;
    in_work_folder here;
    if (!ready) {
        forget_battle();
        load_battle_sets();
        driver.watch(&checks);
        driver.stop_after(BATTLE_PASSES);
        ready = true;
    }
    const unsigned char *nul = static_cast<const unsigned char *>(std::memchr(data, 0, size));
    std::size_t script_bytes = nul ? static_cast<std::size_t>(nul - data) : 0;
    const unsigned char *map = nul ? nul + 1 : data;
    std::size_t map_bytes = size - static_cast<std::size_t>(map - data);
    // Every chasing unit searches its route anew at each step, so a battle
    // of thousands takes seconds a pass: slow by nature, not wrong. The
    // battles played here have up to BATTLE_UNITS (the default map has 45);
    // the map target loads maps of any number.
    if (map_bytes >= static_cast<std::size_t>(format::MAP_FILE_BYTES)) {
        const unsigned char *units = map + format::map_offset(format::UNIT_LAYER, 0, 0);
        int placed = 0;
        for (int i = 0; i < format::MAP_LAYER_BYTES; i++)
            placed += units[i] != 0;
        if (placed > BATTLE_UNITS)
            return;
    }
    put("input.txt", data, script_bytes);
    put(format::MAP_FILE, map, map_bytes);
    std::vector<session::event> events;
    std::string problem;
    bool ok = session::read_script("input.txt", events, problem);
    if (!check_script("battle", events, ok, problem, "input.txt"))
        return;

    driver.play(std::move(events));
    driver.begin_run();
    session::HostGuard guard(driver);
    guarded("battle", play_battle, release_battle_world);
}

// ---- A map as the editor saves it ------------------------------------------

// The tilesets the exported map names, as the export writes them, with
// the default data set's counts; the map names them from its own folder.
void put_tilesets()
{
    if (access("units.tsx", F_OK) == 0)
        return;
    struct ts {
        const char *name;
        int count;
    };
    for (const ts &t : {ts{"terrain", BATTLE_TILES}, ts{"objects", BATTLE_OBJECTS}, ts{"units", 6}}) {
        mod::tileset_file f{t.name, std::string(t.name) + ".png", t.count, t.count, {}, {}};
        put((std::string(t.name) + ".tsx").c_str(), mod::tileset_xml(f));
    }
}

// Through the importer that import-map runs: either a map whose every
// code the sets can serve, or one line that names the map.
void feed_tiled(const char *target, const char *file, const unsigned char *data, std::size_t size)
{
    in_work_folder here;
    put_tilesets();
    put(file, data, size);
    mod::code_limits limits;
    limits.tiles = BATTLE_TILES;
    limits.objects = BATTLE_OBJECTS;
    limits.unit_codes = format::UNIT_TYPES;
    limits.tiles_file = format::TILES_FILE;
    limits.objects_file = format::OBJECTS_FILE;
    datafiles::map_layers map;
    std::string problem;
    if (!mod::read_map_file(file, limits, map, problem)) {
        if (problem.compare(0, std::strlen(file) + 2, std::string(file) + ": ") != 0 ||
            problem.size() <= std::strlen(file) + 2 || problem.find('\n') != std::string::npos)
            broken(target, "a refusal that is not one line naming the map: " + problem);
        return;
    }
    for (int i = 0; i < format::MAP_LAYER_BYTES; i++)
        if (map.tiles[i] >= BATTLE_TILES || map.objects[i] > BATTLE_OBJECTS || map.units[i] > format::UNIT_TYPES ||
            (map.units[i] && map.objects[i]))
            broken(target, "square " + std::to_string(i) + " was taken with codes the sets cannot serve");
}

void feed_tmx(const unsigned char *data, std::size_t size) { feed_tiled("tmx", "battle.tmx", data, size); }
void feed_json(const unsigned char *data, std::size_t size) { feed_tiled("json", "battle.json", data, size); }

// ---- The player's stored files and the battles' files -------------------

bool one_printable_line(const std::string &s) { return session::printable(s, s.size()) == s; }

// The same text as the settings, the progress and a battle's file: whatever it
// holds, each reader stands, tells what is wrong in one line of printable
// text, and what the game would write of it reads back as written.
void feed_stored(const unsigned char *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    auto told = [](const char *what, const std::string &said) {
        if (!one_printable_line(said))
            broken("stored", std::string(what) + " that is not one line of printable text: " + said);
    };

    session::settings s, back;
    std::string warning, why;
    session::settings_from_text(text, s, warning);
    told("a settings warning", warning);
    if (!session::settings_from_text(session::settings_text(s), back, why) || back != s)
        broken("stored", "the settings do not read back as written: " + why);

    session::Progress p;
    std::string damage;
    if (!p.from_text(text, damage)) {
        told("a progress warning", damage);
        if (!p.all().empty())
            broken("stored", "a damaged record that is not empty");
    }
    // Every battle of the record once more, won at the first pass and
    // after more passes than the record counts, and a battle of its own;
    // each record from before levels adopted by a battle of its own name.
    session::battle_result r{1, 0, 3, session::MARK_WON, false};
    const std::map<session::Progress::key, session::battle_best> read = p.all();
    for (const auto &[key, best] : read) {
        r.passes = best.played % 2 ? 0 : 10'000'000'000L;
        p.record(key.first, key.second, r);
    }
    const std::map<std::string, session::battle_best> kept = p.kept_by_map();
    for (const auto &entry : kept)
        p.adopt(entry.first, entry.first, "normal");
    p.record("vornmap", "normal", r);
    session::Progress again;
    if (!again.from_text(p.text(), why) || again.all() != p.all())
        broken("stored", "the progress does not read back as written: " + why);

    // The same text as a battle's file: refused in one printable line, or
    // its names printable.
    session::battle_def battle;
    std::string refused;
    if (session::battle_from_text("fuzz", "battles/fuzz.toml", text, battle, refused)) {
        told("a battle's name", battle.name);
        for (const session::variant_def &v : battle.variants)
            told("a variant's name", v.name);
        for (const session::objective_def &o : battle.objectives)
            told("an objective", session::objective_words(o));
    } else {
        told("a battle's refusal", refused);
    }
}

const std::vector<std::string> set_refusals = {"Error reading from obj file.\n",
                                               "Error bad bitmap count in obj file.\n", "Error reading obj file 1.\n",
                                               "Error reading obj file 2.\n"};
const std::vector<std::string> map_refusals = {"Error reading tile map file.\n",
                                               "Error reading object map file.\n",
                                               "Error reading guy map file.\n",
                                               "Error tile code beyond the tile set in map file.\n",
                                               "Error object code beyond the object set in map file.\n",
                                               "Error unknown guy type in map file.\n"};

}

const std::vector<target> &targets()
{
    static const std::vector<target> all = {
        {"palette", feed_palette, {"Error reading from glorm.pal\n\n"}, true},
        {"set", feed_set, set_refusals, true},
        {"guys",
         feed_guys,
         {"Error reading guy file.\n", "Error too few guy types in guy file.\n", "Error reading from obj file.\n",
          "Error bad bitmap count in obj file.\n", "Error reading obj file 3.\n", "Error reading obj file 4.\n",
          "Error too few bitmaps in guy file.\n"},
         true},
        {"map", feed_map, map_refusals, true},
        {"pcx",
         feed_pcx,
         {"Error reading pcx header.\n", "Wrong size PCX.\n", "Error reading compressed data.\n"},
         true},
        {"script", feed_script, {}, false},
        {"replay", feed_replay, {}, false},
        {"battle", feed_battle, map_refusals, true},
        {"tmx", feed_tmx, {}, false},
        {"json", feed_json, {}, false},
        {"stored", feed_stored, {}, false},
    };
    return all;
}

const target *find_target(const std::string &name)
{
    for (const auto &t : targets())
        if (name == t.name)
            return &t;
    return nullptr;
}

}
