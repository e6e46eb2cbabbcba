// The companion's name and icon where Windows shows a program by its AppUserModelID (the media
// overlay beside the volume flyout, the lock screen): an explicit ID for the process, registered
// per user with the display name and the icon. The installer registers it and removes it; a
// portable copy registers it here on its first start, and that key is all it leaves.
#pragma once

// The ID, and the key under HKCU that names it.
extern const wchar_t kTrayAppId[];
extern const wchar_t kTrayAppIdKey[];

// Sets the ID for this process and registers it when no one has yet.
void TakeAppIdentity();
