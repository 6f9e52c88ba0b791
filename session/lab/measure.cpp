/*
 * Stages a battle at one level, reads the ground of its map, draws the same number of plans for
 * each family and has a pool play them, in this process or through workers. The finished jobs are
 * then counted by family into shares won, and the best share is kept. A failure at any step ends
 * the measuring with its reason in `why`.
 */
#include "session/lab/measure.h"

#include "session/campaign/staged.h"
#include "session/lab/pool.h"

#include "game/path/path.h"

#include <fstream>
#include <iterator>

namespace lab {

namespace {

bool ground_of(const std::string &map, ground &g, std::string &why)
{
    std::ifstream in(map, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly and leave the stream's state alone, so this catches a
    // file that did not open.
    if (!in.eof() && !in) {
        why = map + ": cannot be read";
        return false;
    }
    if (!read_ground(bytes, g, why)) {
        why = map + ": " + why;
        return false;
    }
    return true;
}

const char *plans_word(family f)
{
    switch (f) {
    case family::idle: return "the plans that do nothing";
    case family::hold: return "the holding plans";
    case family::attack: return "the attacking plans";
    case family::forward: return "the plans holding ground forward";
    case family::formation: return "the plans in formation";
    case family::pullback: return "the plans pulling back";
    case family::rush: return "the rushing plans";
    }
    return "the plans";
}

}

bool measure_battle(const session::battle_entry &b, int level, const measure_settings &s, measured &out,
                    std::string &why)
{
    session::StagedBattle staged;
    if (!staged.stage(b, level, 0, 0, why))
        return false;
    pool_settings settings;
    settings.data_dir = s.data_dir;
    settings.limit = s.limit;
    settings.jobs = s.jobs > 0 ? s.jobs : vorn::usable_processors();
    stage st;
    st.map_path = staged.map();
    // Only the address is kept, so `staged` must outlive the playing.
    st.battle = &staged;
    st.level = level;
    if (!ground_of(st.map_path, st.g, why))
        return false;
    settings.stages.push_back(std::move(st));

    std::vector<job> jobs;
    for (family f : FAMILIES)
        for (int i = 0; i < s.plans; i++) {
            job j;
            j.drawn = draw_plan(f, i, 1, settings.stages[0].g, {});
            jobs.push_back(std::move(j));
        }
    auto told = [&](size_t, int done, int total) {
        if (s.progress)
            s.progress(done, total);
    };
    if ((s.here ? play_here : play_all)(jobs, settings, told, why) != pool_end::complete) {
        if (why.empty())
            why = "the battle's measuring was interrupted";
        return false;
    }
    // Cleared only now: a failed measuring leaves the caller's `out` as it was.
    out = {};
    for (family f : FAMILIES) {
        family_share share{f, 0, 0};
        for (const job &j : jobs)
            if (j.drawn.fam == f) {
                share.plans++;
                // A battle not over by the limit (0) counts as not won, like a lost one (-1).
                share.won += j.result.winner > 0;
            }
        out.families.push_back(share);
        // Shares compared by cross-multiplying, without rounding: 3 of 4 beats 2 of 4 as 12 > 8. A
        // tie keeps the earlier family.
        if (out.best.plans == 0 || share.won * out.best.plans > out.best.won * share.plans)
            out.best = share;
    }
    return true;
}

std::string figures_words(const family_share &f)
{
    // With 3 of 8 holding plans won, (600 + 8) / 16 gives 38 %.
    return "won by " + std::to_string(f.percent()) + " % of " + plans_word(f.fam);
}

}
