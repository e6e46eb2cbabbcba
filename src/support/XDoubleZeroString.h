#pragma once

#include "CStringArray.h"

#include <cstddef>

// Ordered list of strings that reads and writes the double-zero form: each string followed by
// one NUL, the list closed by one more NUL (an empty list is two NULs).
class XDoubleZeroString {
public:
    XDoubleZeroString();
    virtual ~XDoubleZeroString();
    XDoubleZeroString(const XDoubleZeroString&) = delete;
    XDoubleZeroString& operator=(const XDoubleZeroString&) = delete;

    void Clear();

    // False when memory ran out; the items held before stay.
    bool AddString(const char* pszString);
    // Appends the buffer's items; true at the closing NUL, false when an add failed.
    bool AddDoubleZeroString(const char* pszDoubleZero);

    int GetCount() const { return m_array.GetCount(); }
    // Null for an index outside 0 .. GetCount() - 1.
    const char* GetAt(int nIndex) const;

    // The returned buffer belongs to the list and lives until the next call, Clear or
    // destruction. Out of memory throws CMemoryException*.
    char* GetDoubleZeroString();
    int GetDoubleZeroStringLength() const;

protected:
    CStringArray m_array;
    char* m_pBuffer;

private:
    std::size_t DoubleZeroSize() const;
};
