/*
 * Describes a battle for a report from a replay header, handed in or read from a file. What the
 * replay holds outside its header is added only after a successful read.
 */
#include "session/replay/report_source.h"

#include "session/files/paths.h"

#include "game/world/formats.h"

namespace session {

report_source report_source_of(const replay_header &h, const std::string &what)
{
    report_source s;
    s.what = what;
    s.seed = h.seed;
    s.program = h.program;
    s.data = h.data;
    s.map_name = h.map_name;
    s.map_hash = h.map_hash;
    s.battle = h.battle.id;
    s.variant = h.battle.variant;
    s.level = h.battle.level;
    // A header without a map name means the data folder's own map, whose hash is then looked up
    // among the data files' entries.
    if (s.map_name.empty())
        for (const auto &d : h.data)
            if (d.first == vorn::format::MAP_FILE) {
                s.map_name = d.first;
                s.map_hash = d.second;
            }
    return s;
}

report_source replay_source(const std::string &file)
{
    std::string what = "replay " + base_name(file);
    replay r;
    std::string problem;
    if (read_replay(file, r, problem)) {
        report_source s = report_source_of(r.header, what);
        s.judged = r.judged;
        s.objective = r.objective;
        s.practice = r.practice;
        return s;
    }
    // Starts afresh, so nothing half read gets into the result.
    report_source s;
    s.what = what;
    return s;
}

}
