/*
 * The first part that differs decides: 5.0.99 is too old, 5.2.0 is not.
 */
#include "VersionCheck.h"

bool IsPlayerTooOld(int major, int minor, int build) {
    if (major != 5)
        return major < 5;
    if (minor != 1)
        return minor < 1;
    return build < 10;
}
