// Running vorn-mod on the default data and on maps and sheets changed from
// its export.
#pragma once

#include "tests/support/fixtures.h"

#include <pugixml.hpp>

#include <string>

namespace modtest {

// vorn-mod with these arguments; its status and everything it printed.
fixture::run_result mod(const std::string &args);

// A fresh export of the default battle into a new folder.
std::string exported();

// The exported map as an XML document, and saving it back.
pugi::xml_document load(const std::string &path);
void save(const pugi::xml_document &doc, const std::string &path);
// The <data> of a layer of the map.
pugi::xml_node layer_data(pugi::xml_document &doc, const char *layer);
// The CSV text of layer data as gids, and back.
std::vector<unsigned> gids(const pugi::xml_node &data);
void set_gids(pugi::xml_node data, const std::vector<unsigned> &g);

// zlib or gzip data, and base64 text.
std::string base64(const std::vector<unsigned char> &bytes);
std::vector<unsigned char> deflated(const std::vector<unsigned char> &bytes, bool gzip);

}
