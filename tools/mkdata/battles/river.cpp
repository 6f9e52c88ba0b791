#include "tools/mkdata/battles.h"

namespace mk {

battle_def river()
{
    return {"river", nullptr,
            toml::table{{"name", "The river fort"},
                        {"map", "vornmap.map"},
                        {"brief", "Twenty against twenty-five from the walled fort beyond the river. More than one "
                                  "selection holds: gather the army in two before the enemy is over the river."},
                        {"medals", medals(26, 10)}}};
}

}
