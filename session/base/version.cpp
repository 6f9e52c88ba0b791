/*
 * Returns string literals, the version joined from VORN_VERSION at compile time; callers free
 * nothing.
 */
#include "session/base/version.h"

namespace session {

const char *program_version() { return "vorn " VORN_VERSION; }

const char *licence_notice()
{
    return "Free software under the GNU General Public License, version 2 or any later version "
           "(GPL-2.0-or-later), with no warranty.\n";
}

}
