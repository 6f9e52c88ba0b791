// A score as a Standard MIDI File (format 1, one track a part), which the
// synthesizer plays and any score editor opens.
#pragma once

#include "tools/mkmusic/score.h"

#include <vector>

namespace music {

// The piece played `times` over, one after the other.
std::vector<unsigned char> midi_file(const score &s, int times);

}
