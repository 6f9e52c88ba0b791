// The programs' version, as the replays' header and --version name it.
#pragma once

namespace session {

// "vorn 1.0.0".
const char *program_version();

}
