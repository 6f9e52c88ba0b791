// A random battle's choices as options of a program's table: --land KIND
// and the others take the words of their choice, and --help lists them.
#pragma once

#include "session/base/option_table.h"
#include "session/skirmish/skirmish.h"

namespace session {

// "--land KIND" into (o.*choices).*member; the help ends with the words.
template <class O, class E>
option<O> choice_option(const choice_words &w, const char *value, E skirmish_choices::*member,
                        skirmish_choices O::*choices, std::string help)
{
    std::string words;
    for (const char *word : w.words)
        words += (words.empty() ? "" : ", ") + std::string(word);
    help += ":\n" + words + " (default: " + w.words[0] + ")";
    return custom<O>(w.option, value, help,
                     [&w, member, choices, words](O &o, const std::string &v, std::string &needs) {
                         int k = choice_of(w, v);
                         if (k < 0) {
                             needs = "one of " + words;
                             return false;
                         }
                         (o.*choices).*member = static_cast<E>(k);
                         return true;
                     });
}

// --seed N, any number a code holds.
template <class O>
option<O> seed_option(skirmish_choices O::*choices, bool O::*given, std::string help)
{
    return custom<O>("--seed", "N", std::move(help), [choices, given](O &o, const std::string &v, std::string &needs) {
        long long n = 0;
        if (!take_number(v, 0, 0xFFFFFFFFLL, n, needs))
            return false;
        (o.*choices).seed = static_cast<uint32_t>(n);
        o.*given = true;
        return true;
    });
}

}
