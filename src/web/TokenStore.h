// Where the token lives: a file of its own, created with a new token from the system's
// cryptographic generator the first time, read every time after.
#pragma once

#include <string>

// The token file: `path` (UTF-8), or %APPDATA%\QuaveraControl\web-token when it is empty.
// False with a one-line reason when the token can be neither read nor stored.
bool LoadOrCreateToken(const std::string& path, std::string& token, std::string& error);

// Makes a new token and puts it in place of the old one in the same file, at once. False with a
// one-line reason, the old token kept, when it cannot be stored.
bool ReplaceToken(const std::string& path, std::string& token, std::string& error);
