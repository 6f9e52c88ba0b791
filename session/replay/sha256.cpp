/*
 * Hashes a file with OpenSSL and returns the SHA-256 as 64 lowercase hex digits, or an empty
 * string on any failure.
 */
#include "session/replay/datahash.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace session {

std::string sha256_file(const std::string &path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in)
        return "";
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return "";
    unsigned char buf[65536];
    size_t n;
    // Read in blocks, so memory use does not grow with the file.
    while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0)
        if (EVP_DigestUpdate(ctx.get(), buf, n) != 1)
            return "";
    // fread also returns 0 on an error; without this test a partly read file would get a hash.
    if (std::ferror(in.get()))
        return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
        return "";
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; i++) {
        // High half first: 0x3f gives "3f".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}
