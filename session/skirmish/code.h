// A random battle's code: its seed, its choices and the generator's version
// in eleven letters and digits a player can type, read aloud or paste,
// shown as "4J60-2D6R-VW3". The letters are base 32 without I, L, O and U
// (so that none is taken for another; typed, I and L read as 1, O as 0),
// in either case, with or without the dashes; the last is a check that
// catches any one letter mistyped.
#pragma once

#include "session/skirmish/skirmish.h"

#include <string>

namespace session {

std::string skirmish_code(const skirmish_choices &c);
// The choices of a code; false, with the reason, for one that is not a
// code of this generator.
bool read_skirmish_code(const std::string &code, skirmish_choices &c, std::string &why);
// What a code looks like, for the line that refuses one.
extern const char *const CODE_LOOKS;

}
