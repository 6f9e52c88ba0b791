// SHA-256 in the browser version: the page computes it with the browser's
// own (Web Crypto), and hands the game its 64 hexadecimal digits.
#include "session/replay/datahash.h"

#include <emscripten.h>

namespace session {

namespace {

// The file's SHA-256 into out (65 bytes); 0 when the page cannot tell it.
EM_ASYNC_JS(int, page_sha256, (const char *path, char *out), {
    var bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        return 0;
    }
    var hex = await vornPage.sha256(bytes);
    if (!hex || hex.length != 64)
        return 0;
    stringToUTF8(hex, out, 65);
    return 1;
});

}

std::string sha256_file(const std::string &path)
{
    char hex[65] = {};
    return page_sha256(path.c_str(), hex) ? std::string(hex, 64) : std::string();
}

}
