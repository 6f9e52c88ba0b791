/*
 * Runs vorn-mod and edits the maps it exports, so that a test can change one and hand it back. A
 * node from layer_data() refers into the loaded document: set_gids() changes it in memory only,
 * and save() must follow before vorn-mod can see the change. A failed export, read or write
 * throws.
 */
#include "tests/mod/support.h"

#include <zlib.h>

#include <sstream>
#include <stdexcept>

namespace modtest {

fixture::run_result mod(const std::string &args) { return fixture::run(std::string(VORN_MOD_PATH) + " " + args); }

std::string exported()
{
    std::string dir = fixture::temp_dir() + "/export";
    fixture::run_result r = mod("export --data " + fixture::build_data_dir() + " " + dir);
    if (r.status != 0)
        throw std::runtime_error("vorn-mod export: " + r.out);
    return dir;
}

pugi::xml_document load(const std::string &path)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str()))
        throw std::runtime_error("cannot read " + path);
    return doc;
}

void save(const pugi::xml_document &doc, const std::string &path)
{
    if (!doc.save_file(path.c_str(), " "))
        throw std::runtime_error("cannot write " + path);
}

pugi::xml_node layer_data(pugi::xml_document &doc, const char *layer)
{
    return doc.child("map").find_child_by_attribute("layer", "name", layer).child("data");
}

std::vector<unsigned> gids(const pugi::xml_node &data)
{
    std::vector<unsigned> out;
    std::istringstream in(data.child_value());
    std::string v;
    // stoul skips leading white space, so the line breaks between CSV rows do no harm; a piece
    // with no digits throws.
    while (std::getline(in, v, ','))
        out.push_back(static_cast<unsigned>(std::stoul(v)));
    return out;
}

void set_gids(pugi::xml_node data, const std::vector<unsigned> &g)
{
    std::string csv;
    for (size_t i = 0; i < g.size(); i++)
        csv += (i ? "," : "") + std::to_string(g[i]);
    data.text().set(csv.c_str());
}

std::string base64(const std::vector<unsigned char> &bytes)
{
    static const char abc[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes fill 24 bits, read out six at a time. One last byte 0x4D gives 0x4D0000,
        // indexes 19 and 16, and so "TQ==".
        unsigned v = bytes[i] << 16;
        if (i + 1 < bytes.size())
            v |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size())
            v |= bytes[i + 2];
        out += abc[v >> 18 & 63];
        out += abc[v >> 12 & 63];
        out += i + 1 < bytes.size() ? abc[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? abc[v & 63] : '=';
    }
    return out;
}

std::vector<unsigned char> deflated(const std::vector<unsigned char> &bytes, bool gzip)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so the single deflate call with Z_FINISH below can write the whole
    // stream.
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32);
    z.next_in = const_cast<unsigned char *>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}
