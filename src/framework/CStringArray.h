#pragma once

#include "CString.h"

// Ordered growable array of CString. Out of memory throws CMemoryException* and leaves the
// array as it was.
class CStringArray {
public:
    CStringArray() = default;
    ~CStringArray();
    CStringArray(const CStringArray&) = delete;
    CStringArray& operator=(const CStringArray&) = delete;

    // nGrowBy: the least number of slots added whenever the array must grow (-1 keeps the
    // current step; 0 lets the array choose from its size). Beyond that it grows by half its
    // size, so that appending stays linear.
    void SetSize(int nNewSize, int nGrowBy = -1);
    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    const CString& GetAt(int nIndex) const { return m_pData[nIndex]; }

    // Returns the index of the new item.
    int Add(const char* psz);
    void RemoveAll();
    void FreeExtra();

private:
    void Reallocate(int nNewMax);
    int GrownCapacity(int nMinSize) const;

    CString* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;
};
