// The programs' version, as the replays' header and --version name it.
#pragma once

namespace session {

// "vorn 1.0.0".
const char *program_version();
// The licence, as --version names it after the version: a line, ended.
const char *licence_notice();

}
