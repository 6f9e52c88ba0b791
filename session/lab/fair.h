// A new random battle fair at its level: made from the choices and measured
// (measure.h), and kept when the share of its best family's plans that won
// falls in the level's band (RANDOM_BANDS); otherwise the next seed is made
// and measured, up to a number of tries, and the closest of them kept.
#pragma once

#include "session/lab/measure.h"
#include "session/skirmish/skirmish.h"

#include <string>

namespace lab {

// The most seeds tried for one battle, and the plans of each family each
// is measured with.
constexpr int FAIR_TRIES = 8;
constexpr int FAIR_PLANS = 4;

struct fair_battle {
    session::skirmish_choices choices;   // the seed kept among them
    measured figures;
    bool in_band = false;
    int tried = 0;
};

// How far a share lies outside the band of `level`, in points; 0 inside.
int band_distance(int percent, int level);

// The battle of `start` or of one of the seeds after it, at `level`, for
// the data folder `s.data_dir`; `s.progress` hears of every plan over all
// the seeds tried. False, with why, when a battle cannot be made or
// measured.
bool make_fair(const session::skirmish_choices &start, int level, const measure_settings &s, fair_battle &out,
               std::string &why, int tries = FAIR_TRIES);

// What the briefing says of it: "Won by 48 % of the holding plans (normal
// looks for 35 to 70 %)", and when no seed tried fell in the band, that it
// is the closest of those tried.
std::string fair_words(const fair_battle &f, int level);

}
