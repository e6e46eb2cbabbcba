#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// The input in a heap block of exactly its size (null when empty): AddressSanitizer then
// reports any read past the payload's end, as a copy-data record would end there.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_size(size) {
        if (size > 0) {
            m_bytes.reset(new uint8_t[size]);
            std::memcpy(m_bytes.get(), data, size);
        }
    }
    const uint8_t* Data() const { return m_bytes.get(); }
    size_t Size() const { return m_size; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size;
};

inline void Require(bool condition) {
    if (!condition)
        std::abort();
}
