/*
 * Feeds the whole input to Nettle in one pass and spells the digest in hex; the encoder adds no
 * terminating null, hence the explicit length.
 */
#include "Md5.h"

#include <nettle/base16.h>
#include <nettle/md5.h>

std::string Md5Hex(const std::string& bytes) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, sizeof digest, digest);
    char hex[BASE16_ENCODE_LENGTH(MD5_DIGEST_SIZE)];
    base16_encode_update(hex, sizeof digest, digest);
    return std::string(hex, sizeof hex);
}
