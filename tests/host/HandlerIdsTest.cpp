// The media controls' handler IDs, derived as Windows derives the ID of a parameterised
// interface: a name-based (SHA-1, version 5) UUID in the WinRT namespace over the UTF-8 type
// signature.
#include "HandlerIds.h"

#include <boost/uuid/name_generator_sha1.hpp>
#include <boost/uuid/string_generator.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Recomputes the IDs of the two media-control event handlers from their type signatures and
// compares them with the constants the program uses. HandlerSignature builds the text,
// IdFromSignature hashes it into an InterfaceId, and Text makes IDs comparable and readable in a
// failure. A second test reads the button handler's ID from the toolchain's own header, which
// checks the constant without relying on the derivation.
const char* const kTypedEventHandler = "{9de1c534-6ae1-11e0-84e1-18a905bcc53f}";
const char* const kControls =
    "rc(Windows.Media.SystemMediaTransportControls;{99fa3ff4-1742-42a6-902e-087d41f965ec})";

// The hash covers this text byte for byte, so the order of generic type, sender and arguments, and
// each semicolon, decides the ID.
std::string HandlerSignature(const std::string& argumentsClass) {
    return std::string("pinterface(") + kTypedEventHandler + ";" + kControls + ";" +
           argumentsClass + ")";
}

InterfaceId IdFromSignature(const std::string& signature) {
    const boost::uuids::uuid winrtNamespace =
        boost::uuids::string_generator()("{11f47ad5-7b73-42c0-abae-878b1e16adee}");
    const boost::uuids::uuid id = boost::uuids::name_generator_sha1(winrtNamespace)(signature);
    // A UUID holds its bytes most significant first, while the first three fields of an
    // InterfaceId are integers. Shifting the bytes together, so that 9d e1 c5 34 gives 0x9de1c534,
    // works in either host byte order. The cast keeps the shift by 24 in unsigned arithmetic.
    const auto byte = [&id](int i) { return static_cast<std::uint32_t>(id.data[i]); };
    InterfaceId result{};
    result.data1 = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    result.data2 = static_cast<std::uint16_t>(byte(4) << 8 | byte(5));
    result.data3 = static_cast<std::uint16_t>(byte(6) << 8 | byte(7));
    for (int i = 0; i < 8; ++i)
        result.data4[i] = id.data[8 + i];
    return result;
}

std::string Text(const InterfaceId& id) {
    // The text is 32 hex digits and 4 hyphens, 37 characters with its terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", id.data1,
                  id.data2, id.data3, id.data4[0], id.data4[1], id.data4[2], id.data4[3],
                  id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
    return text;
}

// The numbers of `DEFINE_GUID(<name>, ...)` in a header, as an ID.
bool IdDefinedIn(const std::string& headerPath, const std::string& name, InterfaceId& id) {
    std::ifstream header(headerPath);
    std::stringstream whole;
    whole << header.rdbuf();
    const std::string text = whole.str();
    // The comma belongs to the search, so a longer name that merely starts with this one does not
    // match. A header that cannot be opened leaves the text empty and ends in the same false.
    const std::string opening = "DEFINE_GUID(" + name + ",";
    const std::size_t at = text.find(opening);
    if (at == std::string::npos)
        return false;
    unsigned n[11];
    // All eleven numbers must be read, one long, two short and eight bytes, before anything is
    // stored in `id`. A space in the format matches any run of white space, line breaks included,
    // so the definition may wrap there.
    if (std::sscanf(text.c_str() + at + opening.size(),
                    " 0x%x, 0x%x, 0x%x, 0x%x,0x%x, 0x%x,0x%x,0x%x,0x%x,0x%x,0x%x", &n[0], &n[1],
                    &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9], &n[10]) != 11)
        return false;
    id.data1 = n[0];
    id.data2 = static_cast<std::uint16_t>(n[1]);
    id.data3 = static_cast<std::uint16_t>(n[2]);
    for (int i = 0; i < 8; ++i)
        id.data4[i] = static_cast<std::uint8_t>(n[3 + i]);
    return true;
}

struct HandlerCase {
    const char* arguments;
    InterfaceId constant;
};

TEST(HandlerIds, DerivedFromTheirSignaturesEqualTheConstants) {
    const HandlerCase cases[] = {
        {"rc(Windows.Media.SystemMediaTransportControlsButtonPressedEventArgs;"
         "{b7f47116-a56f-4dc8-9e11-92031f4a87c2})",
         kButtonPressedHandlerId},
        {"rc(Windows.Media.PlaybackPositionChangeRequestedEventArgs;"
         "{b4493f88-eb28-4961-9c14-335e44f3e125})",
         kPositionRequestedHandlerId},
    };
    for (const HandlerCase& row : cases)
        EXPECT_EQ(Text(IdFromSignature(HandlerSignature(row.arguments))), Text(row.constant))
            << row.arguments;
}

TEST(HandlerIds, ButtonHandlerEqualsTheToolchainHeaders) {
    InterfaceId declared{};
    // An ASSERT, because without a definition `declared` would still be all zeros and the
    // comparison below would only mislead.
    ASSERT_TRUE(IdDefinedIn(QC_WINRT_MEDIA_HEADER,
                            "IID___FITypedEventHandler_2_Windows__CMedia__"
                            "CSystemMediaTransportControls_Windows__CMedia__"
                            "CSystemMediaTransportControlsButtonPressedEventArgs",
                            declared))
        << QC_WINRT_MEDIA_HEADER;
    EXPECT_EQ(Text(declared), Text(kButtonPressedHandlerId));
}

} // namespace
