#include <cstring>
#include <string>
#include "Dialog.h"

namespace {

constexpr WORD kRecordHeaderBytes = 8;      // id, message, length
constexpr WORD kOldComboAddString = 0x0403; // "add a string to a combo box" in the old numbering
constexpr UINT kDialogInitType = 240;

struct Record {
    WORD id;
    WORD message;
    const BYTE* data;
    DWORD length;
};

// Reads the record at `offset` without reading past `size`; false at the end or on a short record.
bool ReadRecord(const BYTE* bytes, DWORD size, DWORD& offset, Record& record) {
    if (size - offset < sizeof(WORD))
        return false;
    std::memcpy(&record.id, bytes + offset, sizeof(WORD));
    if (record.id == 0 || size - offset < kRecordHeaderBytes)
        return false;
    std::memcpy(&record.message, bytes + offset + 2, sizeof(WORD));
    std::memcpy(&record.length, bytes + offset + 4, sizeof(DWORD));
    offset += kRecordHeaderBytes;
    if (record.length > size - offset)
        return false;
    record.data = bytes + offset;
    offset += record.length;
    return true;
}

bool ApplyRecord(HWND dialog, const Record& record) {
    if (record.message != kOldComboAddString)
        return false;
    // The text is copied so that a record without its NUL still ends where its length says.
    const std::string text(reinterpret_cast<const char*>(record.data),
                           ::strnlen(reinterpret_cast<const char*>(record.data), record.length));
    return ::SendDlgItemMessageA(dialog, record.id, CB_ADDSTRING, 0, (LPARAM)text.c_str()) >= 0;
}

} // namespace

bool AfxApplyDialogInitData(HWND dialog, UINT templateId) {
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found =
        ::FindResourceA(module, MAKEINTRESOURCEA(templateId), MAKEINTRESOURCEA(kDialogInitType));
    if (found == nullptr)
        return true;
    const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    const DWORD size = ::SizeofResource(module, found);
    if (bytes == nullptr)
        return false;

    bool allApplied = true;
    DWORD offset = 0;
    Record record{};
    while (ReadRecord(bytes, size, offset, record))
        allApplied = ApplyRecord(dialog, record) && allApplied;
    return allApplied;
}
