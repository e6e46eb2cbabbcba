// Reads arbitrary bytes as a track-list payload, checks the items against an independent split,
// then checks that writing those items and reading them back gives the same list.
#include "FuzzInput.h"
#include "RecordParsing.h"
#include "XDoubleZeroString.h"

#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

// The runs of non-zero bytes up to the first empty one, the payload's end closing the last run.
Items SplitItems(const uint8_t* data, size_t size) {
    Items items;
    size_t start = 0;
    while (start < size && data[start] != 0) {
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        items.emplace_back(reinterpret_cast<const char*>(data + start), end - start);
        start = end + 1;
    }
    return items;
}

Items ItemsOf(const XDoubleZeroString& list) {
    Items items;
    for (int i = 0; i < list.GetCount(); ++i)
        items.emplace_back(list.GetAt(i));
    Require(list.GetAt(list.GetCount()) == nullptr);
    return items;
}

int ExpectedLength(const Items& items) {
    size_t length = 0;
    for (const std::string& item : items)
        length += item.size() + 1;
    return static_cast<int>((items.empty() ? 1 : length) + 1);
}

void CheckRoundTrip(const Items& items) {
    XDoubleZeroString written;
    for (const std::string& item : items)
        Require(written.AddString(item.c_str()));
    const int length = written.GetDoubleZeroStringLength();
    Require(length == ExpectedLength(items));
    const char* buffer = written.GetDoubleZeroString();
    Require(buffer[length - 1] == '\0' && buffer[length - 2] == '\0');

    // Read from an exact-size copy, so a reader that runs past the closing NUL is caught.
    const FuzzInput copy(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(length));
    XDoubleZeroString reread;
    Require(reread.AddDoubleZeroString(reinterpret_cast<const char*>(copy.Data())));
    Require(ItemsOf(reread) == items);
    Require(reread.GetDoubleZeroStringLength() == length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    XDoubleZeroString parsed;
    Require(ReadTrackList(input.Data(), input.Size(), parsed));
    const Items items = ItemsOf(parsed);
    Require(items == SplitItems(data, size));
    CheckRoundTrip(items);
    return 0;
}
