// The data files a battle reads, and their SHA-256: a replay names the data
// it was recorded on by them.
#pragma once

#include <string>
#include <vector>

namespace session {

// SHA-256 of a file's bytes as 64 lowercase hexadecimal digits; "" when the
// file cannot be read. Each build brings its own: the native programs the
// system's crypto library (sha256.cpp), the browser version the browser's
// own, which the page computes (hosts/browser/web_hash.cpp).
std::string sha256_file(const std::string &path);

struct data_file {
    std::string role;   // the game's own name for it: "vornmap.map"
    std::string path;   // the file the game opens for it
};

// The seven files of a battle as the game opens them now: from the working
// folder, the map under the name the host gave it.
std::vector<data_file> battle_files();

}
