// How other programs find the companion (the installer's helper, the package check): its
// hidden window, its icon, the mark that keeps it to one per user session, and its "Start with
// Windows" values.
#pragma once

inline constexpr wchar_t kTrayWindowClass[] = L"QuaveraTrayWindow";
inline constexpr wchar_t kTrayWindowTitle[] = L"QuaveraTray";
inline constexpr unsigned kTrayIconId = 1; // the icon's id under the window
// Local\: one per user session.
inline constexpr wchar_t kTrayInstanceName[] = L"Local\\QuaveraControl.Tray";
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where Windows keeps "Startup apps" turned off (Task Manager, Settings) without touching the
// Run key: a value of the Run value's name whose first byte is odd.
inline constexpr wchar_t kApprovedRunKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
inline constexpr wchar_t kTrayRunValue[] = L"QuaveraTray";
