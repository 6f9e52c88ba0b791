/*
 * Parses whole decimal text into a range-checked number in one pass, and `out` is written only on
 * success.
 */
#include "session/base/numbers.h"

namespace session {

bool parse_number(const std::string &text, long long lo, long long hi, long long &out, sign signs)
{
    size_t i = 0;
    bool negative = false;
    if (signs == sign::allowed && !text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size())
        return false;
    // Gathered as a negative number, which holds the lowest long long too.
    long long v = 0;
    const long long floor = -9223372036854775807LL - 1;
    for (; i < text.size(); i++) {
        char c = text[i];
        if (c < '0' || c > '9')
            return false;
        int d = c - '0';
        // Division rounds towards zero, so this refuses exactly the digits that would pass the
        // floor: after -922337203685477580 an 8 still fits, a 9 does not.
        if (v < (floor + d) / 10)
            return false;   // beyond any long long
        v = v * 10 - d;
    }
    if (!negative) {
        if (v == floor)
            return false;
        v = -v;
    }
    if (v < lo || v > hi)
        return false;
    out = v;
    return true;
}

}
