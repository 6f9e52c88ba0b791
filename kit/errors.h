// The system's words for an error number ("No space left on device"), the
// same as strerror's, but safe while other threads ask too: the route
// search's workers run beside whoever reports a failure.
#pragma once

#include <string>

namespace kit {

std::string error_text(int number);

}
