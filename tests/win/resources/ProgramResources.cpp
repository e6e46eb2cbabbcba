/*
 * Opens the built program as a data file, so none of its code runs, and copies single resources
 * out of it. A reader then walks such a copy, with its number and text reads all resting on one
 * bounded read. A read that fails gives 0 without moving on, and so does every read after it.
 */
#include "ProgramResources.h"

ProgramResources::ProgramResources()
    : m_module(::LoadLibraryExA(ProgramPath("QuaveraControl.exe").c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE)) {}

ProgramResources::~ProgramResources() {
    if (m_module != nullptr)
        ::FreeLibrary(m_module);
}

// A null module would make the search look in the test's own executable, so callers check Loaded()
// first.
std::vector<uint8_t> ProgramResources::Bytes(LPCSTR type, LPCSTR name) const {
    HRSRC found =
        ::FindResourceExA(m_module, type, name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (found == nullptr)
        return {};
    const auto* data = static_cast<const uint8_t*>(::LockResource(::LoadResource(m_module, found)));
    return std::vector<uint8_t>(data, data + ::SizeofResource(m_module, found));
}

uint32_t ResourceReader::Read(size_t width) {
    // Seek() can set an offset past the end, where the unsigned subtraction wraps to a huge
    // number; the last condition catches that case.
    if (m_failed || m_bytes.size() - m_offset < width || m_offset > m_bytes.size()) {
        m_failed = true;
        return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint32_t{m_bytes[m_offset + i]} << (8 * i);
    m_offset += width;
    return value;
}

std::string ResourceReader::Text() {
    std::string text;
    for (uint16_t unit = Word(); unit != 0 && !m_failed; unit = Word())
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    return text;
}

std::string ResourceReader::NameOrOrdinal() {
    // Without the 0xFFFF marker, the word just read is already the first character or the NUL, so
    // the text has to be read again from the start.
    const size_t start = m_offset;
    if (Word() == 0xFFFF)
        return "#" + std::to_string(Word());
    Seek(start);
    return Text();
}
