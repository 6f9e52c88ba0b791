/*
 * Packs a battle's choices and seed into 50 bits, writes them as ten letters and a check letter,
 * and reads such a code back. One set of field constants serves both directions, which keeps
 * writer and reader in step. Reading goes from letters to length, check letter, version and
 * ranges, in that order, so that the message names the first thing wrong. The caller's choices are
 * written last, and a refused code leaves them as they were.
 */
#include "session/skirmish/code.h"

#include <cctype>
#include <cstdint>

namespace session {

const char *const CODE_LOOKS = "a battle's code is 11 letters and digits such as 4J60-2D6R-VW3, from 0-9 and A-Z "
                               "without I, L, O and U, as vorn-mod generate prints it";

namespace {

// A letter's place is its value (A is 10, Z is 31), so the order is part of the code's format.
const char DIGITS[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int PAYLOAD = 10;   // letters of 5 bits: 50 bits

// The fields of the 50 bits, from the top: the version, the choices, the
// seed; the two lowest bits are 0.
struct field {
    int bits;
    int shift;
};
// Each shift is the sum of the widths below it: the seed fills bits 2 to 33, so the objective
// starts at 34. Moving a field changes what existing codes mean, and the version must keep its
// place for a reader to recognise them.
constexpr field VERSION{4, 46}, LAND{3, 43}, SIZE{2, 41}, MIX{2, 39}, START{2, 37}, MIRRORED{1, 36}, OBJECTIVE{2, 34},
    SEED{32, 2};

// The mask cuts a value too large for its field instead of letting it spill into the next: 5 in a
// field of 2 bits becomes 1.
uint64_t put(uint64_t v, field f) { return (v & ((1ULL << f.bits) - 1)) << f.shift; }
int get(uint64_t v, field f) { return static_cast<int>((v >> f.shift) & ((1ULL << f.bits) - 1)); }

// CRC-5 (x^5 + x^2 + 1) of the letters' 5-bit values: any one letter
// changed changes it.
int check_of(const int *values, int n)
{
    // Starting from ones keeps ten zero letters from having a zero check letter, so a code of
    // nothing but zeros is refused.
    unsigned crc = 0x1F;
    for (int k = 0; k < n; k++)
        for (int bit = 4; bit >= 0; bit--) {
            unsigned in = (static_cast<unsigned>(values[k]) >> bit) & 1U;
            unsigned top = (crc >> 4) & 1U;
            crc = (crc << 1) & 0x1FU;
            // 0x05 stands for x^2 + 1; the x^5 term is the bit just shifted out.
            if (top ^ in)
                crc ^= 0x05U;
        }
    return static_cast<int>(crc);
}

int value_of(char c)
{
    // Lower case is read too. The inner cast is needed because toupper is undefined for negative
    // values other than EOF.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == 'O')
        return 0;
    if (c == 'I' || c == 'L')
        return 1;
    for (int k = 0; k < 32; k++)
        if (DIGITS[k] == c)
            return k;
    return -1;
}

bool refuse(std::string &why, const std::string &what)
{
    why = what + ": " + CODE_LOOKS;
    return false;
}

}

std::string skirmish_code(const skirmish_choices &c)
{
    uint64_t v = put(SKIRMISH_VERSION, VERSION) | put(static_cast<uint64_t>(c.land), LAND) |
                 put(static_cast<uint64_t>(c.size), SIZE) | put(static_cast<uint64_t>(c.mix), MIX) |
                 put(static_cast<uint64_t>(c.enemy), START) | put(c.mirrored, MIRRORED) |
                 put(static_cast<uint64_t>(c.objective), OBJECTIVE) | put(c.seed, SEED);
    int values[PAYLOAD + 1];
    // The highest bits go first: letter 0 is shifted by 45, letter 9 by 0.
    for (int k = 0; k < PAYLOAD; k++)
        values[k] = static_cast<int>((v >> (5 * (PAYLOAD - 1 - k))) & 31);
    values[PAYLOAD] = check_of(values, PAYLOAD);
    std::string code;
    for (int k = 0; k <= PAYLOAD; k++) {
        if (k == 4 || k == 8)
            code += '-';
        code += DIGITS[values[k]];
    }
    return code;
}

bool read_skirmish_code(const std::string &code, skirmish_choices &c, std::string &why)
{
    int values[PAYLOAD + 1];
    int n = 0;
    for (char ch : code) {
        if (ch == '-' || ch == ' ')
            continue;
        int v = value_of(ch);
        if (v < 0)
            return refuse(why, "not a battle's code (it holds a letter no code has)");
        // Tested before the store, so that a twelfth letter is refused and never written past the
        // array's eleven places.
        if (n > PAYLOAD)
            return refuse(why, "not a battle's code (too long)");
        values[n++] = v;
    }
    if (n != PAYLOAD + 1)
        return refuse(why, "not a battle's code (too short)");
    // Comes before the version test, so that a mistyped first letter is reported as a typing error
    // and not as another version.
    if (check_of(values, PAYLOAD) != values[PAYLOAD])
        return refuse(why, "not a battle's code (a letter is wrong or two are swapped)");
    uint64_t v = 0;
    for (int k = 0; k < PAYLOAD; k++)
        v = (v << 5) | static_cast<uint64_t>(values[k]);
    if (int version = get(v, VERSION); version != SKIRMISH_VERSION) {
        why = std::string(version < SKIRMISH_VERSION ? "the code was made by an older version"
                                                     : "the code is of a newer version") +
              " of the battle maker (" + std::to_string(version) + ", this one makes " +
              std::to_string(SKIRMISH_VERSION) + "), whose battles this one does not make";
        return false;
    }
    skirmish_choices r;
    r.land = static_cast<land_kind>(get(v, LAND));
    r.size = static_cast<army_size>(get(v, SIZE));
    r.mix = static_cast<army_mix>(get(v, MIX));
    r.enemy = static_cast<enemy_start>(get(v, START));
    r.mirrored = get(v, MIRRORED) != 0;
    r.objective = static_cast<objective_kind>(get(v, OBJECTIVE));
    // Taken without get, whose int cannot hold seeds above 2147483647.
    r.seed = static_cast<uint32_t>((v >> SEED.shift) & 0xFFFFFFFFULL);
    // A field can hold more values than its choice has words, and the casts above check nothing.
    // The two lowest bits must be 0, or the same battle would have several codes.
    bool in_range = get(v, LAND) < static_cast<int>(land_words().words.size()) &&
                    get(v, SIZE) < static_cast<int>(size_words().words.size()) &&
                    get(v, MIX) < static_cast<int>(mix_words().words.size()) &&
                    get(v, OBJECTIVE) < static_cast<int>(objective_words().words.size()) && (v & 3) == 0;
    std::string bad;
    // in_range goes first, so check_choices is not asked about a land, size, mix or objective
    // beyond its words.
    if (!in_range || !check_choices(r, bad))
        return refuse(why, "not a battle's code (its choices are none the battle maker has)");
    c = r;
    return true;
}

}
