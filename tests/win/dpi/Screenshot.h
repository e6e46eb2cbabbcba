// A picture of a window as it shows on the screen, for a person to look at.
#pragma once
#include <windows.h>

#include <string>

// Writes what the screen shows of the window to a 24-bit BMP file; false when it could not.
bool SaveWindowPicture(HWND window, const std::string& path);
