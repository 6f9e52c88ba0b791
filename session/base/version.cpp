#include "session/base/version.h"

namespace session {

const char *program_version() { return "vorn " VORN_VERSION; }

}
