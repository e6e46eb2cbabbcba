/*
 * Keeps strings in an array and converts them from and to one block of NUL-terminated items.
 * Reading appends item by item until it meets an empty one; writing measures the items, allocates
 * the block and copies them in. Adding reports lack of memory by returning false, while writing
 * throws.
 */
#include "XDoubleZeroString.h"

#include "MemoryException.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {
const int kGrowBy = 16;
}

XDoubleZeroString::XDoubleZeroString() : m_pBuffer(nullptr) {
    m_array.SetSize(0, kGrowBy);
    Clear();
}

XDoubleZeroString::~XDoubleZeroString() {
    Clear();
}

void XDoubleZeroString::Clear() {
    m_array.RemoveAll();
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
}

bool XDoubleZeroString::AddString(const char* pszString) {
    try {
        m_array.Add(pszString);
        return true;
    } catch (CMemoryException* e) {
        e->Delete();
        return false;
    }
}

bool XDoubleZeroString::AddDoubleZeroString(const char* pszDoubleZero) {
    const char* pszItem = pszDoubleZero;
    while (*pszItem != '\0') {
        if (!AddString(pszItem))
            return false;
        // For "ab\0c\0\0" the steps are 3 and 2 bytes, which lands on the closing NUL.
        pszItem += std::strlen(pszItem) + 1;
    }
    return true;
}

const char* XDoubleZeroString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_array.GetAt(nIndex);
}

char* XDoubleZeroString::GetDoubleZeroString() {
    delete[] m_pBuffer;
    // Cleared before the allocation, so that a throw leaves no freed pointer for Clear to delete
    // again.
    m_pBuffer = nullptr;

    const size_t nSize = DoubleZeroSize();
    char* pBuffer = nullptr;
    try {
        pBuffer = new char[nSize];
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    // The zero fill supplies every NUL, so the loop copies only the text.
    std::memset(pBuffer, 0, nSize);

    char* pPos = pBuffer;
    for (int i = 0; i < GetCount(); ++i) {
        const CString& item = m_array.GetAt(i);
        std::memcpy(pPos, static_cast<const char*>(item), static_cast<size_t>(item.GetLength()));
        pPos += item.GetLength() + 1;
    }
    m_pBuffer = pBuffer;
    return m_pBuffer;
}

int XDoubleZeroString::GetDoubleZeroStringLength() const {
    return static_cast<int>(DoubleZeroSize());
}

size_t XDoubleZeroString::DoubleZeroSize() const {
    size_t nSize = 0;
    for (int i = 0; i < GetCount(); ++i)
        nSize += static_cast<size_t>(m_array.GetAt(i).GetLength()) + 1;
    // "a" and "bc" need 2 + 3 + 1 = 6 bytes; an empty list needs 1 + 1 = 2.
    return (GetCount() > 0 ? nSize : 1) + 1;
}
