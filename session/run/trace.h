// The state trace: the whole battle state at every page flip.
#pragma once

#include <cstdio>

namespace vorn {
struct guy_type;
}

namespace session {

// Learns every unit's name (the square the map placed it on); call at the
// first flip, while the units still stand where the map put them.
void name_units();
// A unit's name, as the trace writes it; -1 for none or one not named.
int unit_id(const vorn::guy_type *g);
void write_trace(std::FILE *out, long pass);

}
