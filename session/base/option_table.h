// A program's options as one table. Each row names an option, the value
// that follows it, its lines in --help and how the value is taken; the
// table drives the parser, the usage errors and --help, so that none of
// them can tell of an option the others do not know:
//
//   unknown option --bogus
//   --seed needs a number from 0 to 4294967295, not 12x
//   --map needs a value (FILE)
//
// Numbers are read by the one number parser (numbers.h), digits alone.
#pragma once

#include "session/base/numbers.h"

#include <functional>
#include <string>
#include <vector>

namespace session {

// What --help shows of an option.
struct option_words {
    std::string names;   // "--seed", or "-h, --help": every name it answers to
    std::string value;   // what follows it ("N", "FILE"), or "" for nothing
    std::string help;    // its lines in --help, joined by '\n'
};

template <class O>
struct option : option_words {
    // Takes the value ("" for an option without one) into the options;
    // false, with what the option needs ("a number from 0 to 9"), when the
    // value will not do. An option with a value refuses "", which is also
    // how the parser learns what to say when the value is missing.
    std::function<bool(O &, const std::string &value, std::string &needs)> take;
    // What follows it on the command line is not read (--help).
    bool last = false;
};

// A program's words: its name for its messages, its usage (one line or
// more, each with its line end), and what --help says before and after the
// options ("" for nothing; with their line ends).
struct program_words {
    const char *name;
    std::string usage;
    std::string about, after;
};

// "NAME: why" and the usage on stderr, and status 2.
[[noreturn]] void usage_error(const program_words &p, const std::string &why);

// The options' lines of --help: each option's names and value, and its
// help beside them in a column of its own.
std::string option_lines(const std::vector<option_words> &options);
// The whole of --help: the usage, about, the options, after.
std::string help_text(const program_words &p, const std::vector<option_words> &options);

// Whether `word` is one of the names in `names` ("-h, --help").
bool names_word(const std::string &names, const std::string &word);
// Why a word of the command line is not an option of the table, or one
// more than the program takes beside its options.
std::string unknown_option(const std::string &word);
std::string unknown_argument(const std::string &word);
// Why an empty word is refused beside the options: every program's other
// words name files and folders, which an empty word would leave to chance
// (the working folder, or nothing at all).
std::string empty_argument();
// What a value needs, as the usage error says it: "--seed needs a number
// from 0 to 4294967295, not 12x" (without "not ..." for no value or "").
std::string value_refused(const std::string &option, const std::string &needs, const std::string &value);

// `value` as a number from lo to hi, in decimal digits; false, with what
// it needs, when it is not.
bool take_number(const std::string &value, long long lo, long long hi, long long &n, std::string &needs);

// ---- Rows ----

template <class O>
option<O> flag(const std::string &names, bool O::*member, const std::string &help)
{
    option<O> o;
    o.names = names;
    o.help = help;
    o.take = [member](O &to, const std::string &, std::string &) { return to.*member = true; };
    return o;
}

// A word that follows the option, such as a file's name; not an empty one.
template <class O>
option<O> word(const std::string &names, const std::string &value, std::string O::*member, const std::string &help)
{
    option<O> o;
    o.names = names;
    o.value = value;
    o.help = help;
    o.take = [member, value](O &to, const std::string &v, std::string &needs) {
        if (v.empty()) {
            needs = "a value (" + value + ")";
            return false;
        }
        to.*member = v;
        return true;
    };
    return o;
}

// A whole number from lo to hi, in decimal digits; `given` (when not null)
// is set beside it.
template <class O, class N>
option<O> number(const std::string &names, const std::string &value, N O::*member, long long lo, long long hi,
                 const std::string &help, bool O::*given = nullptr)
{
    option<O> o;
    o.names = names;
    o.value = value;
    o.help = help;
    o.take = [member, lo, hi, given](O &to, const std::string &v, std::string &needs) {
        long long n = 0;
        if (!take_number(v, lo, hi, n, needs))
            return false;
        to.*member = static_cast<N>(n);
        if (given)
            to.*given = true;
        return true;
    };
    return o;
}

// An option whose value is read by `take`.
template <class O>
option<O> custom(const std::string &names, const std::string &value, const std::string &help,
                 std::function<bool(O &, const std::string &, std::string &)> take)
{
    option<O> o;
    o.names = names;
    o.value = value;
    o.help = help;
    o.take = std::move(take);
    return o;
}

// The row of --help: it stops the reading, so that "--help" is answered
// whatever follows it.
template <class O>
option<O> help_option(bool O::*member)
{
    option<O> o = flag<O>("-h, --help", member, "show this and exit");
    o.last = true;
    return o;
}

template <class O>
std::vector<option_words> words_of(const std::vector<option<O>> &table)
{
    return std::vector<option_words>(table.begin(), table.end());
}

// Reads argv[first..]: the table's options into `o`, and up to `most`
// other words into `operands` (a word beginning with '-' is an option, but
// "-" alone; an empty one is refused). False, with what was wrong, for a
// usage error.
template <class O>
bool read_options(const std::vector<option<O>> &table, int argc, const char *const *argv, O &o,
                  std::vector<std::string> &operands, std::string &problem, size_t most, int first = 1)
{
    for (int i = first; i < argc; i++) {
        std::string word = argv[i];
        if (word.size() < 2 || word[0] != '-') {
            if (word.empty()) {
                problem = empty_argument();
                return false;
            }
            if (operands.size() == most) {
                problem = unknown_argument(word);
                return false;
            }
            operands.push_back(word);
            continue;
        }
        const option<O> *row = nullptr;
        for (const option<O> &r : table)
            if (names_word(r.names, word))
                row = &r;
        if (!row) {
            problem = unknown_option(word);
            return false;
        }
        // A value missing at the end is taken as "", which every row with
        // a value refuses, saying what it needs.
        std::string value = !row->value.empty() && i + 1 < argc ? argv[++i] : "", needs;
        if (!row->take(o, value, needs)) {
            problem = value_refused(word, needs, value);
            return false;
        }
        if (row->last)
            return true;
    }
    return true;
}

}
