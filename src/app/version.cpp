/*
 * Returns the LANERUSH_VERSION text, fixed when the program is compiled.
 */
#include "app/version.hpp"

const char* LaneRushVersion() {
    return LANERUSH_VERSION;
}
