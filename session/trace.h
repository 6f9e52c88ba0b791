// The state trace: the whole battle state at every page flip.
#pragma once

#include <cstdio>

namespace session {

// Learns every unit's name (the square the map placed it on); call at the
// first flip, while the units still stand where the map put them.
void name_units();
void write_trace(std::FILE *out, long pass);

}
