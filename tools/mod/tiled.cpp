#include "tiled.h"

#include "battle_data.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <zlib.h>
extern "C" {
#include <b64/cdecode.h>
}

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>

namespace mod {

using namespace vorn::format;
namespace fs = std::filesystem;
using json = nlohmann::json;

// ---- Writing ---------------------------------------------------------------

namespace {

constexpr const char *FORMAT_VERSION = "1.8";

pugi::xml_node declared(pugi::xml_document &doc)
{
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    return decl;
}

bool save(const pugi::xml_document &doc, const std::string &path, std::string &problem)
{
    if (doc.save_file(path.c_str(), " ", pugi::format_default, pugi::encoding_utf8))
        return true;
    problem = path + ": cannot be written";
    return false;
}

}

bool write_tileset(const std::string &path, const tileset_file &t, std::string &problem)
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
    image.append_attribute("height") = (t.count + t.columns - 1) / t.columns * BITMAP_SIDE;
    for (size_t i = 0; i < t.sides.size(); i++) {
        pugi::xml_node tile = ts.append_child("tile");
        tile.append_attribute("id") = static_cast<unsigned>(i);
        pugi::xml_node p = tile.append_child("properties").append_child("property");
        p.append_attribute("name") = "side";
        p.append_attribute("value") = t.sides[i].c_str();
    }
    return save(doc, path, problem);
}

bool write_map(const std::string &path, const datafiles::map_layers &map, const map_tilesets &t, std::string &problem)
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
    m.append_attribute("nextlayerid") = 4;
    m.append_attribute("nextobjectid") = 1;

    // The tilesets follow each other in the gids.
    const unsigned terrain_gid = 1, objects_gid = terrain_gid + t.terrain_count,
                   units_gid = objects_gid + t.objects_count;
    struct ts {
        const std::string *source;
        unsigned firstgid;
    };
    for (const ts &s : {ts{&t.terrain, terrain_gid}, ts{&t.objects, objects_gid}, ts{&t.units, units_gid}}) {
        pugi::xml_node n = m.append_child("tileset");
        n.append_attribute("firstgid") = s.firstgid;
        n.append_attribute("source") = s.source->c_str();
    }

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
            unsigned gid = l.zero_is_empty ? (c ? l.firstgid + c - 1 : 0) : l.firstgid + c;
            csv += std::to_string(gid);
            if (i + 1 < MAP_LAYER_BYTES)
                csv += ',';
            if (i % MAP_SIDE == MAP_SIDE - 1)
                csv += '\n';
        }
        data.append_child(pugi::node_pcdata).set_value(csv.c_str());
    }
    return save(doc, path, problem);
}

// ---- Reading ---------------------------------------------------------------

namespace {

// The gid's top bits flip and rotate the tile.
constexpr uint32_t GID_FLAGS = 0xF0000000u;

struct tileset_ref {
    uint32_t firstgid = 0;
    std::string name;
    long count = -1;   // -1: not known
};

struct tile_layer {
    std::string name;
    int w = 0, h = 0;
    std::vector<uint32_t> gids;
};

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

[[noreturn]] void refuse(const std::string &what) { throw refusal{what}; }

std::string layer_prefix(const std::string &name) { return "layer " + name + ": "; }

// A file named by the map (a tileset) must lie in the map's folder or
// below it: a map from elsewhere names no other file on the machine.
fs::path inside(const fs::path &map_dir, const std::string &source)
{
    fs::path rel(source);
    fs::path norm = rel.lexically_normal();
    if (source.empty() || rel.is_absolute() || rel.has_root_name() || norm.empty() || *norm.begin() == fs::path(".."))
        refuse("tileset " + source + ": a tileset file must lie in the map's folder or below it");
    return map_dir / norm;
}

std::vector<unsigned char> base64(const std::string &text)
{
    std::vector<char> out(text.size() / 4 * 3 + 4);
    base64_decodestate state;
    base64_init_decodestate(&state);
    int n = base64_decode_block(text.data(), static_cast<int>(text.size()), out.data(), &state);
    return std::vector<unsigned char>(out.begin(), out.begin() + n);
}

// Inflates zlib or gzip data that should come to `expected` bytes.
std::vector<unsigned char> inflated(const std::vector<unsigned char> &in, bool gzip, size_t expected,
                                    const std::string &where)
{
    std::vector<unsigned char> out(expected + 1);
    z_stream z{};
    if (inflateInit2(&z, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
        refuse(where + "cannot inflate its data");
    z.next_in = const_cast<unsigned char *>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int r = inflate(&z, Z_FINISH);
    size_t got = out.size() - z.avail_out;
    inflateEnd(&z);
    if (got > expected)
        refuse(where + "its data holds more than " + std::to_string(expected / 4) + " squares");
    if (r != Z_STREAM_END)
        refuse(where + "its " + (gzip ? "gzip" : "zlib") + " data is broken");
    out.resize(got);
    return out;
}

std::vector<uint32_t> little_endian(const std::vector<unsigned char> &bytes)
{
    std::vector<uint32_t> gids(bytes.size() / 4);
    for (size_t i = 0; i < gids.size(); i++)
        gids[i] = bytes[i * 4] | bytes[i * 4 + 1] << 8 | bytes[i * 4 + 2] << 16 |
                  static_cast<uint32_t>(bytes[i * 4 + 3]) << 24;
    return gids;
}

std::vector<uint32_t> csv(const std::string &text, const std::string &where)
{
    std::vector<uint32_t> gids;
    std::string token;
    auto flush = [&](bool required) {
        if (token.empty()) {
            if (required)
                refuse(where + "an empty value in its CSV data");
            return;
        }
        if (token.size() > 10 || !std::all_of(token.begin(), token.end(), ::isdigit) ||
            std::stoull(token) > 0xFFFFFFFFull)
            refuse(where + "\"" + token + "\" in its CSV data is not a tile");
        gids.push_back(static_cast<uint32_t>(std::stoull(token)));
        token.clear();
    };
    for (char c : text) {
        if (c == ',')
            flush(true);
        else if (!std::isspace(static_cast<unsigned char>(c)))
            token += c;
    }
    flush(false);
    return gids;
}

// Layer data as base64 text with an optional compression, or CSV text.
std::vector<uint32_t> layer_data(const std::string &encoding, const std::string &compression, const std::string &text,
                                 size_t squares, const std::string &where)
{
    if (encoding == "csv") {
        if (!compression.empty())
            refuse(where + "CSV data cannot be compressed");
        return csv(text, where);
    }
    if (encoding != "base64")
        refuse(where + "data in the encoding \"" + encoding + "\"; save it as CSV or base64");
    std::vector<unsigned char> bytes = base64(text);
    if (compression == "zlib" || compression == "gzip")
        bytes = inflated(bytes, compression == "gzip", squares * 4, where);
    else if (!compression.empty())
        refuse(where + "data compressed with " + compression + "; save it uncompressed, or with zlib or gzip");
    if (bytes.size() % 4)
        refuse(where + "its data is not a whole number of tiles");
    return little_endian(bytes);
}

// ---- TMX and TSX -------------------------------------------------------------

pugi::xml_document load_xml(const fs::path &path, const std::string &what)
{
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(path.c_str());
    if (!r)
        refuse(what + ": " +
               (r.status == pugi::status_file_not_found ? std::string("cannot be read")
                                                        : std::string("not XML: ") + r.description()));
    return doc;
}

json load_json(const fs::path &path, const std::string &what)
{
    datafiles::bytes file;
    if (!datafiles::read_file(path.string(), file))
        refuse(what + ": cannot be read");
    json j = json::parse(file.begin(), file.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        refuse(what + ": not a JSON object");
    return j;
}

bool looks_like_xml(const fs::path &path)
{
    datafiles::bytes file;
    if (!datafiles::read_file(path.string(), file))
        return false;
    for (unsigned char c : file)
        if (!std::isspace(c))
            return c == '<';
    return false;
}

void external_tileset(const fs::path &map_dir, const std::string &source, tileset_ref &ts)
{
    fs::path path = inside(map_dir, source);
    if (looks_like_xml(path)) {
        pugi::xml_document doc = load_xml(path, "tileset " + source);
        pugi::xml_node t = doc.child("tileset");
        if (!t)
            refuse("tileset " + source + ": no <tileset> in it");
        ts.name = t.attribute("name").value();
        ts.count = t.attribute("tilecount").as_llong(-1);
    } else {
        json t = load_json(path, "tileset " + source);
        ts.name = t.value("name", "");
        ts.count = t.value("tilecount", -1L);
    }
}

void tmx_layers(pugi::xml_node parent, tiled_map &m)
{
    for (pugi::xml_node n : parent.children()) {
        std::string kind = n.name();
        if (kind == "group") {
            tmx_layers(n, m);
            continue;
        }
        if (kind != "layer")
            continue;
        tile_layer l;
        l.name = n.attribute("name").value();
        l.w = n.attribute("width").as_int();
        l.h = n.attribute("height").as_int();
        std::string where = layer_prefix(l.name);
        pugi::xml_node data = n.child("data");
        if (data.child("chunk"))
            refuse(where + "its data is in chunks, as an infinite map keeps it");
        std::string encoding = data.attribute("encoding").value();
        if (encoding.empty()) {
            // The oldest form: a <tile> element a square.
            for (pugi::xml_node t : data.children("tile"))
                l.gids.push_back(static_cast<uint32_t>(t.attribute("gid").as_ullong(0)));
        } else {
            l.gids = layer_data(encoding, data.attribute("compression").value(), data.child_value(),
                                static_cast<size_t>(MAP_LAYER_BYTES), where);
        }
        m.layers.push_back(std::move(l));
    }
}

tiled_map read_tmx(const fs::path &path, const std::string &name)
{
    pugi::xml_document doc = load_xml(path, name);
    pugi::xml_node map = doc.child("map");
    if (!map)
        refuse(name + ": no <map> in it");
    tiled_map m;
    m.w = map.attribute("width").as_int();
    m.h = map.attribute("height").as_int();
    m.infinite = map.attribute("infinite").as_int() != 0;
    if (m.infinite)
        return m;
    for (pugi::xml_node t : map.children("tileset")) {
        tileset_ref ts;
        ts.firstgid = static_cast<uint32_t>(t.attribute("firstgid").as_ullong(0));
        if (pugi::xml_attribute src = t.attribute("source")) {
            external_tileset(path.parent_path(), src.value(), ts);
        } else {
            ts.name = t.attribute("name").value();
            ts.count = t.attribute("tilecount").as_llong(-1);
        }
        m.tilesets.push_back(ts);
    }
    tmx_layers(map, m);
    return m;
}

// ---- JSON ----------------------------------------------------------------------

void json_layers(const json &list, tiled_map &m)
{
    for (const json &n : list) {
        if (!n.is_object())
            continue;
        std::string kind = n.value("type", "");
        if (kind == "group" && n.contains("layers") && n["layers"].is_array()) {
            json_layers(n["layers"], m);
            continue;
        }
        if (kind != "tilelayer")
            continue;
        tile_layer l;
        l.name = n.value("name", "");
        l.w = n.value("width", 0);
        l.h = n.value("height", 0);
        std::string where = layer_prefix(l.name);
        if (n.contains("chunks"))
            refuse(where + "its data is in chunks, as an infinite map keeps it");
        if (!n.contains("data"))
            refuse(where + "no data");
        const json &data = n["data"];
        if (data.is_array()) {
            for (const json &g : data) {
                if (!g.is_number_unsigned() || g.get<uint64_t>() > 0xFFFFFFFFull)
                    refuse(where + "a value in its data is not a tile");
                l.gids.push_back(static_cast<uint32_t>(g.get<uint64_t>()));
            }
        } else if (data.is_string()) {
            l.gids = layer_data(n.value("encoding", "base64"), n.value("compression", ""), data.get<std::string>(),
                                static_cast<size_t>(MAP_LAYER_BYTES), where);
        } else {
            refuse(where + "its data is neither a list nor base64 text");
        }
        m.layers.push_back(std::move(l));
    }
}

tiled_map read_json(const fs::path &path, const std::string &name)
{
    json j = load_json(path, name);
    tiled_map m;
    m.w = j.value("width", 0);
    m.h = j.value("height", 0);
    m.infinite = j.value("infinite", false);
    if (m.infinite)
        return m;
    if (j.contains("tilesets") && j["tilesets"].is_array())
        for (const json &t : j["tilesets"]) {
            if (!t.is_object())
                continue;
            tileset_ref ts;
            ts.firstgid = t.value("firstgid", 0u);
            if (t.contains("source") && t["source"].is_string()) {
                external_tileset(path.parent_path(), t["source"].get<std::string>(), ts);
            } else {
                ts.name = t.value("name", "");
                ts.count = t.value("tilecount", -1L);
            }
            m.tilesets.push_back(ts);
        }
    if (j.contains("layers") && j["layers"].is_array())
        json_layers(j["layers"], m);
    return m;
}

// ---- The game's map from the editor's ----------------------------------------

std::string square_prefix(const std::string &layer, int i)
{
    return "layer " + layer + ", square " + std::to_string(i % MAP_SIDE) + "," + std::to_string(i / MAP_SIDE) + ": ";
}

const tile_layer &find_layer(const tiled_map &m, const char *name)
{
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

void convert(const tiled_map &m, const code_limits &limits, datafiles::map_layers &out)
{
    if (m.infinite)
        refuse("an infinite map; a battle is a fixed 100 x 100 squares");
    if (m.w != MAP_SIDE || m.h != MAP_SIDE)
        refuse("the map is " + std::to_string(m.w) + " x " + std::to_string(m.h) + " squares, not 100 x 100");
    std::vector<tileset_ref> sets = m.tilesets;
    std::sort(sets.begin(), sets.end(),
              [](const tileset_ref &a, const tileset_ref &b) { return a.firstgid < b.firstgid; });
    for (size_t i = 0; i < sets.size(); i++) {
        if (sets[i].firstgid == 0)
            refuse("tileset " + sets[i].name + " has no first gid");
        for (size_t k = 0; k < i; k++)
            if (sets[k].name == sets[i].name && !sets[i].name.empty())
                refuse("two tilesets named " + sets[i].name);
    }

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
            std::string where = square_prefix(rule.name, i);
            if (gid & GID_FLAGS)
                refuse(where + "a flipped or rotated tile");
            if (gid == 0) {
                if (!rule.empty_allowed)
                    refuse(where + "no tile; every square needs its terrain");
                rule.codes[i] = 0;
                continue;
            }
            const tileset_ref *ts = nullptr;
            for (const tileset_ref &s : sets)
                if (s.firstgid <= gid)
                    ts = &s;
            if (!ts || (ts->count >= 0 && gid - ts->firstgid >= static_cast<uint32_t>(ts->count)))
                refuse(where + "tile gid " + std::to_string(gid) + " is in no tileset");
            uint32_t tile = gid - ts->firstgid;
            if (ts->name != rule.name)
                refuse(where + "tile " + std::to_string(tile) + " of tileset " + ts->name + ", not of " + rule.name);
            long code = rule.empty_allowed ? static_cast<long>(tile) + 1 : static_cast<long>(tile);
            bool ok = rule.empty_allowed ? code <= rule.limit : code < rule.limit;
            if (!ok)
                refuse(where + "tile " + std::to_string(tile) + " of " + rule.name + ", " + rule.beyond);
            rule.codes[i] = static_cast<unsigned char>(code);
        }
    }
}

}

bool read_map_file(const std::string &path, const code_limits &limits, datafiles::map_layers &map, std::string &problem)
{
    fs::path p(path);
    std::string name = p.filename().string();
    try {
        std::string ext = p.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        bool as_json = ext == ".json" || ext == ".tmj" || (ext != ".tmx" && !looks_like_xml(p));
        if (!fs::exists(p))
            refuse("cannot be read");
        tiled_map m = as_json ? read_json(p, name) : read_tmx(p, name);
        datafiles::map_layers out;
        convert(m, limits, out);
        map = out;
        return true;
    } catch (const refusal &r) {
        problem = r.what.rfind(name + ":", 0) == 0 ? r.what : name + ": " + r.what;
        return false;
    } catch (const std::exception &e) {
        problem = name + ": " + e.what();
        return false;
    }
}

}
