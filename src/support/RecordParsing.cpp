#include "RecordParsing.h"

#include "MemoryException.h"
#include "XDoubleZeroString.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

CString RecordText(const void* data, size_t size) {
    if (size == 0)
        return CString();
    const char* pch = static_cast<const char*>(data);
    const void* pNul = std::memchr(pch, '\0', size);
    const size_t nLength = pNul ? static_cast<size_t>(static_cast<const char*>(pNul) - pch) : size;
    if (nLength > INT_MAX)
        AfxThrowMemoryException();
    return CString(pch, static_cast<int>(nLength));
}

bool ReadTrackList(const void* data, size_t size, XDoubleZeroString& list) {
    // A payload that ends with its two NULs stops the reader within its bytes: any item that
    // starts inside it ends at the latest on the last but one byte, and the last one ends the
    // list. Reading it in place spares a copy of several MB for a large list.
    const char* bytes = static_cast<const char*>(data);
    if (size >= 2 && bytes[size - 2] == '\0' && bytes[size - 1] == '\0')
        return list.AddDoubleZeroString(bytes);
    // Otherwise a terminated copy lets the reader run to a NUL without passing the payload's end.
    if (size > SIZE_MAX - 2)
        return false;
    std::unique_ptr<char[]> terminated(new (std::nothrow) char[size + 2]);
    if (!terminated)
        return false;
    if (size > 0)
        std::memcpy(terminated.get(), data, size);
    terminated[size] = '\0';
    terminated[size + 1] = '\0';
    return list.AddDoubleZeroString(terminated.get());
}

std::vector<DriveItem> ReadDriveItems(const void* data, size_t size) {
    std::vector<DriveItem> items;
    try {
        items.reserve(size);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    } catch (const std::length_error&) {
        AfxThrowMemoryException();
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        DriveItem item;
        item.text.Format("%c:", bytes[i]);
        item.data = static_cast<signed char>(bytes[i]);
        items.push_back(std::move(item));
    }
    return items;
}
