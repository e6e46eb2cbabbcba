// How other programs find the running companion (the installer's helper, the package check):
// its hidden window, its icon and the mark that keeps it to one per user session.
#pragma once

inline constexpr wchar_t kTrayWindowClass[] = L"QuaveraTrayWindow";
inline constexpr wchar_t kTrayWindowTitle[] = L"QuaveraTray";
inline constexpr unsigned kTrayIconId = 1; // the icon's id under the window
// Local\: one per user session.
inline constexpr wchar_t kTrayInstanceName[] = L"Local\\QuaveraControl.Tray";
