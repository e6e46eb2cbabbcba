/*
 * Runs one hash through BCrypt in four steps: open the provider, create the hash, feed it the
 * bytes, and finish into 16 bytes that become hex text. Each step goes through Check, which throws
 * on failure, and the two holders release what was opened on either way out.
 */
#include "Md5.h"

#include <windows.h>

#include <bcrypt.h>

#include <stdexcept>

namespace {

struct Provider {
    BCRYPT_ALG_HANDLE handle = nullptr;
    ~Provider() {
        if (handle)
            BCryptCloseAlgorithmProvider(handle, 0);
    }
};

struct Hash {
    BCRYPT_HASH_HANDLE handle = nullptr;
    ~Hash() {
        if (handle)
            BCryptDestroyHash(handle);
    }
};

void Check(NTSTATUS status, const char* step) {
    if (!BCRYPT_SUCCESS(status))
        throw std::runtime_error(std::string("Windows could not ") + step + " (status " +
                                 std::to_string(status) + ")");
}

std::string Hex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // High half first, so the byte 0xA3 becomes "a3".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

} // namespace

std::string Md5Hex(const std::string& bytes) {
    Provider provider;
    Check(BCryptOpenAlgorithmProvider(&provider.handle, BCRYPT_MD5_ALGORITHM, nullptr, 0),
          "open MD5");
    // Declared after the provider so that it is destroyed first: the hash goes before the provider
    // it was made from is closed.
    Hash hash;
    Check(BCryptCreateHash(provider.handle, &hash.handle, nullptr, 0, nullptr, 0, 0),
          "start an MD5");
    Check(BCryptHashData(hash.handle, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                         static_cast<ULONG>(bytes.size()), 0),
          "hash");
    unsigned char digest[16];
    Check(BCryptFinishHash(hash.handle, digest, sizeof digest, 0), "finish an MD5");
    return Hex(digest, sizeof digest);
}
