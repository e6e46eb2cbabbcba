/*
 * Owns one heap buffer of m_nCapacity + 1 bytes and tracks the text length separately, so the text
 * may contain NULs. Copies go through Assign, which reuses the buffer when the text fits and
 * otherwise has Reserve make a larger one; moves hand over the pointer and leave the source empty.
 * While a buffer exists, the byte at m_nLength is NUL, except between GetBuffer and ReleaseBuffer,
 * when the caller may write over it.
 */
#include "CString.h"

#include "MemoryException.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

CString::CString(const char* psz) {
    if (psz)
        Assign(psz, static_cast<int>(std::strlen(psz)));
}

CString::CString(const char* pch, int nLength) {
    Assign(pch, nLength);
}

CString::CString(const CString& other) {
    Assign(other.m_pchData, other.m_nLength);
}

CString::CString(CString&& other) noexcept
    : m_pchData(std::exchange(other.m_pchData, nullptr)),
      m_nLength(std::exchange(other.m_nLength, 0)),
      m_nCapacity(std::exchange(other.m_nCapacity, 0)) {}

CString::~CString() {
    delete[] m_pchData;
}

CString& CString::operator=(const CString& other) {
    if (this != &other)
        Assign(other.m_pchData, other.m_nLength);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        delete[] m_pchData;
        m_pchData = std::exchange(other.m_pchData, nullptr);
        m_nLength = std::exchange(other.m_nLength, 0);
        m_nCapacity = std::exchange(other.m_nCapacity, 0);
    }
    return *this;
}

CString& CString::operator=(const char* psz) {
    // Build first: psz may point into this string's own storage.
    CString copy(psz);
    return *this = std::move(copy);
}

void CString::Empty() {
    delete[] m_pchData;
    m_pchData = nullptr;
    m_nLength = 0;
    m_nCapacity = 0;
}

char* CString::GetBuffer(int nMinBufLength) {
    // Never asks for less than the current length, so the text survives a small request. Even a
    // request of 0 yields a writable byte when there was no buffer.
    Reserve(nMinBufLength > m_nLength ? nMinBufLength : m_nLength);
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (!m_pchData)
        return;
    if (nNewLength < 0) {
        // The search stops at the capacity; if no NUL is found, the whole capacity counts as text.
        const void* pNul = std::memchr(m_pchData, '\0', static_cast<size_t>(m_nCapacity));
        nNewLength =
            pNul ? static_cast<int>(static_cast<const char*>(pNul) - m_pchData) : m_nCapacity;
    }
    // A larger length would put the NUL past the end of the allocation.
    if (nNewLength > m_nCapacity)
        nNewLength = m_nCapacity;
    m_nLength = nNewLength;
    m_pchData[m_nLength] = '\0';
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    // vsnprintf uses up its argument list, so measuring works on a copy and args remains for the
    // real write.
    va_list argsForLength;
    va_copy(argsForLength, args);
    const int nLength = std::vsnprintf(nullptr, 0, pszFormat, argsForLength);
    va_end(argsForLength);
    if (nLength < 0) {
        va_end(args);
        Empty();
        return;
    }
    // Written to a separate string, so an argument may point into this string's own text.
    CString result;
    std::vsnprintf(result.GetBuffer(nLength), static_cast<size_t>(nLength) + 1, pszFormat, args);
    va_end(args);
    result.ReleaseBuffer();
    *this = std::move(result);
}

// Null compares as the empty string. A text with a NUL inside equals no C string.
bool CString::operator==(const char* psz) const {
    const char* pszOther = psz ? psz : "";
    return std::strlen(pszOther) == static_cast<size_t>(m_nLength) &&
           std::memcmp(static_cast<const char*>(*this), pszOther, m_nLength) == 0;
}

void CString::Assign(const char* pch, int nLength) {
    // Keeps the buffer for the next text, unlike Empty, which frees it.
    if (nLength <= 0) {
        m_nLength = 0;
        if (m_pchData)
            m_pchData[0] = '\0';
        return;
    }
    if (nLength > m_nCapacity) {
        // Growing through an empty string avoids copying text about to be replaced, and a failed
        // allocation leaves this string unchanged.
        CString fresh;
        fresh.Reserve(nLength);
        *this = std::move(fresh);
    }
    // The source may overlap this buffer, which memcpy would not allow.
    std::memmove(m_pchData, pch, static_cast<size_t>(nLength));
    m_nLength = nLength;
    m_pchData[m_nLength] = '\0';
}

void CString::Reserve(int nCapacity) {
    if (m_pchData && nCapacity <= m_nCapacity)
        return;
    if (nCapacity < 0 || nCapacity == 0x7fffffff)
        AfxThrowMemoryException();
    char* pchNew = nullptr;
    try {
        pchNew = new char[static_cast<size_t>(nCapacity) + 1];
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    if (m_nLength > 0)
        std::memcpy(pchNew, m_pchData, static_cast<size_t>(m_nLength));
    pchNew[m_nLength] = '\0';
    delete[] m_pchData;
    m_pchData = pchNew;
    m_nCapacity = nCapacity;
}
