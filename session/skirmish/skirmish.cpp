/*
 * Builds a random battle from a few choices and a seed. The choices are mixed into one seed, a
 * plan of the ground, camps and units is filled in by steps run in a fixed order, and the finished
 * plan is then turned into map bytes and into words. The plan speaks of kinds of ground and
 * things; they become picture codes last, by name, with fallbacks for sets that lack a picture.
 * The picture counts therefore change the look of a battle but not its layout.
 */
#include "session/skirmish/skirmish.h"

#include "session/skirmish/ground_names.h"
#include "session/skirmish/land.h"

#include "game/world/formats.h"

#include <fstream>
#include <initializer_list>

namespace session {

using namespace land;

// The order of the words must follow the order of the enum's values, because a word's position is
// taken as its value: "river" is at position 2, as land_kind::river is 2. The same holds for the
// four lists below. The list is built on the first call and shared by later ones.
const choice_words &land_words()
{
    static const choice_words w{"--land", {"field", "woods", "river", "hills", "village", "fort"}};
    return w;
}
const choice_words &size_words()
{
    static const choice_words w{"--size", {"small", "medium", "large"}};
    return w;
}
const choice_words &mix_words()
{
    static const choice_words w{"--mix", {"mixed", "foot", "ranged"}};
    return w;
}
const choice_words &start_words()
{
    static const choice_words w{"--enemy", {"opposite", "east", "south", "centre"}};
    return w;
}
const choice_words &objective_words()
{
    static const choice_words w{"--objective", {"wipe-out", "hold", "survive"}};
    return w;
}

// The comparison is exact, so "Hills" gives -1 where "hills" gives 3 in the land list.
int choice_of(const choice_words &w, const std::string &word)
{
    for (size_t k = 0; k < w.words.size(); k++)
        if (word == w.words[k])
            return static_cast<int>(k);
    return -1;
}

// The two armies of a mirrored battle are reflections of each other, and the player's stands in
// the north-west, so an enemy in the middle cannot be its reflection.
bool check_choices(const skirmish_choices &c, std::string &why)
{
    if (c.mirrored && c.enemy == enemy_start::centre) {
        why = "a mirrored battle has the enemy opposite, east or south, not in the centre";
        return false;
    }
    return true;
}

// Reads the count at the head of each of the two set files. The tiles come first, so a failure on
// the objects file leaves counts.tiles already changed.
bool read_set_counts(const std::string &data_dir, set_counts &counts, std::string &problem)
{
    for (auto [name, count] : {std::pair<const char *, int *>{vorn::format::TILES_FILE, &counts.tiles},
                               std::pair<const char *, int *>{vorn::format::OBJECTS_FILE, &counts.objects}}) {
        // An empty data_dir means the working folder, so the path becomes "./" and the name rather
        // than starting at the root.
        std::string path = (data_dir.empty() ? std::string(".") : data_dir) + "/" + name;
        std::ifstream in(path, std::ios::binary);
        unsigned char head[vorn::format::SET_COUNT_BYTES];
        if (!in.read(reinterpret_cast<char *>(head), sizeof head)) {
            problem = path + ": cannot be read";
            return false;
        }
        int n = vorn::format::get16s(head);
        // The count is read as a signed number, so a negative one is refused here along with zero;
        // a large one is capped below.
        if (n <= 0) {
            problem = path + ": holds no pictures";
            return false;
        }
        *count = n < vorn::format::MAX_SET_BITMAPS ? n : vorn::format::MAX_SET_BITMAPS;
    }
    return true;
}

namespace {

// ---- The ground's codes, by name ------------------------------------------

// The first of the names the set holds: its tile code, or its object code
// (the bitmap + 1); `otherwise` when it holds none of them.
int terrain(std::initializer_list<const char *> names, const set_counts &n, int otherwise = 0)
{
    for (const char *name : names)
        if (int t = terrain_code(name, n.tiles); t >= 0)
            return t;
    return otherwise;
}
int object(std::initializer_list<const char *> names, const set_counts &n)
{
    // The + 1 keeps the first bitmap apart from 0, which means an open square in the object layer.
    for (const char *name : names)
        if (int o = object_bitmap(name, n.objects); o >= 0)
            return o + 1;
    return 1;   // any object blocks its square as well as another
}

// Depends on the seed, the square and the part alone, not on the order in which squares are drawn.
// Square numbers below 10007 keep the parts apart: part 2 with square 9999 gives 30013, part 3
// with square 0 gives 30021.
uint64_t at_random(const plan &p, int s, uint64_t part) { return mix64(p.seed ^ mix64(part * 10007 + s)); }

// Gives the tile for a square's kind of floor, before a shore is considered; tile_code decides
// whether a beach replaces it.
int floor_code(const plan &p, int x, int y, const set_counts &n)
{
    switch (p.floor[plan::at(x, y)]) {
    case GRASS: {
        // Noise rather than a draw per square, so that tufted grass lies in patches. A value of
        // 185 fails the first test and passes the second, giving "grass with tufts"; 140 or less
        // is plain grass.
        int tufts = rough_noise(p.seed + 900, x, y, 5);
        if (tufts > 200)
            return terrain({"grass with many tufts", "grass"}, n);
        if (tufts > 170)
            return terrain({"grass with tufts", "grass"}, n);
        if (tufts > 140)
            return terrain({"grass with a few tufts", "grass"}, n);
        return terrain({"grass"}, n);
    }
    case LUSH: return terrain({"lush grass", "grass"}, n);
    case MEADOW: return terrain({"meadow", "lush grass", "grass"}, n);
    case EARTH: return terrain({"earth", "sand", "grass"}, n);
    case SAND: return terrain({"sand", "earth", "grass"}, n);
    case ROAD: return terrain({"road", "earth", "gravel"}, n);
    case GRAVEL: return terrain({"gravel", "road", "earth"}, n);
    case FLOOR: return terrain({"stone floor", "gravel", "road"}, n);
    default: return terrain({"ford", "sand", "road"}, n);
    }
}

// plan::in is asked first, so a square beyond the edge counts as dry and its index is not used.
// That lets beach look past the border without checks of its own.
bool water(const plan &p, int x, int y) { return plan::in(x, y) && p.thing[plan::at(x, y)] == WATER; }

// The beach on land beside water, on the side the water is; null for none.
const char *beach(const plan &p, int x, int y)
{
    bool n = water(p, x, y - 1), s = water(p, x, y + 1), w = water(p, x - 1, y), e = water(p, x + 1, y);
    // Sides are looked at before corners: water to the north also tends to touch a diagonal, and
    // the side piece is the one that fits. Two neighbouring sides give a corner piece; with water
    // on opposite sides alone, north wins over south and west over east.
    if (n || s || w || e) {
        if (n && w)
            return "beach, water to the north and west";
        if (n && e)
            return "beach, water to the north and east";
        if (s && w)
            return "beach, water to the south and west";
        if (s && e)
            return "beach, water to the south and east";
        return n   ? "beach, water to the north"
               : s ? "beach, water to the south"
               : w ? "beach, water to the west"
                   : "beach, water to the east";
    }
    // Reached when no side touches water, so a single diagonal is enough to choose the piece; with
    // several, the first in this order counts.
    if (water(p, x - 1, y - 1))
        return "beach, water at the north-west corner";
    if (water(p, x + 1, y - 1))
        return "beach, water at the north-east corner";
    if (water(p, x - 1, y + 1))
        return "beach, water at the south-west corner";
    if (water(p, x + 1, y + 1))
        return "beach, water at the south-east corner";
    return nullptr;
}

int tile_code(const plan &p, int x, int y, const set_counts &n)
{
    int s = plan::at(x, y), own = floor_code(p, x, y, n);
    // A square with something on it, water included, keeps its own floor, and so do roads and
    // fords, which a beach would otherwise cut where they meet the river.
    if (p.thing[s] || p.floor[s] == ROAD || p.floor[s] == FORD)
        return own;
    const char *shore = beach(p, x, y);
    // A set without that beach piece gets sand, and one without sand keeps the square's own floor.
    return shore ? terrain({shore, "sand"}, n, own) : own;
}

// Towers count as wall, so a wall that runs into a tower is drawn as going on instead of ending
// there. Squares beyond the edge count as no wall.
bool walled(const plan &p, int x, int y)
{
    return plan::in(x, y) && (p.thing[plan::at(x, y)] == WALL || p.thing[plan::at(x, y)] == TOWER);
}

// A wall's piece from the walls beside it.
const char *wall_piece(const plan &p, int x, int y)
{
    bool n = walled(p, x, y - 1), s = walled(p, x, y + 1), w = walled(p, x - 1, y), e = walled(p, x + 1, y);
    int sides = n + s + w + e;
    // A lone piece, a T-junction and a crossing have no wall picture of their own, so they become
    // towers.
    if (sides == 0 || sides > 2)
        return "tower";
    if (w && e)
        return "wall, west to east";
    if (n && s)
        return "wall, north to south";
    // Two sides that are not opposite make a corner, named for where it sits in the walled shape:
    // walls to the east and south leave from a north-west corner.
    if (sides == 2)
        return e ? (s ? "wall, north-west corner" : "wall, south-west corner")
                 : (s ? "wall, north-east corner" : "wall, south-east corner");
    // One neighbour is left here. A piece whose only neighbour lies to the east is the west end of
    // its wall.
    return e ? "wall, west end" : w ? "wall, east end" : s ? "wall, north end" : "wall, south end";
}

int object_code(const plan &p, int x, int y, const set_counts &n)
{
    int s = plan::at(x, y);
    uint64_t r = at_random(p, s, 3);
    switch (p.thing[s]) {
    case NONE: return 0;
    case WATER: {
        // Noise again, to group the kinds of water in patches: 160 is above 140 but not above 175,
        // so it gives the second kind. It uses another seed offset than the grass, so the two
        // patterns differ.
        int kind = noise(p.seed + 901, x, y, 4);
        return kind > 175   ? object({"water (third kind)", "water"}, n)
               : kind > 140 ? object({"water (second kind)", "water"}, n)
                            : object({"water"}, n);
    }
    case OAK: return object({"oak", "pine", "birch", "bush"}, n);
    case PINE: return object({"pine", "oak", "birch", "bush"}, n);
    case BIRCH: return object({"birch", "oak", "pine", "bush"}, n);
    // One bush in eight, by the square's own random value, is a berry bush when the set has one.
    case BUSH: return r % 8 == 0 ? object({"berry bush", "bush", "oak"}, n) : object({"bush", "berry bush", "oak"}, n);
    case ROCK: return object({"boulder", "stones"}, n);
    case STONES: return object({"stones", "boulder"}, n);
    case WALL: return object({wall_piece(p, x, y), "wall, west to east", "tower"}, n);
    case TOWER: return object({"tower", "wall, west to east"}, n);
    case HUT: return object({"hut", "tent", "tower"}, n);
    case TENT: return object({"tent", "hut", "crates"}, n);
    case WELL: return object({"well", "stones"}, n);
    case CRATES: return object({"crates", "stones"}, n);
    case STUMP: return object({"tree stump", "bush"}, n);
    default: return object({"dead tree", "tree stump", "oak"}, n);
    }
}

// Writes the three layers side by side from the finished plan. Tiles and objects are looked up by
// name, while the unit codes are already those of the map file and are copied as they stand.
std::vector<unsigned char> map_of(const plan &p, const set_counts &n)
{
    using namespace vorn::format;
    std::vector<unsigned char> map(MAP_FILE_BYTES, 0);
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            map[map_offset(TILE_LAYER, x, y)] = static_cast<unsigned char>(tile_code(p, x, y, n));
            map[map_offset(OBJECT_LAYER, x, y)] = static_cast<unsigned char>(object_code(p, x, y, n));
            map[map_offset(UNIT_LAYER, x, y)] = p.unit[plan::at(x, y)];
        }
    return map;
}

// ---- The battle's words ----------------------------------------------------

std::string place_name(const plan &p)
{
    static const char *const first[] = {"Ash", "Bram",   "Cold", "Dun",   "Elder", "Fen",    "Gorse",
                                        "Har", "Hollin", "Kest", "Lang",  "Mor",   "Nether", "Oak",
                                        "Pen", "Rook",   "Stan", "Thorn", "Wex",   "Yarrow"};
    static const char *const second[] = {"ford", "wick", "moor", "ley",  "stead", "holm",
                                         "dale", "mere", "by",   "well", "hurst", "ton"};
    dice d = p.dice_of(41);
    // Drawn in a statement of its own, because C++ does not fix which operand of + is evaluated
    // first; two draws in one expression could give "Ashford" a different name on another
    // compiler. The bounds 20 and 12 must match the lengths of the two lists.
    const char *start = first[d.below(20)];
    std::string name = std::string(start) + second[d.below(12)];
    switch (p.choices.land) {
    case land_kind::field: return "the Fields of " + name;
    case land_kind::woods: return name + " Wood";
    case land_kind::river: return "the Fords of " + name;
    case land_kind::hills: return "the " + name + " Hills";
    case land_kind::village: return name;
    default: return "Fort " + name;
    }
}

// Tells one side's army as text, such as "12 swordsmen, 8 archers and 4 casters", leaving out a
// kind with no units.
std::string army_words(const plan &p, bool mine)
{
    int count[3] = {0, 0, 0};
    for (uint8_t u : p.unit)
        if (u && ((u & 1) != 0) == mine)
            count[(u - 1) / 2]++;
    static const char *const kinds[] = {"swordsmen", "archers", "casters"};
    std::vector<std::string> parts;
    for (int k = 0; k < 3; k++)
        if (count[k])
            parts.push_back(std::to_string(count[k]) + " " + kinds[k]);
    std::string words;
    // The last part is joined with "and", the ones between with a comma; with two parts the second
    // is the last, so no comma appears.
    for (size_t k = 0; k < parts.size(); k++)
        words += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
    return words;
}

// The river's sentence counts the fords in the plan, so it must be asked for after the land is
// laid.
std::string land_words_of(const plan &p)
{
    switch (p.choices.land) {
    case land_kind::field: return "Open fields lie between you, with copses and a road.";
    case land_kind::woods: return "Thick woods lie between you, with clearings and one road through.";
    case land_kind::river: return "A river winds between you; " + std::to_string(p.fords.size()) + " fords cross it.";
    case land_kind::hills: return "Rocky hills and old field walls break up the ground.";
    case land_kind::village: return "A village stands between you, its houses in rows along the streets.";
    default:
        return p.choices.mirrored ? "Each side holds a walled fort with open gates."
                                  : "The enemy holds a walled fort; its gates stand open.";
    }
}

// The game makes 60 passes a second, so a minute is 3600: holding takes 7200 passes and surviving
// 10800.
constexpr long PASSES_A_MINUTE = 60 * 60;

skirmish_objective objective_of(const plan &p)
{
    skirmish_objective o;
    o.kind = p.choices.objective;
    pt a = p.player.centre(), b = p.enemy.centre();
    bool held = p.choices.land == land_kind::village || p.choices.land == land_kind::fort;
    // Villages and forts have a place worth holding; elsewhere it is the midpoint between the
    // camps, rounded down. Centres at 15,15 and 84,84 would give 49,49.
    pt place = held ? p.stronghold : pt{(a.x + b.x) / 2, (a.y + b.y) / 2};
    switch (o.kind) {
    // The place and time stay 0 here, as destroying the enemy needs neither.
    case objective_kind::wipe_out: o.text = "Destroy every enemy unit."; break;
    case objective_kind::hold:
        o.x = place.x;
        o.y = place.y;
        o.radius = 4;
        o.passes = 2 * PASSES_A_MINUTE;
        o.text = "Hold the ground around " + std::to_string(o.x) + "," + std::to_string(o.y) + " for two minutes.";
        break;
    case objective_kind::survive:
        o.passes = 3 * PASSES_A_MINUTE;
        o.text = "Keep a unit alive for three minutes.";
        break;
    }
    return o;
}

const char *where(enemy_start e)
{
    switch (e) {
    case enemy_start::opposite: return "in the south-east";
    case enemy_start::east: return "in the north-east";
    case enemy_start::south: return "in the south-west";
    default: return "in the middle of the world";
    }
}

// Fills in what the battle says about itself, reading the plan and leaving it unchanged. The units
// are counted first because level_armies is given the player's number, and the objective is made
// before the brief, which ends with its text.
void describe(const plan &p, skirmish_battle &b)
{
    for (uint8_t u : p.unit)
        if (u)
            ((u & 1) ? b.player_units : b.enemy_units)++;
    level_armies(p, b.player_units, b.computer_units);
    b.name = place_name(p);
    b.objectives = {objective_of(p)};
    b.brief =
        "Your " + army_words(p, true) +
        " stand in the north-west. The enemy's army, of the same arms and more of them the higher the level, waits " +
        where(p.choices.enemy) + ". " + land_words_of(p) +
        (p.choices.mirrored ? " Both halves of the land are the same." : "") + " " + b.objectives[0].text;
    b.army_x = p.player.centre().x;
    b.army_y = p.player.centre().y;
}

}

// The choices sit in separate bits of the seed, with the chosen seed from bit 24 up, so no two
// sets of them give the same number before mixing. Leaving the objective out lets a player try
// another objective on the same land. The choices must have passed check_choices.
skirmish_battle make_skirmish(const skirmish_choices &c, const set_counts &counts)
{
    // Every choice that shapes the land goes into the seed (the objective
    // does not), and so does the generator's version.
    uint64_t seed = mix64((static_cast<uint64_t>(c.seed) << 24) ^ (static_cast<uint64_t>(c.land) << 16) ^
                          (static_cast<uint64_t>(c.size) << 12) ^ (static_cast<uint64_t>(c.mix) << 8) ^
                          (static_cast<uint64_t>(c.enemy) << 4) ^ (static_cast<uint64_t>(c.mirrored) << 2) ^
                          static_cast<uint64_t>(SKIRMISH_VERSION) << 60);
    plan p;
    p.seed = seed;
    p.choices = c;
    pitch_camps(p);
    lay_land(p);
    if (c.mirrored)
        mirror_land(p);
    lay_roads(p);
    draw_up_armies(p);
    open_ways(p);
    skirmish_battle b;
    b.choices = c;
    // Taken after the last step that changes the plan, since the map is a copy and would miss
    // later changes.
    b.map = map_of(p, counts);
    describe(p, b);
    return b;
}

}
