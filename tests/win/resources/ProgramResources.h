// The built QuaveraControl.exe, opened as data, and a bounded reader for its resources.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

#include "ProgramPath.h"

class ProgramResources {
public:
    ProgramResources();
    ~ProgramResources();
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    // The bytes of the US English resource, empty when there is none.
    std::vector<uint8_t> Bytes(LPCSTR type, LPCSTR name) const;

private:
    HMODULE m_module;
};

// Reads little-endian fields in order; a read past the end sets Failed() and gives 0.
class ResourceReader {
public:
    explicit ResourceReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    uint8_t Byte() { return static_cast<uint8_t>(Read(1)); }
    uint16_t Word() { return static_cast<uint16_t>(Read(2)); }
    uint32_t Dword() { return static_cast<uint32_t>(Read(4)); }
    short Short() { return static_cast<short>(Word()); }
    // A NUL-terminated UTF-16 text, returned as ASCII-range narrow text.
    std::string Text();
    // A name-or-ordinal field: "#<ordinal>" for an ordinal, else the text.
    std::string NameOrOrdinal();
    void AlignTo4() { m_offset = (m_offset + 3) & ~size_t{3}; }
    size_t Offset() const { return m_offset; }
    void Seek(size_t offset) { m_offset = offset; }
    bool Failed() const { return m_failed; }

private:
    uint32_t Read(size_t width);
    const std::vector<uint8_t>& m_bytes;
    size_t m_offset = 0;
    bool m_failed = false;
};
