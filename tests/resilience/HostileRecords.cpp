#include "HostileRecords.h"

#include "QuaveraProtocol.h"

void HostileRecordSource::Next(HostileRecord& record) {
    record.kind = NextKind();
    Fill(record.bytes, NextSize(record.kind));
}

// Most records carry one of the six kinds, so the parsing is what gets exercised; the rest
// are neighbours of the range (a miscounted sender) or any number at all.
ULONG_PTR HostileRecordSource::NextKind() {
    const unsigned roll = (unsigned)m_random.Between(0, 99);
    if (roll < 70)
        return (ULONG_PTR)m_random.Between(CD_FILENAME, CD_DRIVES);
    if (roll < 90)
        return (ULONG_PTR)m_random.Between(CD_FILENAME - 16, CD_DRIVES + 16);
    return (ULONG_PTR)m_random.Next();
}

size_t HostileRecordSource::NextSize(ULONG_PTR kind) {
    const unsigned roll = (unsigned)m_random.Between(0, 999);
    if (roll < 780)
        return (size_t)m_random.Between(0, 64);
    if (roll < 979)
        return (size_t)m_random.Between(65, 4096);
    if (roll < 999 || kind == CD_DRIVES)
        return (size_t)m_random.Between(4097, kMaxDriveBytes);
    return (size_t)m_random.Between(kMaxDriveBytes + 1, kMaxBytes);
}

// Shapes: raw bytes; printable text with no NUL anywhere (a reader must stop at the size);
// text with NULs sprinkled in (lists of items, empty items); all zeros.
void HostileRecordSource::Fill(std::string& bytes, size_t size) {
    bytes.resize(size);
    const unsigned shape = (unsigned)m_random.Between(0, 3);
    const unsigned nulEvery = (unsigned)m_random.Between(2, 40);
    for (size_t i = 0; i < size; i += 8) {
        uint64_t word = m_random.Next();
        for (size_t j = i; j < size && j < i + 8; ++j, word >>= 8) {
            const unsigned char raw = (unsigned char)word;
            switch (shape) {
            case 0:
                bytes[j] = (char)raw;
                break;
            case 1:
                bytes[j] = (char)(0x20 + raw % 0x5F);
                break;
            case 2:
                bytes[j] = raw % nulEvery == 0 ? '\0' : (char)(0x20 + raw % 0x5F);
                break;
            default:
                bytes[j] = '\0';
                break;
            }
        }
    }
}
