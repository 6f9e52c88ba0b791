#include "kit/errors.h"

#include <system_error>

namespace kit {

std::string error_text(int number) { return std::generic_category().message(number); }

}
