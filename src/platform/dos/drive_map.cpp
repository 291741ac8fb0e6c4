/*
 * Builds the drive table by asking the environment for each letter in turn.
 */
#include <cstdlib>
#include <string>

#include "platform/dos/file_system.h"

namespace dos {

DriveMap DriveMap::FromEnvironment() {
    DriveMap map;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string variable = std::string("VOLINK_DRIVE_") + letter;
        const char* value = std::getenv(variable.c_str());
        if (value && *value) map.roots[letter] = value;
    }
    // Runs after the loop so that a C mapping from the environment wins.
    if (!map.roots.count('C')) map.roots['C'] = "/";
    return map;
}

}  // namespace dos
