#pragma once

// Byte string in the ANSI code page; lengths are byte counts. Out of memory throws
// CMemoryException*.
class CString {
public:
    CString() = default;
    CString(const char* psz);
    CString(const char* pch, int nLength);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* psz);

    int GetLength() const { return m_nLength; }
    bool IsEmpty() const { return m_nLength == 0; }
    void Empty();
    operator const char*() const { return m_pchData ? m_pchData : ""; }

    // Writable storage for at least nMinBufLength bytes plus a terminating NUL; the current text
    // is kept. ReleaseBuffer sets the length (-1: up to the first NUL).
    char* GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);

    // printf-style; like ReleaseBuffer(-1), the text ends at the first NUL written.
    void Format(const char* pszFormat, ...);

    bool operator==(const char* psz) const;
    bool operator!=(const char* psz) const { return !(*this == psz); }

private:
    void Assign(const char* pch, int nLength);
    void Reserve(int nCapacity);

    char* m_pchData = nullptr; // null while no storage was ever needed
    int m_nLength = 0;
    int m_nCapacity = 0; // bytes usable for text, the NUL not counted
};
