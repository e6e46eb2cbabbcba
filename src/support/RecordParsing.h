#pragma once

// Parsing of copy-data payloads from another process. Each function reads at most `size` bytes
// from `data` (which may be null when `size` is 0).

#include "CString.h"

#include <cstddef>
#include <vector>

class XDoubleZeroString;

// The bytes up to the first 0x00 or up to the end.
CString RecordText(const void* data, size_t size);

// Reads the payload as a double-zero list, as if two 0x00 bytes followed it, and appends its
// items to `list`. False when memory ran out (the items read until then stay).
bool ReadTrackList(const void* data, size_t size, XDoubleZeroString& list);

struct DriveItem {
    CString text; // the byte as a character followed by a colon ("C:"); empty for 0x00
    long data;    // the byte as a signed 8-bit number
};

// One item per byte, in order. Out of memory throws CMemoryException*.
std::vector<DriveItem> ReadDriveItems(const void* data, size_t size);

// Whether a drive item's data names the player's current drive: equal in all 32 bits, so a
// byte above 0x7F, read as negative, matches only the same negative answer.
inline bool IsCurrentDrive(long itemData, long currentDriveAnswer) {
    return (int)itemData == (int)currentDriveAnswer;
}
