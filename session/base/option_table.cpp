/*
 * Builds the texts a command line needs: the usage error, the aligned option list of --help, and
 * the phrases for refused words and values. read_options in the header matches words with
 * names_word and turns a row's `needs` into a message with value_refused. Apart from usage_error,
 * which ends the process, the functions only return strings or answers and print nothing.
 */
#include "session/base/option_table.h"

#include "session/base/say.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace session {

namespace {

// The gap between the widest option and its help.
constexpr size_t GAP = 3;

std::string head(const option_words &o) { return o.value.empty() ? o.names : o.names + " " + o.value; }

}

void usage_error(const program_words &p, const std::string &why)
{
    say("%s: %s\n", p.name, why.c_str());
    say("%s", p.usage.c_str());
    std::exit(2);
}

std::string option_lines(const std::vector<option_words> &options)
{
    size_t width = 0;
    for (const option_words &o : options)
        width = std::max(width, head(o).size());
    std::string out;
    for (const option_words &o : options) {
        std::string h = head(o);
        std::string column(2 + width + GAP, ' ');
        // `width` is the longest head of this same list, so the subtraction cannot wrap. With "-h,
        // --help" (10) as the widest, "--seed N" (8) gets 5 spaces.
        std::string line = "  " + h + std::string(width + GAP - h.size(), ' ');
        size_t start = 0;
        for (;;) {
            size_t end = o.help.find('\n', start);
            out += line + o.help.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
            if (end == std::string::npos)
                break;
            start = end + 1;
            // Later lines of the same help text start with blanks as wide as the head column.
            line = column;
        }
    }
    return out;
}

std::string help_text(const program_words &p, const std::vector<option_words> &options)
{
    std::string out = p.usage + p.about + "\n" + option_lines(options);
    if (!p.after.empty())
        out += "\n" + p.after;
    return out;
}

bool names_word(const std::string &names, const std::string &word)
{
    size_t start = 0;
    for (;;) {
        size_t comma = names.find(", ", start);
        // Compares a whole name, not a prefix: "--he" does not match "-h, --help".
        if (names.compare(start, comma == std::string::npos ? std::string::npos : comma - start, word) == 0)
            return true;
        if (comma == std::string::npos)
            return false;
        start = comma + 2;
    }
}

bool take_number(const std::string &value, long long lo, long long hi, long long &n, std::string &needs)
{
    // `needs` is set only on failure, and `n` then keeps its old value.
    if (parse_number(value, lo, hi, n, sign::none))
        return true;
    needs = "a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
}

std::string unknown_option(const std::string &word) { return "unknown option " + word; }

std::string unknown_argument(const std::string &word) { return "unknown argument " + word; }

std::string empty_argument() { return "an empty argument, where a file or a folder is named"; }

std::string value_refused(const std::string &option, const std::string &needs, const std::string &value)
{
    return option + " needs " + needs + (value.empty() ? "" : ", not " + value);
}

}
