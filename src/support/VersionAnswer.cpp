/*
 * Cuts a version answer down to a signed part: 0x18000 gives -32768.
 */
#include "VersionAnswer.h"

short VersionPart(long answer) {
    return static_cast<short>(answer & 0xFFFF);
}
