/*
 * Decides by content whether bytes become a cover: AcceptedPicture checks signature and size, then
 * fills in type, version and shared bytes. A refused picture comes back default-constructed.
 */
#include "CoverPicture.h"

#include <cstdint>
#include <cstdio>

namespace {

bool StartsWith(const std::string& bytes, const char* magic, std::size_t size) {
    return bytes.size() >= size && bytes.compare(0, size, magic, size) == 0;
}

const char* PictureType(const std::string& bytes) {
    if (StartsWith(bytes, "\xFF\xD8\xFF", 3))
        return "image/jpeg";
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n", 8))
        return "image/png";
    return nullptr;
}

// FNV-1a over the bytes: a version that clients compare, not a secret.
std::string VersionOf(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    // Just large enough: 16 hash digits, a dash, at most 6 size digits (8 MiB is 800000 in hex)
    // and the final null. Raising kMaxPictureBytes to 16 MiB needs a larger buffer.
    char text[24];
    std::snprintf(text, sizeof text, "%016llx-%zx", static_cast<unsigned long long>(hash),
                  bytes.size());
    return text;
}

} // namespace

CoverPicture AcceptedPicture(std::string bytes) {
    CoverPicture picture;
    const char* type = PictureType(bytes);
    if (!type || bytes.size() > kMaxPictureBytes)
        return picture;
    picture.contentType = type;
    picture.version = VersionOf(bytes);
    picture.bytes = std::make_shared<const std::string>(std::move(bytes));
    return picture;
}
