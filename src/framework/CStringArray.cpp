/*
 * Holds m_nMaxSize constructed strings, of which the first m_nSize are items and the rest are
 * empty spares. To grow, GrownCapacity picks a slot count and Reallocate moves the items into a
 * new block. The new block is obtained before the old one is released, so the items survive a
 * failed allocation.
 */
#include "CStringArray.h"

#include "MemoryException.h"

#include <climits>
#include <cstddef>
#include <new>
#include <utility>

CStringArray::~CStringArray() {
    delete[] m_pData;
}

void CStringArray::SetSize(int nNewSize, int nGrowBy) {
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;
    if (nNewSize <= 0) {
        RemoveAll();
        return;
    }
    if (nNewSize > m_nMaxSize)
        Reallocate(GrownCapacity(nNewSize));
    // Frees the dropped texts now and keeps the spares empty, so growing again within the capacity
    // exposes no old items.
    for (int i = nNewSize; i < m_nSize; ++i)
        m_pData[i].Empty();
    m_nSize = nNewSize;
}

int CStringArray::Add(const char* psz) {
    // Copy first, so a failure leaves the array untouched.
    CString item(psz);
    if (m_nSize == m_nMaxSize)
        Reallocate(GrownCapacity(m_nSize + 1));
    m_pData[m_nSize] = std::move(item);
    return m_nSize++;
}

void CStringArray::RemoveAll() {
    delete[] m_pData;
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}

void CStringArray::FreeExtra() {
    if (m_nSize == 0)
        RemoveAll();
    else if (m_nSize < m_nMaxSize)
        Reallocate(m_nSize);
}

int CStringArray::GrownCapacity(int nMinSize) const {
    if (nMinSize == INT_MAX)
        AfxThrowMemoryException();
    int nGrowBy = m_nGrowBy;
    // An eighth of the size, held between 4 and 1024: 100 items give a step of 12.
    if (nGrowBy == 0) {
        nGrowBy = m_nSize / 8;
        nGrowBy = nGrowBy < 4 ? 4 : (nGrowBy > 1024 ? 1024 : nGrowBy);
    }
    // The step is the least growth: a fixed step alone would make appending many items
    // quadratic, so the array also grows by half its size.
    if (nGrowBy < m_nMaxSize / 2)
        nGrowBy = m_nMaxSize / 2;
    // Compared by subtraction so the sum cannot overflow. With 100 full slots and the step of 12
    // raised to 50, the result is 150.
    const int nGrown = m_nMaxSize > INT_MAX - nGrowBy ? INT_MAX - 1 : m_nMaxSize + nGrowBy;
    // A large SetSize can exceed the grown value and then gets just what it asked for.
    return nGrown > nMinSize ? nGrown : nMinSize;
}

void CStringArray::Reallocate(int nNewMax) {
    CString* pNew = nullptr;
    try {
        pNew = new CString[static_cast<std::size_t>(nNewMax)];
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    for (int i = 0; i < m_nSize; ++i)
        pNew[i] = std::move(m_pData[i]);
    delete[] m_pData;
    m_pData = pNew;
    m_nMaxSize = nNewMax;
}
