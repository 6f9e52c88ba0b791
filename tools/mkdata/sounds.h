// The game's sounds, synthesised here from oscillators, noise and filters
// in integer arithmetic, so that the same samples come out on every
// machine: 16-bit mono at 22 050 Hz (the wind, which holds no highs, at
// half that), one for every sound the game plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mk {

constexpr int SOUND_RATE = 22050;

struct sound {
    std::string name;   // written as sounds/NAME.wav
    std::vector<int16_t> samples;
    int rate = SOUND_RATE;
};

std::vector<sound> make_sounds();

// Writes every sound into DIR (made when missing); false, having said why
// on stderr, when one cannot be written.
bool write_sounds(const std::string &dir);

}
