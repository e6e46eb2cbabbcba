#pragma once

#include <new>

// Framework exceptions are thrown as pointers; whoever catches one calls Delete().
class CException {
public:
    explicit CException(bool bAutoDelete = true) : m_bAutoDelete(bAutoDelete) {}
    virtual ~CException() = default;
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;

    void Delete() {
        if (m_bAutoDelete)
            delete this;
    }

private:
    bool m_bAutoDelete;
};

class CMemoryException : public CException {
public:
    using CException::CException;
};

// When memory is so short that even the exception object cannot be allocated, a static one is
// thrown instead; Delete() leaves that one alone.
[[noreturn]] inline void AfxThrowMemoryException() {
    static CMemoryException s_outOfMemory(false);
    CMemoryException* e = new (std::nothrow) CMemoryException(true);
    throw e ? e : &s_outOfMemory;
}
