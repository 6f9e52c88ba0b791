/*
 * Loads the ladder of battles from its TOML files for the tests. read_ladder takes the ids from
 * the order array and opens one file per id; ladder_maps keeps just the map paths.
 */
#include "tests/support/ladder_fixture.h"

#include "tests/support/fixtures.h"

#include <toml++/toml.h>

namespace fixture {

std::vector<rung> read_ladder(const std::string &dir, std::string &problem)
{
    std::vector<rung> out;
    try {
        toml::table ladder = toml::parse_file(dir + "/battles/ladder.toml");
        const toml::array *order = ladder["order"].as_array();
        if (!order) {
            problem = "no order = [...]";
            return {};
        }
        for (const toml::node &n : *order) {
            rung r;
            r.id = n.value_or(std::string());
            toml::table battle = toml::parse_file(dir + "/battles/" + r.id + ".toml");
            // A battle without a map entry falls back on its id: "lesson" gives
            // "battles/lesson.map".
            r.file = battle["map"].value_or("battles/" + r.id + ".map");
            r.name = battle["name"].value_or(std::string());
            r.brief = battle["brief"].value_or(std::string());
            r.view_on_army = battle["view_on_army"].value_or(false);
            out.push_back(r);
        }
    } catch (const toml::parse_error &e) {
        // A file that cannot be opened also throws parse_error. Rungs read so far are dropped, so
        // callers never see half a ladder.
        problem = std::string(e.description());
        return {};
    }
    return out;
}

std::vector<std::string> ladder_maps()
{
    std::string problem;
    std::vector<std::string> files;
    for (const rung &r : read_ladder(build_data_dir(), problem))
        files.push_back(r.file);
    return files;
}

}
