// The battle a report is of (session/figures/report.h), named as its
// replay names it.
#pragma once

#include "session/figures/report.h"
#include "session/replay/replay.h"

#include <string>

namespace session {

// From a replay's header, or one made for the battle played now
// (header_for, with the program): its seed, the map (the data folder's
// vornmap.map when the header names none), the program and the data
// files; `what` says how the battle was played.
report_source report_source_of(const replay_header &h, const std::string &what);

// The battle of the replay in `file`, read again: "replay NAME" (the file's
// name without its folder) and its header; "replay NAME" alone when the
// file cannot be read as a replay.
report_source replay_source(const std::string &file);

}
