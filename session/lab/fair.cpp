/*
 * Searches a run of seeds for a random battle whose measured share lies in the level's band.
 * make_fair builds and measures one battle per seed, stops at the first inside, and otherwise
 * leaves the closest in `out`, which fair_words then puts into words.
 */
#include "session/lab/fair.h"

#include "session/campaign/random_battle.h"
#include "session/skirmish/code.h"

namespace lab {

int band_distance(int percent, int level)
{
    const session::win_band &b = session::RANDOM_BANDS[level];
    // With a band of 35 to 70, a share of 30 gives 5, 80 gives 10 and 70 gives 0.
    return percent < b.low ? b.low - percent : percent > b.high ? percent - b.high : 0;
}

bool make_fair(const session::skirmish_choices &start, int level, const measure_settings &s, fair_battle &out,
               std::string &why, int tries)
{
    out = {};
    const int per_battle = s.plans * FAMILY_COUNT;
    for (int k = 0; k < tries; k++) {
        session::skirmish_choices c = start;
        c.seed = start.seed + static_cast<uint32_t>(k);
        session::battle_entry b;
        if (!session::random_battle(session::skirmish_code(c), s.data_dir, b, why))
            return false;
        measure_settings each = s;
        each.progress = [&](int done, int) {
            if (s.progress)
                s.progress(k * per_battle + done, tries * per_battle);
        };
        measured m;
        if (!measure_battle(b, level, each, m, why))
            return false;
        int distance = band_distance(m.best.percent(), level);
        // Strictly less, so of equally close battles the earliest seed stays; the first one fills
        // `out` whatever its distance.
        if (k == 0 || distance < band_distance(out.figures.best.percent(), level)) {
            out.choices = c;
            out.figures = m;
        }
        out.tried = k + 1;
        if (distance == 0) {
            out.in_band = true;
            break;
        }
    }
    // An early stop leaves later seeds unmeasured, so the count jumps to the total to end at full.
    if (s.progress)
        s.progress(tries * per_battle, tries * per_battle);
    return true;
}

std::string fair_words(const fair_battle &f, int level)
{
    const session::win_band &b = session::RANDOM_BANDS[level];
    std::string words = figures_words(f.figures.best);
    words[0] = static_cast<char>(words[0] - 'a' + 'A');
    words += std::string(" (") + session::level_key(level) + " looks for " + std::to_string(b.low) + " to " +
             std::to_string(b.high) + " %)";
    if (!f.in_band)
        words += ": the closest of " + std::to_string(f.tried) + " battles made, none in the band";
    return words;
}

}
