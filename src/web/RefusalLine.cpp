/*
 * Builds the log line for a refused request, escaping control characters byte by byte. RefusalLine
 * passes peer, request and reason through EscapedControls before joining them; other bytes, such
 * as those of longer UTF-8 characters, are copied unchanged.
 */
#include "RefusalLine.h"

namespace {

std::string Hex(unsigned char byte) {
    static const char kDigits[] = "0123456789abcdef";
    return {kDigits[byte >> 4], kDigits[byte & 15]};
}

// A C1 control in UTF-8 is 0xC2 followed by 0x80 to 0x9F.
bool StartsC1Control(std::string_view text, size_t at) {
    // The length test comes before the second byte is read, so a 0xC2 at the very end is copied as
    // it is. The mask keeps the top three bits: 0x85 gives 0x80 and matches, 0xA0 stays 0xA0 and
    // does not.
    return static_cast<unsigned char>(text[at]) == 0xc2 && at + 1 < text.size() &&
           (static_cast<unsigned char>(text[at + 1]) & 0xe0) == 0x80;
}

} // namespace

std::string EscapedControls(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Since a backslash is doubled below, a client's typed \n stays distinct from a real line
        // feed.
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\\')
            escaped += "\\\\";
        else if (c < 0x20 || c == 0x7f)
            escaped += "\\x" + Hex(c);
        else if (StartsC1Control(text, i))
            escaped += "\\u00" + Hex(static_cast<unsigned char>(text[++i]));
        else
            escaped += text[i];
    }
    return escaped;
}

std::string RefusalLine(const std::string& peer, const std::string& request, unsigned status,
                        const std::string& reason) {
    return "refused " + std::to_string(status) + " " + EscapedControls(request) + " from " +
           EscapedControls(peer) + ": " + EscapedControls(reason);
}
