// Runs every copy-data payload parser on arbitrary bytes and checks each result against the
// bytes themselves.
#include "FuzzInput.h"
#include "RecordParsing.h"
#include "XDoubleZeroString.h"

#include <vector>

namespace {

// The text must end at the first zero byte or, when there is none, at the payload's end: "ab\0c"
// gives length 2, "abc" gives 3.
void CheckRecordText(const FuzzInput& input, const uint8_t* data, size_t size) {
    const CString text = RecordText(input.Data(), input.Size());
    const void* nul = size > 0 ? std::memchr(data, 0, size) : nullptr;
    const size_t expected =
        nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
    Require(static_cast<size_t>(text.GetLength()) == expected);
    Require(std::memcmp(static_cast<const char*>(text), data, expected) == 0);
    // The payload may lack a NUL, so the string has to supply its own.
    Require(static_cast<const char*>(text)[expected] == '\0');
}

void CheckTrackList(const FuzzInput& input) {
    XDoubleZeroString list;
    Require(ReadTrackList(input.Data(), input.Size(), list));
    size_t consumed = 0;
    // An item counts its bytes plus a closing NUL. The last NUL may be absent from the payload,
    // hence the one byte of slack: the 2 bytes "ab" count as 3.
    for (int i = 0; i < list.GetCount(); ++i)
        consumed += std::strlen(list.GetAt(i)) + 1;
    Require(consumed <= input.Size() + 1);
}

void CheckDriveItems(const FuzzInput& input, const uint8_t* data, size_t size) {
    const std::vector<DriveItem> items = ReadDriveItems(input.Data(), input.Size());
    Require(items.size() == size);
    for (size_t i = 0; i < size; ++i) {
        const DriveItem& item = items[i];
        // Compared as a signed byte, so 0xFF must come back as -1.
        Require(item.data == static_cast<signed char>(data[i]));
        // A zero byte still yields an item, which keeps items and bytes index for index.
        if (data[i] == 0) {
            Require(item.text.IsEmpty());
        } else {
            const char expected[3] = {static_cast<char>(data[i]), ':', '\0'};
            Require(item.text == expected);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    CheckRecordText(input, data, size);
    CheckTrackList(input);
    CheckDriveItems(input, data, size);
    return 0;
}
