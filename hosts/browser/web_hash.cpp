// SHA-256 in the browser version: the page computes it with the browser's
// own (Web Crypto), and hands the game its 64 hexadecimal digits.
#include "session/replay/datahash.h"

#include "hosts/browser/page_calls.h"

namespace session {

std::string sha256_file(const std::string &path)
{
    char hex[65] = {};
    return web::page_sha256(path.c_str(), hex) ? std::string(hex, 64) : std::string();
}

}
