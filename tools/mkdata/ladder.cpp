// The ladder: every battle of the campaign, easiest first, as vorn-lab's
// figures put them (docs/battles.md has them). A battle is a file of its
// own in tools/mkdata/battles/ and a row here.
#include "tools/mkdata/battles.h"

#include "session/store/toml_text.h"

namespace mk {

std::vector<battle_def> ladder()
{
    return {lesson(), river(), islet(), field(), relief(), ambush(), heights(), edge(), ford(), siege()};
}

toml::table medals(int quick, int left) { return toml::table{{"quick", quick}, {"left", left}}; }

std::vector<battle> make_battles()
{
    std::vector<battle> out;
    for (const battle_def &b : ladder())
        if (b.map)
            out.push_back({b.id, b.map()});
    return out;
}

std::vector<battle_file> battle_files()
{
    std::vector<battle_file> out;
    for (const battle_def &b : ladder())
        out.push_back(
            {b.id, session::toml_text(b.file, std::string(WRITTEN_BY) +
                                                  "; the keys are told in docs/formats.md (A battle's file).")});
    return out;
}

std::string ladder_toml()
{
    toml::array order;
    for (const battle_def &b : ladder())
        order.push_back(b.id);
    return session::toml_text(toml::table{{"order", order}},
                              std::string(WRITTEN_BY) +
                                  "; the order of the battles of the campaign, the first to play first,\n"
                                  "each the NAME of battles/NAME.toml (or of a map battles/NAME.map alone).\n"
                                  "The data folder's battles that it leaves out are among \"Your battles\".");
}

}
