// A secret of the user's (a service's token or session key) kept in a file of its own under
// %APPDATA%\QuaveraControl, sealed with DPAPI for the current user: the file alone, copied to
// another account or computer, does not open. Never in tray.ini; the secret is never written
// to any output by these functions, and what cannot be opened reads as no secret.
#pragma once

#include <string>

// The file that keeps ListenBrainz's token.
constexpr wchar_t kListenBrainzTokenFile[] = L"listenbrainz.token";

// %APPDATA%\QuaveraControl\<name>; empty when APPDATA is not set.
std::wstring SecretPath(const wchar_t* name);

// Replaces the file at once (the old secret or the new, never a mix); false with the reason.
bool KeepSecret(const std::wstring& path, const std::string& secret, std::string& error);

// The secret; empty when none is kept or the file cannot be opened by this user (damaged,
// another account's).
std::string ReadSecret(const std::wstring& path);

// The file removed; true when none is left.
bool ForgetSecret(const std::wstring& path);
