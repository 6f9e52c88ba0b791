#include "tests/support/ladder_fixture.h"

#include "tests/support/fixtures.h"

#include <toml++/toml.h>

namespace fixture {

std::vector<rung> read_ladder(const std::string &dir, std::string &problem)
{
    std::vector<rung> out;
    toml::table parsed;
    try {
        parsed = toml::parse_file(dir + "/battles/ladder.toml");
    } catch (const toml::parse_error &e) {
        problem = std::string(e.description());
        return {};
    }
    const toml::array *battles = parsed["battle"].as_array();
    if (!battles) {
        problem = "no [[battle]] tables";
        return {};
    }
    for (const toml::node &n : *battles) {
        const toml::table *t = n.as_table();
        if (!t) {
            problem = "a battle that is not a table";
            return {};
        }
        rung r;
        r.place = (*t)["place"].value_or(0L);
        r.file = (*t)["file"].value_or(std::string());
        r.name = (*t)["name"].value_or(std::string());
        r.brief = (*t)["brief"].value_or(std::string());
        out.push_back(r);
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
