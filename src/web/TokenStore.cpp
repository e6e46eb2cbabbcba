/*
 * Keeps the web token in a small text file of one line. LoadOrCreateToken reads the file, and
 * where none exists it makes a token, writes it and reads it back through the same check.
 * ReplaceToken does not look at the old token: it makes a new one, replaces the file's bytes and
 * then hands the token over. Failures go through Refuse, which takes the one-line reason and gives
 * the result to return.
 */
#include "TokenStore.h"

#include "AccessToken.h"
#include "AnsiText.h"
#include "FileWriting.h"
#include "HandleGuard.h"
#include "Refuse.h"
#include "SettingsFolder.h"

#include <windows.h>

#include <bcrypt.h>

namespace {

// Enough for a token, its line end and a little room; a larger file holds no token.
constexpr DWORD kLongestFile = 64;

// With FORMAT_MESSAGE_ALLOCATE_BUFFER Windows allocates the text and takes the address of the
// pointer where a buffer is otherwise given, hence the cast. LocalFree releases it and accepts the
// null that is left when the code has no text. Inserts are ignored because there are no arguments
// to fill them with.
std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? WideToUtf8(text) : "error " + std::to_string(code);
    LocalFree(text);
    // System texts end in a full stop and a line break: "Access is denied.\r\n" becomes "Access is
    // denied", which fits inside a one-line reason.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.' || message.back() == ' '))
        message.pop_back();
    return message;
}

// %APPDATA%\QuaveraControl\web-token, the folder made when it is missing.
bool DefaultPath(std::wstring& path, std::string& error) {
    const std::wstring folder = SettingsFolder();
    if (folder.empty())
        return Refuse("no application-data folder (APPDATA) to keep the token in; "
                      "name a file with --token-file",
                      error);
    // Makes just the last folder of the path, so its parent must exist. A folder that is already
    // there is the usual case and no failure.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return Refuse("cannot make the folder " + WideToUtf8(folder) +
                          " for the token: " + SystemMessage(GetLastError()),
                      error);
    path = folder + L"\\web-token";
    return true;
}

bool ReadToken(const HandleGuard& file, const std::string& name, std::string& token,
               std::string& error) {
    // At most 65 bytes are read, however large the file is; 32 digits and their line end take 33,
    // or 34 with CR LF.
    char text[kLongestFile + 1];
    DWORD read = 0;
    if (!ReadFile(file.Get(), text, kLongestFile + 1, &read, nullptr))
        return Refuse("cannot read the token file " + name + ": " + SystemMessage(GetLastError()),
                      error);
    std::string content(text, read);
    // An editor may have added line ends of either kind. Spaces are not stripped but left to
    // IsTokenText.
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
        content.pop_back();
    if (!IsTokenText(content))
        return Refuse("the token file " + name +
                          " holds no token (32 hexadecimal digits); delete it to have a new one "
                          "made",
                      error);
    // Set only after the check, so a refused file leaves the caller's token as it was.
    token = content;
    return true;
}

bool NewToken(std::string& token, std::string& error) {
    unsigned char bytes[kTokenBytes];
    // A null algorithm handle is allowed only together with BCRYPT_USE_SYSTEM_PREFERRED_RNG, so
    // the two must stay together.
    if (!BCRYPT_SUCCESS(
            BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return Refuse("the system's random generator gave no token", error);
    token = TokenText(bytes);
    return true;
}

// Writes a new token to a file that must not exist yet, then reads it back: a token that was
// not stored would be a different one at the next start.
bool StoreNewToken(const std::wstring& path, const std::string& name, std::string& token,
                   std::string& error) {
    std::string fresh;
    if (!NewToken(fresh, error))
        return false;
    {
        // CREATE_NEW fails when another process has made the file in the meantime, so its token is
        // not overwritten. The handle shares nothing, and the inner scope closes it before the
        // file is opened again: while it was open, the read below would meet a sharing violation.
        const HandleGuard file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        const std::string line = fresh + "\n";
        DWORD written = 0;
        if (!file.Valid() ||
            !WriteFile(file.Get(), line.data(), (DWORD)line.size(), &written, nullptr) ||
            written != line.size() || !FlushFileBuffers(file.Get()))
            return Refuse("cannot store a token in " + name + ": " + SystemMessage(GetLastError()),
                          error);
    }
    const HandleGuard file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return Refuse("cannot read back the token stored in " + name + ": " +
                          SystemMessage(GetLastError()),
                      error);
    // Callers must go by the result: on a mismatch `token` already holds what the file gave.
    return ReadToken(file, name, token, error) &&
           (token == fresh || Refuse("the token stored in " + name + " reads back changed", error));
}

} // namespace

bool LoadOrCreateToken(const std::string& path, std::string& token, std::string& error) {
    std::wstring widePath = Utf8ToWide(path);
    // An empty path stands for the default place, and DefaultPath then fills in widePath.
    if (path.empty() && !DefaultPath(widePath, error))
        return false;
    const std::string name = WideToUtf8(widePath);
    const HandleGuard file(CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Valid())
        return ReadToken(file, name, token, error);
    // Only a missing file leads to a new token. One that is there but cannot be opened is refused,
    // and so is a named file whose folder is missing, since that gives ERROR_PATH_NOT_FOUND.
    if (GetLastError() != ERROR_FILE_NOT_FOUND)
        return Refuse("cannot read the token file " + name + ": " + SystemMessage(GetLastError()),
                      error);
    return StoreNewToken(widePath, name, token, error);
}

bool ReplaceToken(const std::string& path, std::string& token, std::string& error) {
    std::wstring widePath = Utf8ToWide(path);
    if (path.empty() && !DefaultPath(widePath, error))
        return false;
    std::string fresh;
    if (!NewToken(fresh, error))
        return false;
    if (!ReplaceFileBytes(widePath, fresh + "\n"))
        return Refuse("cannot store the new token in " + WideToUtf8(widePath), error);
    // Handed over only once the file holds it, so that after a failure the caller goes on with the
    // old token.
    token = fresh;
    return true;
}
