// MD5 through the system's own implementation (BCrypt on Windows, Nettle on the host): Last.fm
// signs its requests with it. Not for anything that needs a safe hash.
#pragma once

#include <string>

// The 32 lower-case hex digits of the MD5 of bytes.
std::string Md5Hex(const std::string& bytes);
