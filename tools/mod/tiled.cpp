/*
 * Writes tilesets and battle maps as XML for a tile map editor, and turns maps saved by that
 * editor, as XML or JSON, back into the game's code layers. Writing builds a pugixml document and
 * serialises it into memory. Reading runs in two stages: a format reader fills the common
 * tiled_map, then convert checks it and maps global tile ids (gids) to codes, undoing the
 * numbering that map_xml applies. A failed check throws a refusal from however deep it arises, and
 * read_map_file turns it into a single message. The caller's map is assigned after every check has
 * passed, so a refused file leaves it as it was.
 */
#include "tools/mod/tiled.h"

#include "session/base/lines.h"
#include "tools/datafiles/safe_files.h"
#include "tools/mod/battle_data.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <zlib.h>
extern "C" {
#include <b64/cdecode.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

namespace mod {

using namespace vorn::format;
namespace fs = std::filesystem;
using json = nlohmann::json;

// ---- Writing ---------------------------------------------------------------

namespace {

// Goes into the root element of both the tileset and the map. The readers here do not look at it,
// so changing it affects what other programs make of the written files and not what can be read
// back.
constexpr const char *FORMAT_VERSION = "1.8";

// Has to run before the root element is appended: children are saved in the order they were added,
// and an XML declaration may stand nowhere but at the start.
pugi::xml_node declared(pugi::xml_document &doc)
{
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    return decl;
}

// pugixml hands its output over in pieces as its buffer fills, so each call appends to what is
// already there and the result is complete once save has returned.
struct to_bytes : pugi::xml_writer {
    datafiles::bytes out;
    void write(const void *data, size_t size) override
    {
        const auto *p = static_cast<const unsigned char *>(data);
        out.insert(out.end(), p, p + size);
    }
};

datafiles::bytes saved(const pugi::xml_document &doc)
{
    to_bytes w;
    doc.save(w, " ", pugi::format_default, pugi::encoding_utf8);
    // The move is spelled out because a member of a local is not moved by a plain return; without
    // it the whole file would be copied.
    return std::move(w.out);
}

}

// Needs at least one column, since the image height divides by it. The counts are not compared
// with the name and side lists: a list longer than the tile count would still get its tile
// elements.
datafiles::bytes tileset_xml(const tileset_file &t)
{
    pugi::xml_document doc;
    declared(doc);
    pugi::xml_node ts = doc.append_child("tileset");
    ts.append_attribute("version") = FORMAT_VERSION;
    ts.append_attribute("name") = t.name.c_str();
    ts.append_attribute("tilewidth") = BITMAP_SIDE;
    ts.append_attribute("tileheight") = BITMAP_SIDE;
    ts.append_attribute("tilecount") = t.count;
    ts.append_attribute("columns") = t.columns;
    pugi::xml_node image = ts.append_child("image");
    image.append_attribute("source") = t.image.c_str();
    image.append_attribute("width") = t.columns * BITMAP_SIDE;
    // Rounds the rows up so that a part-filled last row counts: 45 tiles in 10 columns give (45 +
    // 9) / 10 = 5 rows, where plain division would give 4 and cut the last tiles off.
    image.append_attribute("height") = (t.count + t.columns - 1) / t.columns * BITMAP_SIDE;
    // Each tile's name as its type, which the editor shows, and as a
    // property; the units' side as another.
    size_t tiles = std::max(t.names.size(), t.sides.size());
    // Runs to the end of the longer list, and each list is tested on its own below, so either may
    // be empty or short. With both empty no tile element is written. The ids count from 0 and
    // match the cells of the image row by row.
    for (size_t i = 0; i < tiles; i++) {
        pugi::xml_node tile = ts.append_child("tile");
        tile.append_attribute("id") = static_cast<unsigned>(i);
        if (i < t.names.size())
            tile.append_attribute("type") = t.names[i].c_str();
        pugi::xml_node props = tile.append_child("properties");
        auto property = [&](const char *name, const std::string &value) {
            pugi::xml_node p = props.append_child("property");
            p.append_attribute("name") = name;
            p.append_attribute("value") = value.c_str();
        };
        if (i < t.names.size())
            property("name", t.names[i]);
        if (i < t.sides.size())
            property("side", t.sides[i]);
    }
    return saved(doc);
}

// The counts in the tilesets argument must be those of the tileset files the map names, because
// the first gids are worked out from them. With 30 terrain tiles and 12 objects, terrain starts at
// gid 1, objects at 31 and units at 43; a wrong count would make later tiles resolve to the wrong
// tileset.
datafiles::bytes map_xml(const datafiles::map_layers &map, const map_tilesets &t)
{
    pugi::xml_document doc;
    declared(doc);
    pugi::xml_node m = doc.append_child("map");
    m.append_attribute("version") = FORMAT_VERSION;
    m.append_attribute("orientation") = "orthogonal";
    m.append_attribute("renderorder") = "right-down";
    m.append_attribute("width") = MAP_SIDE;
    m.append_attribute("height") = MAP_SIDE;
    m.append_attribute("tilewidth") = BITMAP_SIDE;
    m.append_attribute("tileheight") = BITMAP_SIDE;
    m.append_attribute("infinite") = 0;
    // The three layers below take ids 1 to 3, so 4 is the next free one. A further layer needs
    // this number raised with it.
    m.append_attribute("nextlayerid") = 4;
    m.append_attribute("nextobjectid") = 1;

    // The tilesets follow each other in the gids.
    const unsigned terrain_gid = 1, objects_gid = terrain_gid + t.terrain_count,
                   units_gid = objects_gid + t.objects_count;
    struct ts {
        const std::string *source;
        unsigned firstgid;
    };
    // The order follows the gids, lowest first. Each entry points at a string of the argument,
    // which outlives the loop, so no name is copied.
    for (const ts &s : {ts{&t.terrain, terrain_gid}, ts{&t.objects, objects_gid}, ts{&t.units, units_gid}}) {
        pugi::xml_node n = m.append_child("tileset");
        n.append_attribute("firstgid") = s.firstgid;
        n.append_attribute("source") = s.source->c_str();
    }

    // One row of the table that drives the loop below, so that all three layers share the code
    // that writes them and differ in their numbering rule alone.
    struct layer {
        const char *name;
        const unsigned char *codes;
        unsigned firstgid;
        bool zero_is_empty;   // code 0 is no tile; code c is tile c - 1
    };
    const layer layers[] = {
        {TERRAIN, map.tiles.data(), terrain_gid, false},
        {OBJECTS, map.objects.data(), objects_gid, true},
        {UNITS, map.units.data(), units_gid, true},
    };
    int id = 1;
    for (const layer &l : layers) {
        pugi::xml_node n = m.append_child("layer");
        n.append_attribute("id") = id++;
        n.append_attribute("name") = l.name;
        n.append_attribute("width") = MAP_SIDE;
        n.append_attribute("height") = MAP_SIDE;
        pugi::xml_node data = n.append_child("data");
        data.append_attribute("encoding") = "csv";
        std::string csv = "\n";
        for (int i = 0; i < MAP_LAYER_BYTES; i++) {
            unsigned c = l.codes[i];
            // Gid 0 means an empty square. With objects starting at gid 31, code 0 becomes 0, code
            // 1 becomes 31 and code 5 becomes 35. Terrain has no empty code, so with its first gid
            // of 1, code 0 becomes 1 and code 5 becomes 6.
            unsigned gid = l.zero_is_empty ? (c ? l.firstgid + c - 1 : 0) : l.firstgid + c;
            csv += std::to_string(gid);
            // Commas separate the values, also across the ends of rows, but the last value gets
            // none, so no empty value trails the data. The line break after every row is for
            // readability; the reader skips it as white space.
            if (i + 1 < MAP_LAYER_BYTES)
                csv += ',';
            if (i % MAP_SIDE == MAP_SIDE - 1)
                csv += '\n';
        }
        data.append_child(pugi::node_pcdata).set_value(csv.c_str());
    }
    return saved(doc);
}

// ---- Reading ---------------------------------------------------------------

namespace {

// The gid's top bits flip and rotate the tile.
constexpr uint32_t GID_FLAGS = 0xF0000000u;
// Held as a signed 64-bit number so that it can be passed as the upper bound to both number
// functions. It covers the flag bits too: a flipped tile is read as a number here and refused
// later, in convert, with a message that says what is wrong.
constexpr long long MOST_GID = 0xFFFFFFFFLL;
// The largest 32-bit signed value. Sizes and counts are held to it before they are cast to int or
// long, so the casts lose nothing even where long has 32 bits.
constexpr long long MOST_INT = 0x7FFFFFFFLL;

// Describes embedded and external tilesets alike. The name matters beyond messages: convert
// accepts a tile for a layer when its tileset bears the name of that layer. An unknown count
// switches off the check that a gid lies within the tileset.
struct tileset_ref {
    uint32_t firstgid = 0;
    std::string name;
    long count = -1;   // -1: not known
};

// The sizes and the number of gids are as the file gives them and need not agree. The readers cap
// the gids at one map's worth, and find_layer checks the rest for the three layers the game uses.
struct tile_layer {
    std::string name;
    int w = 0, h = 0;
    std::vector<uint32_t> gids;
};

// Layers inside groups are flattened into one list in file order. For an infinite map the readers
// stop early and leave tilesets and layers empty, so the flag must be tested before either is
// used.
struct tiled_map {
    int w = 0, h = 0;
    bool infinite = false;
    std::vector<tileset_ref> tilesets;
    std::vector<tile_layer> layers;
};

// A failure while reading; its message is the one line the user sees.
struct refusal {
    std::string what;
};

// Throws a type that does not derive from std::exception, so read_map_file can tell a refusal from
// a library error. Being noreturn, it lets callers go on as if the tested condition held.
[[noreturn]] void refuse(const std::string &what) { throw refusal{what}; }

// Text of the file in a message: printable, so that the message stays one
// line and sends the terminal nothing, and a long text cut short.
std::string named(const std::string &text, size_t most = 40)
{
    // The cut is found by comparing two printable forms, not by comparing with the size of the raw
    // text, so the dots do not depend on the printable form being as long as the original.
    std::string out = session::printable(text, most);
    return out.size() < session::printable(text, text.size()).size() ? out + "..." : out;
}

std::string layer_prefix(const std::string &name) { return "layer " + named(name) + ": "; }

// Square i of a layer `width` squares wide (a layer of no width is read as
// the map's 100).
std::string square_prefix(const std::string &layer, size_t i, int width = MAP_SIDE)
{
    // Falling back to the map's width also avoids a division by zero. Column comes first and both
    // count from 0: index 205 in a layer 100 wide is square 5,2.
    size_t w = width > 0 ? static_cast<size_t>(width) : static_cast<size_t>(MAP_SIDE);
    return "layer " + named(layer) + ", square " + std::to_string(i % w) + "," + std::to_string(i / w) + ": ";
}

// A value quoted in a message, cut short when it is long.
std::string in_quotes(const std::string &text) { return "\"" + named(text, 24) + "\""; }

std::string range_text(long long lo, long long hi)
{
    return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// A file named by the map (a tileset) must lie in the map's folder or
// below it: a map from elsewhere names no other file on the machine.
fs::path inside(const fs::path &map_dir, const std::string &source)
{
    fs::path rel(source);
    // Normalising moves any climb out of the folder to the front, where the first component shows
    // it: "a/../b.tsx" becomes "b.tsx" and passes, "a/../../b.tsx" becomes "../b.tsx" and is
    // refused. The root name test catches a Windows path such as "C:b.tsx", which is relative to a
    // drive and so not absolute.
    fs::path norm = rel.lexically_normal();
    if (source.empty() || rel.is_absolute() || rel.has_root_name() || norm.empty() || *norm.begin() == fs::path(".."))
        refuse("tileset " + named(source) + ": a tileset file must lie in the map's folder or below it");
    return map_dir / norm;
}

// A map or tileset file, read whole: no file the editor saves for a
// battle comes near this size (a 100 x 100 map is a few hundred KB in the
// most long-winded of its forms).
datafiles::bytes load_file(const fs::path &path, const std::string &what)
{
    datafiles::bytes file;
    bool whole;
    std::string why;
    if (!datafiles::read_regular(path.string(), MOST_TILED_FILE_BYTES, file, whole, why))
        refuse(what + ": " + why);
    // A partial read is refused here, before parsing, as it would otherwise surface as a
    // misleading syntax error. The shift by 20 turns bytes into whole megabytes for the message.
    if (!whole)
        refuse(what + ": larger than " + std::to_string(MOST_TILED_FILE_BYTES >> 20) +
               " MB, more than any map or tileset of 100 x 100 squares");
    return file;
}

// The first byte that is not white space decides. An empty or blank file counts as not XML, goes
// to the JSON parser and is refused there.
bool looks_like_xml(const datafiles::bytes &file)
{
    for (unsigned char c : file)
        if (!std::isspace(c))
            return c == '<';
    return false;
}

std::vector<unsigned char> base64(const std::string &text)
{
    // Four characters carry three bytes, and the extra 4 leave room for a rest of up to three
    // characters and for the byte the decoder prepares ahead. Ten characters get 2 * 3 + 4 = 10
    // bytes of room and decode to at most 7. The decoder skips line breaks and indentation, so the
    // true length is what it returns.
    std::vector<char> out(text.size() / 4 * 3 + 4);
    base64_decodestate state;
    base64_init_decodestate(&state);
    int n = base64_decode_block(text.data(), static_cast<int>(text.size()), out.data(), &state);
    return std::vector<unsigned char>(out.begin(), out.begin() + n);
}

std::string too_many(size_t squares) { return "its data holds more than " + std::to_string(squares) + " squares"; }

// Inflates zlib or gzip data that should come to `expected` bytes.
std::vector<unsigned char> inflated(const std::vector<unsigned char> &in, bool gzip, size_t expected,
                                    const std::string &where)
{
    // The one byte beyond the limit shows that there is too much data without inflating the rest
    // of it. For 10000 squares the buffer has 40001 bytes: a full layer ends at 40000, while a
    // longer one fills the last byte and is refused. Memory stays bounded however far the input
    // would expand.
    std::vector<unsigned char> out(expected + 1);
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer in place of its
    // own; the compressed data inside has the same form.
    if (inflateInit2(&z, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
        refuse(where + "cannot inflate its data");
    z.next_in = const_cast<unsigned char *>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // One call is enough because the whole input and all the output room are given at once; a good
    // stream therefore ends with Z_STREAM_END.
    int r = inflate(&z, Z_FINISH);
    size_t got = out.size() - z.avail_out;
    // Released before the checks below, since a refusal throws and would otherwise leak zlib's
    // state.
    inflateEnd(&z);
    // Tested before the return code: an overfull buffer also keeps the stream from ending, and
    // would be reported as broken data. Too little data passes here and is caught by the count in
    // find_layer.
    if (got > expected)
        refuse(where + too_many(expected / 4));
    if (r != Z_STREAM_END)
        refuse(where + "its " + (gzip ? "gzip" : "zlib") + " data is broken");
    out.resize(got);
    return out;
}

std::vector<uint32_t> little_endian(const std::vector<unsigned char> &bytes)
{
    // Expects a length that is a multiple of 4, which layer_data has checked; a rest would be
    // dropped silently. The top byte is cast before its shift because a value of 128 or more would
    // overflow a signed int. The hex bytes 1F 00 00 80 give 8000001F, which is gid 31 with one
    // flag bit set.
    std::vector<uint32_t> gids(bytes.size() / 4);
    for (size_t i = 0; i < gids.size(); i++)
        gids[i] = bytes[i * 4] | bytes[i * 4 + 1] << 8 | bytes[i * 4 + 2] << 16 |
                  static_cast<uint32_t>(bytes[i * 4 + 3]) << 24;
    return gids;
}

// A gid as text: up to ten digits, nothing else, at most 2^32 - 1.
bool gid_text(const std::string &text, uint32_t &gid)
{
    // The length and digit tests come first so that stoull can neither throw nor stop halfway. Ten
    // digits still allow numbers above the limit, such as 4294967296, so the range is tested on
    // the 64-bit value; the gid may be used only when the result is true.
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return false;
    unsigned long long v = std::stoull(text);
    gid = static_cast<uint32_t>(v);
    return v <= static_cast<unsigned long long>(MOST_GID);
}

// CSV: values between commas, with spaces and line breaks around them but
// never inside one.
std::vector<uint32_t> csv(const std::string &text, size_t squares, const std::string &layer, int width)
{
    // Each pass takes the text up to the next comma and trims it. "1,2," gives two gids, since the
    // empty end is let go, while "1,,2" is refused at square 1,0. Empty text gives no gids and no
    // error here; find_layer then refuses the layer for its count.
    std::vector<uint32_t> gids;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        bool last = comma == std::string::npos;
        size_t end = last ? text.size() : comma;
        size_t a = start, b = end;
        while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
            a++;
        while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
            b--;
        if (a == b) {
            // Nothing after the last comma is allowed; between two, not.
            if (!last)
                refuse(square_prefix(layer, gids.size(), width) + "an empty value in its CSV data");
        } else {
            // Checked before the value is stored, so the list never grows past the limit, and
            // before it is parsed, so surplus data is reported as such even when it is also
            // malformed.
            if (gids.size() == squares)
                refuse(layer_prefix(layer) + too_many(squares));
            uint32_t gid;
            std::string value = text.substr(a, b - a);
            if (!gid_text(value, gid))
                refuse(square_prefix(layer, gids.size(), width) + in_quotes(value) + " in its CSV data is not a tile");
            gids.push_back(gid);
        }
        if (last)
            return gids;
        start = comma + 1;
    }
}

// Layer data as base64 text with an optional compression, or CSV text.
std::vector<uint32_t> layer_data(const std::string &encoding, const std::string &compression, const std::string &text,
                                 size_t squares, const std::string &layer, int width)
{
    // Every path returns at most the given number of squares but may return fewer. Base64 data is
    // 4 bytes a square, hence the factor 4 in the limits below.
    std::string where = layer_prefix(layer);
    if (encoding == "csv") {
        if (!compression.empty())
            refuse(where + "CSV data cannot be compressed");
        return csv(text, squares, layer, width);
    }
    if (encoding != "base64")
        refuse(where + "data in the encoding " + in_quotes(encoding) + "; save it as CSV or base64");
    std::vector<unsigned char> bytes = base64(text);
    if (compression == "zlib" || compression == "gzip")
        bytes = inflated(bytes, compression == "gzip", squares * 4, where);
    else if (!compression.empty())
        refuse(where + "data compressed with " + named(compression) + "; save it uncompressed, or with zlib or gzip");
    // Matters for uncompressed data; inflated data has met the same limit already. The two size
    // tests come before little_endian, which trusts the length it gets.
    if (bytes.size() > squares * 4)
        refuse(where + too_many(squares));
    if (bytes.size() % 4)
        refuse(where + "its data is not a whole number of tiles");
    return little_endian(bytes);
}

// ---- Reading JSON, keeping only what a battle needs -------------------------

// Layers, and the layers in groups, to `depth` groups deep; the editor
// never nests them anywhere near as deep as this allows.
constexpr int MOST_GROUP_DEPTH = 256;
// Nothing else in a map or tileset is nested deeper than its groups.
constexpr int MOST_JSON_DEPTH = 2 * MOST_GROUP_DEPTH + 8;

// Shared by the XML reader, the JSON keeper and the JSON layer reader, so that the same limit is
// reported in the same words.
[[noreturn]] void too_deep() { refuse("layer groups nested more than " + std::to_string(MOST_GROUP_DEPTH) + " deep"); }

// What is kept of a JSON map or tileset as it is read: the map's size, its
// tilesets' names, counts and first gids, the tile layers' names, sizes and
// data, and the groups that hold them. Everything else (properties, object
// layers, the tiles' details) is passed over unkept, so that memory follows
// what is kept. A value of the wrong kind where a kept one belongs is kept
// as an empty shell, for the reader to refuse by its name.
class json_keeper : public nlohmann::json_sax<json> {
public:
    // The flag says what the outermost object is, a tileset or a map. The two have different keys
    // to keep, and nothing inside the object is consulted to tell them apart.
    explicit json_keeper(bool tileset_file) : tileset_file_(tileset_file) {}
    json root;

    bool null() override { return scalar(nullptr); }
    bool boolean(bool v) override { return scalar(v); }
    bool number_integer(number_integer_t v) override { return scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(v); }
    bool number_float(number_float_t v, const string_t &) override { return scalar(v); }
    bool string(string_t &v) override { return scalar(v); }
    bool binary(binary_t &) override { return scalar(nullptr); }
    bool start_object(std::size_t) override { return start(true); }
    bool start_array(std::size_t) override { return start(false); }
    bool end_object() override { return end(); }
    bool end_array() override { return end(); }
    // The parser reports a key just before its value, so the innermost frame is the object it
    // belongs to. Both the name and the verdict are stored there for place and child to use when
    // the value arrives.
    bool key(string_t &k) override
    {
        frame &f = stack_.back();
        f.key = k;
        f.key_kept = allowed(f.kind, k);
        return true;
    }
    // Returning false makes sax_parse return false, and parse_json turns that into a refusal.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

private:
    // The role of an open container. A shell may be kept itself, but its contents are dropped; a
    // skip is not kept, and neither is anything below it. The other roles name the places whose
    // contents matter.
    enum class part { map, tilesets, tileset, layers, layer, data, shell, skip };
    // One open object or array. The value pointer leads into the tree under construction and stays
    // good because a list grows only while its innermost frame is open: an append can move earlier
    // elements, but those are closed and nothing points at them any more.
    struct frame {
        part kind;
        json *value;       // null: not kept
        std::string key;   // the last key read in an object
        bool key_kept;     // whether its value is kept
        int layers;        // how many layer lists hold this one, itself too
    };

    static bool allowed(part kind, const std::string &key)
    {
        static const std::set<std::string> map_keys = {"width", "height", "infinite", "tilesets", "layers"};
        static const std::set<std::string> tileset_keys = {"firstgid", "source", "name", "tilecount"};
        static const std::set<std::string> layer_keys = {"type",     "name",        "width",  "height", "data",
                                                         "encoding", "compression", "chunks", "layers"};
        switch (kind) {
        case part::map: return map_keys.count(key) != 0;
        case part::tileset: return tileset_keys.count(key) != 0;
        case part::layer: return layer_keys.count(key) != 0;
        default: return false;
        }
    }

    // Where a value goes in the part that holds it; null when it is not
    // kept.
    json *place(json &&v)
    {
        // With nothing open, the value is the whole document; even a bare number is kept, for
        // parse_json to refuse as not an object. A repeated key overwrites the earlier value, so
        // the last one counts. Scalars inside the tileset and layer lists reach the default case
        // and are dropped.
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        frame &p = stack_.back();
        if (!p.value)
            return nullptr;
        switch (p.kind) {
        case part::map:
        case part::tileset:
        case part::layer:
            if (!p.key_kept)
                return nullptr;
            return &((*p.value)[p.key] = std::move(v));
        case part::data: p.value->push_back(std::move(v)); return &p.value->back();
        default: return nullptr;
        }
    }

    // A value that is not kept is no error, so the result of place is ignored and parsing goes on.
    bool scalar(json &&v)
    {
        place(std::move(v));
        return true;
    }

    // The role follows from the parent's role, its last key and whether this is an object or an
    // array. An array under "chunks" becomes an empty shell, which is enough for json_layers to
    // see that the key is there. An object under "data" also becomes a shell, and is refused later
    // as neither a list nor text.
    part child(bool object) const
    {
        if (stack_.empty())
            return object ? (tileset_file_ ? part::tileset : part::map) : part::shell;
        const frame &p = stack_.back();
        switch (p.kind) {
        case part::map:
            if (!object && p.key == "tilesets")
                return part::tilesets;
            return !object && p.key == "layers" ? part::layers : part::shell;
        case part::layer:
            if (!object && p.key == "data")
                return part::data;
            return !object && p.key == "layers" ? part::layers : part::shell;
        case part::tilesets: return object ? part::tileset : part::skip;
        case part::layers: return object ? part::layer : part::skip;
        case part::tileset:
        case part::data: return part::shell;
        default: return part::skip;
        }
    }

    bool start(bool object)
    {
        // Leaves room for the deepest legal nesting: the root, 257 layer lists with a layer in
        // each, and a data array make 1 + 514 + 1 = 516 open containers against a limit of 520.
        // Deep nesting in parts that are passed over is counted too.
        if (stack_.size() >= static_cast<size_t>(MOST_JSON_DEPTH))
            refuse("values nested more than " + std::to_string(MOST_JSON_DEPTH) + " deep");
        frame f{child(object), nullptr, "", false, 0};
        const frame *parent = stack_.empty() ? nullptr : &stack_.back();
        // A list in the map counts 1, a list in a group one more than the group, and a layer takes
        // the count of its list. The role layer arises only inside a layer list, so its parent
        // cannot be null.
        if (f.kind == part::layers)
            f.layers = parent && parent->kind == part::layer ? parent->layers + 1 : 1;
        else if (f.kind == part::layer)
            f.layers = parent->layers;
        // The outermost list is not in a group, so 256 nested groups reach 257 lists. Refusing
        // here, while reading, stops the tree from growing deeper than json_layers accepts.
        if (f.layers > MOST_GROUP_DEPTH + 1)
            too_deep();
        if (f.kind != part::skip) {
            json empty = object ? json::object() : json::array();
            // List elements are appended here and not through place, which would drop them as it
            // drops scalars in these lists. The pointer is taken after the append, since the
            // append may move the elements.
            if (parent && (parent->kind == part::tilesets || parent->kind == part::layers)) {
                if (parent->value) {
                    parent->value->push_back(std::move(empty));
                    f.value = &parent->value->back();
                }
            } else {
                f.value = place(std::move(empty));
            }
        }
        stack_.push_back(std::move(f));
        return true;
    }

    // A layer that is neither a tile layer nor a group is let go.
    bool end()
    {
        frame f = std::move(stack_.back());
        stack_.pop_back();
        // The type can stand anywhere among a layer's keys, so the decision has to wait until the
        // object closes. The closed layer is then the last element of its list, and its own frame
        // is already popped, so erasing it leaves no pointer behind. A missing type, or one that
        // is not text, counts as unwanted.
        if (f.kind == part::layer && f.value && !stack_.empty() && stack_.back().value) {
            auto type = f.value->find("type");
            if (type == f.value->end() || (*type != "tilelayer" && *type != "group"))
                stack_.back().value->erase(stack_.back().value->size() - 1);
        }
        return true;
    }

    bool tileset_file_;
    // The innermost container is last. The stack is empty before the root value arrives and again
    // after it has closed.
    std::vector<frame> stack_;
};

json parse_json(const datafiles::bytes &file, bool tileset_file, const std::string &what)
{
    // A refusal thrown by the keeper passes straight through the parser to read_map_file, while
    // bad syntax comes back as false and is refused here.
    json_keeper keeper(tileset_file);
    if (!json::sax_parse(file.begin(), file.end(), &keeper) || !keeper.root.is_object())
        refuse(what + ": not a JSON object");
    return std::move(keeper.root);
}

// ---- TMX and TSX -------------------------------------------------------------

pugi::xml_document parse_xml(const datafiles::bytes &file, const std::string &what)
{
    pugi::xml_document doc;
    // The parser works on its own copy of the bytes, so the document does not depend on the file
    // buffer afterwards.
    pugi::xml_parse_result r = doc.load_buffer(file.data(), file.size());
    if (!r)
        refuse(what + ": not XML: " + r.description());
    return doc;
}

// A whole number in an attribute, from lo to hi; `missing` when the
// attribute is not there.
long long number(pugi::xml_node n, const char *name, long long lo, long long hi, long long missing,
                 const std::string &where)
{
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        return missing;
    std::string text = a.value();
    bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    long long v = 0;
    // Eighteen digits always fit in 64 bits, so stoll cannot throw. An attribute that is present
    // but empty is refused, unlike a missing one, and so are a plus sign, spaces and fractions.
    bool ok = !digits.empty() && digits.size() <= 18 && std::all_of(digits.begin(), digits.end(), ::isdigit);
    if (ok) {
        v = std::stoll(digits);
        v = negative ? -v : v;
        ok = v >= lo && v <= hi;
    }
    if (!ok)
        refuse(where + name + " " + in_quotes(text) + " is not " + range_text(lo, hi));
    return v;
}

std::string tileset_prefix(const std::string &name) { return "tileset " + named(name) + ": "; }

// What the map needs of a tileset file: its name and tile count. Many
// references to one file read it once.
struct tileset_files {
    // Keyed by the normalised path, so "a.tsx" and "./a.tsx" share an entry. A failed read ends
    // the whole map, so no failure is ever stored.
    std::map<std::string, tileset_ref> read;
};

// Declared ahead because a map in XML may name a tileset in JSON, and the other way round.
tileset_ref json_tileset(const json &t, const std::string &where);

// Fills in the name and count and leaves the first gid to the caller, since that belongs to the
// reference and not to the file. The stored entry carries the first caller's gid along, which is
// why a later hit copies just the two fields.
void external_tileset(const fs::path &map_dir, const std::string &source, tileset_ref &ts, tileset_files &files)
{
    fs::path path = inside(map_dir, source);
    auto known = files.read.find(path.string());
    if (known != files.read.end()) {
        ts.name = known->second.name;
        ts.count = known->second.count;
        return;
    }
    std::string what = "tileset " + named(source);
    datafiles::bytes file = load_file(path, what);
    // The contents decide the format here, whatever the extension of the tileset file says.
    if (looks_like_xml(file)) {
        pugi::xml_document doc = parse_xml(file, what);
        pugi::xml_node t = doc.child("tileset");
        if (!t)
            refuse(what + ": no <tileset> in it");
        ts.name = t.attribute("name").value();
        ts.count = static_cast<long>(number(t, "tilecount", 0, MOST_INT, -1, what + ": "));
    } else {
        json j = parse_json(file, true, what);
        tileset_ref read = json_tileset(j, what + ": ");
        ts.name = read.name;
        ts.count = read.count;
    }
    files.read[path.string()] = ts;
}

// Walks depth first and appends to the map's one list, so groups leave no trace but the order.
// Depth counts the groups around the current parent, 0 for the map itself. Elements of other kinds
// are passed over.
void tmx_layers(pugi::xml_node parent, tiled_map &m, int depth)
{
    for (pugi::xml_node n : parent.children()) {
        std::string kind = n.name();
        if (kind == "group") {
            if (depth == MOST_GROUP_DEPTH)
                too_deep();
            tmx_layers(n, m, depth + 1);
            continue;
        }
        if (kind != "layer")
            continue;
        tile_layer l;
        l.name = n.attribute("name").value();
        std::string where = layer_prefix(l.name);
        l.w = static_cast<int>(number(n, "width", 0, MOST_INT, 0, where));
        l.h = static_cast<int>(number(n, "height", 0, MOST_INT, 0, where));
        pugi::xml_node data = n.child("data");
        if (data.child("chunk"))
            refuse(where + "its data is in chunks, as an infinite map keeps it");
        std::string encoding = data.attribute("encoding").value();
        if (encoding.empty()) {
            // The oldest form: a <tile> element a square.
            for (pugi::xml_node t : data.children("tile")) {
                if (l.gids.size() == static_cast<size_t>(MAP_LAYER_BYTES))
                    refuse(where + too_many(MAP_LAYER_BYTES));
                std::string at = square_prefix(l.name, l.gids.size(), l.w);
                // A tile without a gid counts as 0, an empty square. The position for the message
                // is taken before the append, when the list's size is still this square's index.
                l.gids.push_back(static_cast<uint32_t>(number(t, "gid", 0, MOST_GID, 0, at)));
            }
        } else {
            l.gids = layer_data(encoding, data.attribute("compression").value(), data.child_value(),
                                static_cast<size_t>(MAP_LAYER_BYTES), l.name, l.w);
        }
        m.layers.push_back(std::move(l));
    }
}

tiled_map read_tmx(const fs::path &path, const datafiles::bytes &file, const std::string &name)
{
    pugi::xml_document doc = parse_xml(file, name);
    pugi::xml_node map = doc.child("map");
    if (!map)
        refuse(name + ": no <map> in it");
    tiled_map m;
    m.w = static_cast<int>(number(map, "width", 0, MOST_INT, 0, ""));
    m.h = static_cast<int>(number(map, "height", 0, MOST_INT, 0, ""));
    m.infinite = number(map, "infinite", 0, 1, 0, "") != 0;
    // Stops before the layers: an infinite map keeps its data in chunks, and the complaint about
    // those would hide convert's plainer message.
    if (m.infinite)
        return m;
    tileset_files files;
    for (pugi::xml_node t : map.children("tileset")) {
        tileset_ref ts;
        std::string where = tileset_prefix(t.attribute(t.attribute("source") ? "source" : "name").value());
        // A missing first gid becomes 0, which no tileset can have, and convert refuses it by
        // name.
        ts.firstgid = static_cast<uint32_t>(number(t, "firstgid", 0, MOST_GID, 0, where));
        if (pugi::xml_attribute src = t.attribute("source")) {
            external_tileset(path.parent_path(), src.value(), ts, files);
        } else {
            ts.name = t.attribute("name").value();
            ts.count = static_cast<long>(number(t, "tilecount", 0, MOST_INT, -1, where));
        }
        m.tilesets.push_back(ts);
    }
    tmx_layers(map, m, 0);
    return m;
}

// ---- JSON ----------------------------------------------------------------------

// A value as the file has it, cut short when it is long.
std::string shown(const json &v) { return named(v.dump(), 24); }

// A whole number of an object, from lo to hi; `missing` when the key is
// not there. Numbers written with a fraction or an exponent count when
// they are whole and in range.
long long number(const json &obj, const char *key, long long lo, long long hi, long long missing,
                 const std::string &where)
{
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return missing;
    const json &v = *it;
    bool ok = false;
    long long n = 0;
    // Asked first because the library counts unsigned numbers as integers too; a value above 2^63
    // would otherwise turn negative. The upper bound is compared unsigned before the cast, so it
    // must not be negative.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        ok = u <= static_cast<uint64_t>(hi) && static_cast<long long>(u) >= lo;
        n = static_cast<long long>(u);
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
        ok = n >= lo && n <= hi;
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // 100.0 and 1e2 pass as 100, and 100.5 fails. The range is settled before the cast,
        // because casting a double that does not fit is undefined.
        ok = d >= static_cast<double>(lo) && d <= static_cast<double>(hi) && d == std::floor(d);
        n = ok ? static_cast<long long>(d) : 0;
    } else {
        refuse(where + key + " " + shown(v) + " is not a number");
    }
    if (!ok)
        refuse(where + key + " " + v.dump() + " is not " + range_text(lo, hi));
    return n;
}

// Text of an object; "" when the key is not there.
std::string text(const json &obj, const char *key, const std::string &where)
{
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return "";
    if (!it->is_string())
        refuse(where + key + " " + shown(*it) + " is not text");
    return it->get<std::string>();
}

// Leaves the first gid at 0. A caller that needs it sets it afterwards, as read_json does.
tileset_ref json_tileset(const json &t, const std::string &where)
{
    tileset_ref ts;
    ts.name = text(t, "name", where);
    ts.count = static_cast<long>(number(t, "tilecount", 0, MOST_INT, -1, where));
    return ts;
}

void json_layers(const json &list, tiled_map &m, int depth)
{
    for (const json &n : list) {
        if (!n.is_object())
            continue;
        std::string kind = text(n, "type", "a layer's ");
        auto layers = n.find("layers");
        // A group without a list of layers falls through to the next test and is passed over like
        // any other kind.
        if (kind == "group" && layers != n.end() && layers->is_array()) {
            if (depth == MOST_GROUP_DEPTH)
                too_deep();
            json_layers(*layers, m, depth + 1);
            continue;
        }
        if (kind != "tilelayer")
            continue;
        tile_layer l;
        l.name = text(n, "name", "a layer's ");
        std::string where = layer_prefix(l.name);
        l.w = static_cast<int>(number(n, "width", 0, MOST_INT, 0, where));
        l.h = static_cast<int>(number(n, "height", 0, MOST_INT, 0, where));
        // The keeper has emptied the chunks, but their key remains, and that is all this test
        // needs.
        if (n.contains("chunks"))
            refuse(where + "its data is in chunks, as an infinite map keeps it");
        auto data = n.find("data");
        if (data == n.end())
            refuse(where + "no data");
        if (data->is_array()) {
            if (data->size() > static_cast<size_t>(MAP_LAYER_BYTES))
                refuse(where + too_many(MAP_LAYER_BYTES));
            for (const json &g : *data) {
                // The parser stores whole numbers from 0 up as unsigned, so this one test turns
                // away negatives, fractions, text and null. It is stricter than number: 5.0 is not
                // accepted as a tile.
                uint64_t gid = g.is_number_unsigned() ? g.get<uint64_t>() : 0;
                if (!g.is_number_unsigned() || gid > static_cast<uint64_t>(MOST_GID))
                    refuse(square_prefix(l.name, l.gids.size(), l.w) + shown(g) + " in its data is not a tile");
                l.gids.push_back(static_cast<uint32_t>(gid));
            }
        } else if (data->is_string()) {
            // Text with no encoding given is taken as base64. Text marked as CSV works as well,
            // through layer_data.
            std::string encoding = n.contains("encoding") ? text(n, "encoding", where) : "base64";
            l.gids = layer_data(encoding, text(n, "compression", where), data->get<std::string>(),
                                static_cast<size_t>(MAP_LAYER_BYTES), l.name, l.w);
        } else {
            refuse(where + "its data is neither a list nor base64 text");
        }
        m.layers.push_back(std::move(l));
    }
}

tiled_map read_json(const fs::path &path, const datafiles::bytes &file, const std::string &name)
{
    json j = parse_json(file, false, name);
    tiled_map m;
    m.w = static_cast<int>(number(j, "width", 0, MOST_INT, 0, ""));
    m.h = static_cast<int>(number(j, "height", 0, MOST_INT, 0, ""));
    auto infinite = j.find("infinite");
    // Accepts true and false as well as 0 and 1; number alone would refuse a boolean.
    if (infinite != j.end() && infinite->is_boolean())
        m.infinite = infinite->get<bool>();
    else
        m.infinite = number(j, "infinite", 0, 1, 0, "") != 0;
    if (m.infinite)
        return m;
    tileset_files files;
    auto tilesets = j.find("tilesets");
    // A missing or wrongly typed list leaves the map without tilesets, and convert then refuses
    // the first tile it meets as being in none.
    if (tilesets != j.end() && tilesets->is_array())
        for (const json &t : *tilesets) {
            if (!t.is_object())
                continue;
            auto source = t.find("source");
            bool external = source != t.end() && source->is_string();
            std::string where = tileset_prefix(external ? source->get<std::string>() : text(t, "name", "a tileset's "));
            uint32_t firstgid = static_cast<uint32_t>(number(t, "firstgid", 0, MOST_GID, 0, where));
            tileset_ref ts;
            if (external)
                external_tileset(path.parent_path(), source->get<std::string>(), ts, files);
            else
                ts = json_tileset(t, where);
            // Set last, because json_tileset returns a fresh record that would overwrite it.
            ts.firstgid = firstgid;
            m.tilesets.push_back(ts);
        }
    auto layers = j.find("layers");
    if (layers != j.end() && layers->is_array())
        json_layers(*layers, m, 0);
    return m;
}

// ---- The game's map from the editor's ----------------------------------------

const tile_layer &find_layer(const tiled_map &m, const char *name)
{
    // Goes through all the layers to find a second one of the same name, since picking either
    // could lose the user's work. Layers of other names are ignored. The count check at the end is
    // what lets convert index the gids without further tests.
    const tile_layer *found = nullptr;
    for (const tile_layer &l : m.layers)
        if (l.name == name) {
            if (found)
                refuse(std::string("two tile layers named ") + name);
            found = &l;
        }
    if (!found)
        refuse(std::string("no tile layer named ") + name);
    if (found->w != MAP_SIDE || found->h != MAP_SIDE)
        refuse(layer_prefix(name) + std::to_string(found->w) + " x " + std::to_string(found->h) +
               " squares, not 100 x 100");
    if (found->gids.size() != static_cast<size_t>(MAP_LAYER_BYTES))
        refuse(layer_prefix(name) + "its data holds " + std::to_string(found->gids.size()) + " squares, not 10000");
    return *found;
}

// Writes into the result as it goes, so a refusal leaves it half filled; the caller passes a
// scratch copy for that reason.
void convert(const tiled_map &m, const code_limits &limits, datafiles::map_layers &out)
{
    if (m.infinite)
        refuse("an infinite map; a battle is a fixed 100 x 100 squares");
    if (m.w != MAP_SIDE || m.h != MAP_SIDE)
        refuse("the map is " + std::to_string(m.w) + " x " + std::to_string(m.h) + " squares, not 100 x 100");
    // In the order of their first gids; a gid is of the last tileset that
    // starts at or before it.
    std::vector<tileset_ref> sets = m.tilesets;
    // The binary search below depends on this order, and a file need not list its tilesets by
    // first gid.
    std::stable_sort(sets.begin(), sets.end(),
                     [](const tileset_ref &a, const tileset_ref &b) { return a.firstgid < b.firstgid; });
    // Names must be unique because a layer's tiles are matched to their tileset by name. Several
    // unnamed tilesets may stand side by side.
    std::set<std::string> names;
    for (const tileset_ref &ts : sets) {
        if (ts.firstgid == 0)
            refuse("tileset " + named(ts.name) + " has no first gid");
        if (!ts.name.empty() && !names.insert(ts.name).second)
            refuse("two tilesets named " + named(ts.name));
    }

    // One row for each layer, holding all that differs between them, so that the loop below checks
    // all three alike and writes straight into the result.
    struct layer_rule {
        const char *name;
        unsigned char *codes;
        bool empty_allowed;   // gid 0: code 0
        int limit;            // codes 0 .. limit - 1 (terrain) or 1 .. limit
        std::string beyond;   // what the limit is
    };
    const layer_rule rules[] = {
        {TERRAIN, out.tiles.data(), false, limits.tiles,
         "beyond the " + std::to_string(limits.tiles) + " tiles of " + limits.tiles_file},
        {OBJECTS, out.objects.data(), true, limits.objects,
         "beyond the " + std::to_string(limits.objects) + " objects of " + limits.objects_file},
        {UNITS, out.units.data(), true, limits.unit_codes,
         "not a unit type of a map (the units tileset's tiles 0 to " + std::to_string(limits.unit_codes - 1) + ")"},
    };
    for (const layer_rule &rule : rules) {
        const tile_layer &l = find_layer(m, rule.name);
        for (int i = 0; i < MAP_LAYER_BYTES; i++) {
            uint32_t gid = l.gids[static_cast<size_t>(i)];
            // Comes before the lookup, where a flag bit would make the gid huge and the message
            // would speak of a missing tileset. Past this point a gid is below 2^28.
            if (gid & GID_FLAGS)
                refuse(square_prefix(rule.name, static_cast<size_t>(i)) + "a flipped or rotated tile");
            if (gid == 0) {
                if (!rule.empty_allowed)
                    refuse(square_prefix(rule.name, static_cast<size_t>(i)) +
                           "no tile; every square needs its terrain");
                rule.codes[i] = 0;
                continue;
            }
            // Finds the first tileset that starts after the gid and steps back one. With first
            // gids 1, 31 and 43, gid 35 finds 43 and steps back to 31: tile 4 of the objects,
            // which is code 5. A gid before the first tileset has none.
            auto after = std::upper_bound(sets.begin(), sets.end(), gid,
                                          [](uint32_t g, const tileset_ref &s) { return g < s.firstgid; });
            const tileset_ref *ts = after == sets.begin() ? nullptr : &*(after - 1);
            // The subtraction cannot wrap, as the chosen tileset starts at or before the gid. With
            // an unknown count the tile passes here and is held to the rule's limit further down.
            if (!ts || (ts->count >= 0 && gid - ts->firstgid >= static_cast<uint32_t>(ts->count)))
                refuse(square_prefix(rule.name, static_cast<size_t>(i)) + "tile gid " + std::to_string(gid) +
                       " is in no tileset");
            uint32_t tile = gid - ts->firstgid;
            if (ts->name != rule.name)
                refuse(square_prefix(rule.name, static_cast<size_t>(i)) + "tile " + std::to_string(tile) +
                       " of tileset " + named(ts->name) + ", not of " + rule.name);
            // Where code 0 means empty, tiles start at code 1. With 12 objects, tile 11 becomes
            // code 12 and passes, and tile 12 is refused. With 30 terrain tiles, tile 29 passes as
            // code 29 and tile 30 is refused.
            long code = rule.empty_allowed ? static_cast<long>(tile) + 1 : static_cast<long>(tile);
            bool ok = rule.empty_allowed ? code <= rule.limit : code < rule.limit;
            if (!ok)
                refuse(square_prefix(rule.name, static_cast<size_t>(i)) + "tile " + std::to_string(tile) + " of " +
                       rule.name + ", " + rule.beyond);
            // Loses nothing as long as the limits fit a byte: at most 256 terrain tiles, and at
            // most 255 objects or unit codes.
            rule.codes[i] = static_cast<unsigned char>(code);
        }
    }
    // Every object blocks its square: a unit there could never move.
    for (int i = 0; i < MAP_LAYER_BYTES; i++)
        if (out.units[i] && out.objects[i])
            refuse(square_prefix(UNITS, static_cast<size_t>(i)) + "a unit on a square that object tile " +
                   std::to_string(out.objects[i] - 1) + " blocks");
}

}

// Sets the problem text on failure and leaves it alone on success.
bool read_map_file(const std::string &path, const code_limits &limits, datafiles::map_layers &map, std::string &problem)
{
    fs::path p(path);
    std::string name = p.filename().string();
    try {
        datafiles::bytes file = load_file(p, name);
        std::string ext = p.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        // A known extension settles the format in any letter case, and the contents are consulted
        // for other names alone. A .tmx file that holds JSON thus goes to the XML parser and is
        // refused.
        bool as_json = ext == ".json" || ext == ".tmj" || (ext != ".tmx" && !looks_like_xml(file));
        tiled_map m = as_json ? read_json(p, file, name) : read_tmx(p, file, name);
        datafiles::map_layers out;
        convert(m, limits, out);
        map = out;
        return true;
    } catch (const refusal &r) {
        // Some messages already start with the file's name, because the loaders and parsers were
        // given it as their subject; the others get it here, so it appears once.
        problem = r.what.rfind(name + ":", 0) == 0 ? r.what : name + ": " + r.what;
        // Passes the whole line through the printable form without shortening it on purpose,
        // because the file name was put in as it is.
        problem = named(problem, problem.size());
        return false;
    } catch (const std::exception &e) {
        // Catches what the libraries and the standard library throw, such as running out of
        // memory, so that no exception of theirs reaches the caller.
        problem = name + ": " + e.what();
        return false;
    }
}

}
