/*
 * Writes random bytes as the token's text, finds the token a request carries in its header,
 * cookies or query, and compares it with the expected one. Cookies and the query share one walker,
 * FindPairValues, whose callback decides whether the search goes on. The string_views returned
 * point into the caller's text, which must outlive them.
 */
#include "AccessToken.h"

#include "TextHelpers.h"

namespace {

// Calls take(value) for each pair named `name` among `separator`-separated name=value pairs,
// in order, until it answers true.
template <typename Take>
void FindPairValues(std::string_view pairs, char separator, std::string_view name, Take take) {
    while (!pairs.empty()) {
        const size_t end = pairs.find(separator);
        const std::string_view pair = Trimmed(pairs.substr(0, end));
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name &&
            take(pair.substr(equals + 1)))
            return;
        // Has to precede the step below: npos + 1 wraps to 0, which would remove nothing and
        // repeat the last pair for ever.
        if (end == std::string_view::npos)
            break;
        pairs.remove_prefix(end + 1);
    }
}

// The value of the first pair named `name`, or empty.
std::string_view PairValue(std::string_view pairs, char separator, std::string_view name) {
    std::string_view value;
    FindPairValues(pairs, separator, name, [&value](std::string_view found) {
        value = found;
        return true;
    });
    return value;
}

} // namespace

std::string TokenText(const unsigned char (&bytes)[kTokenBytes]) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

bool IsTokenText(std::string_view text) {
    return text.size() == 2 * kTokenBytes &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool SameToken(std::string_view given, std::string_view expected) {
    // A difference in length is recorded up front because the loop covers just expected's bytes:
    // "abcd" against "abc" would otherwise pass. Bits are OR-ed in, so no later byte can clear it.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ (i < given.size() ? given[i] : 0));
    return difference == 0 && !expected.empty();
}

std::string_view BearerToken(std::string_view authorization) {
    authorization = Trimmed(authorization);
    constexpr std::string_view kScheme = "Bearer ";
    if (authorization.size() <= kScheme.size())
        return {};
    // Setting bit 0x20 folds letter case, so "BEARER T" is taken too.
    for (size_t i = 0; i < kScheme.size(); ++i)
        if ((authorization[i] | 0x20) != (kScheme[i] | 0x20))
            return {};
    return Trimmed(authorization.substr(kScheme.size()));
}

bool CookiesHoldToken(std::string_view cookie, std::string_view token) {
    bool held = false;
    FindPairValues(cookie, ';', kTokenCookie, [&](std::string_view value) {
        // SameToken stands first so that || cannot skip it once a match is held; answering false
        // sends the walk on to the next cookie.
        held = SameToken(value, token) || held;
        return false;
    });
    return held;
}

std::string_view QueryToken(std::string_view target) {
    const size_t query = target.find('?');
    return query == std::string_view::npos ? std::string_view{}
                                           : PairValue(target.substr(query + 1), '&', "token");
}

std::string_view TargetPath(std::string_view target) {
    return target.substr(0, target.find('?'));
}

std::string TargetWithoutToken(std::string_view target) {
    const size_t query = target.find('?');
    std::string kept(TargetPath(target));
    if (query == std::string_view::npos)
        return kept;
    std::string_view rest = target.substr(query + 1);
    char separator = '?';
    while (!rest.empty()) {
        const size_t end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        // From "/a?x=1&token=T&y=2" this keeps "?x=1" and "&y=2". The '?' goes to the first pair
        // kept, so "/a?token=T" gives plain "/a".
        if (!pair.empty() && pair.substr(0, pair.find('=')) != "token") {
            kept += separator;
            kept += pair;
            separator = '&';
        }
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return kept;
}
