// What the plans came to: the figures of each family, as a table and as
// JSON, and the heat map of the squares the army gathered on.
#pragma once

#include "session/lab/lab.h"
#include "session/lab/pool.h"

#include "session/campaign/battle.h"

#include <functional>
#include <string>
#include <vector>

namespace lab {

struct family_figures {
    family fam;
    int plans = 0;   // played
    int won = 0, lost = 0, unfinished = 0;
    double win_rate = 0;
    double units_left = 0;     // the player's units alive at the end of the wins, on average
    double length_s = 0;       // seconds, on average, of the battles that ended
    double length_won_s = 0;   // the same, of the wins
    double apm_won = 0;        // actions a minute of the wins
    double median_won_s = 0;   // the median length of the wins, seconds
    // The wins played again with every input late, and with the squares
    // off: how many, and how many of them won again.
    int late_played = 0, late_won = 0, off_played = 0, off_won = 0;
    // Plans played again over the seeds: how many, how many came to more
    // than one result (won, lost, not over), and to more than one end (the
    // result and the units left on each side).
    int spread_plans = 0, spread_results = 0, spread_ends = 0;
};

// The figures of every family in `families` from the jobs that are done
// (and, with `of`, that it takes).
std::vector<family_figures> figures(const std::vector<job> &jobs, const std::vector<family> &families,
                                    const std::function<bool(const job &)> &of = {});

// Whether a level's figures fall in its band: the win rate, in percent,
// that the best family should reach, and how far. Too easy when doing
// nothing wins, or the best family wins more than the band's top; too hard
// when none reaches its bottom.
struct band {
    int low = 0, high = 100;
};
// The band of a level of a battle: the battle's own, else the lab's: easy
// 60..100, normal 35..90, hard 10..70.
band band_of(const session::battle_def &b, int level);
struct band_verdict {
    const char *word;   // "in its band", "too easy", "too hard"
    std::string said;   // the line that tells why
    family best = family::idle;
    double best_rate = 0;
};
band_verdict judge_band(const std::vector<family_figures> &f, band b);

// The table printed on standard output.
std::string table(const std::vector<family_figures> &f);

// Under the table: the wins' median length, the wins played again late and
// off, the plans over the seeds, and the plans not over at the limit.
std::string summary(const std::vector<family_figures> &f, double median_s, const std::vector<std::string> &left);

// The median length of the plain wins of `jobs` (that `of` takes), seconds;
// 0 without any.
double median_won_s(const std::vector<job> &jobs, const std::function<bool(const job &)> &of = {});

// The plain plans still under way at the limit, "FAMILY-N", each with
// " (I held)" where the computer was held with I.
std::vector<std::string> unfinished(const std::vector<job> &jobs, const std::function<bool(const job &)> &of = {});

// How often gathering on each square won: the plans whose gathering square
// it is, and their wins.
struct heat {
    std::vector<int> plans = std::vector<int>(SQUARES, 0), won = std::vector<int>(SQUARES, 0);
};
heat heat_of(const std::vector<job> &jobs);

// What the JSON says of each level and variant of a battle of the
// campaign, in the order they were played.
struct plans_figures {
    std::vector<family_figures> families;
    double median_won_s = 0;               // over its families
    std::vector<std::string> unfinished;   // its plans not over at the limit
};
// The figures of the jobs that `of` takes.
plans_figures plans_figures_of(const std::vector<job> &jobs, const std::vector<family> &families,
                               const std::function<bool(const job &)> &of);

struct level_figures {
    int level;
    band b;
    band_verdict verdict;
    plans_figures all;   // over its variants
    std::vector<plans_figures> variants;
};

struct run_info {
    std::string map, data;
    const session::battle_def *battle = nullptr;   // a battle of the campaign, when one was played
    std::vector<int> variants;                     // its variants played, from 0
    std::vector<level_figures> levels;
    std::vector<unsigned int> seeds;
    int plans_per_family = 0;
    long limit = 0;
    bool complete = true;
};

// report.json: the run, the families' figures, every plan played, and the
// heat map's squares.
std::string report_json(const run_info &run, const std::vector<family_figures> &f, const std::vector<job> &jobs,
                        const std::vector<stage> &stages, const heat &h);

// The heat map over the world's picture (palette indices, 2000 x 2000, and
// the palette in 8 bits), scaled down by `shrink`, with where the armies of
// `units` start marked (yours blue, the computer's orange) and a legend of
// its colours under it, as an RGB PNG.
bool write_heat_png(const std::string &path, const std::vector<unsigned char> &world, int side,
                    const unsigned char (*rgb)[3], const heat &h, int shrink, const std::vector<map_unit> &units,
                    std::string &problem);

}
