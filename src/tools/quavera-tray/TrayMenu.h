// The icon's right-click menu: the transport commands and the companion's own switches, each
// with its letter for the keyboard.
#pragma once

#include "TrayActions.h"
#include "TraySettings.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The transport items are kFirstMenuAction + their place in kMenuActions.
enum TrayCommand : UINT {
    kNoCommand = 0,
    kFirstMenuAction = 100,
    kOpenPanel = kFirstMenuAction + kMenuActionCount,
    kRunPlayer,
    kGlobalHotkeys,
    kStartWithWindows,
    kExit,
    kRemoteOff,
    kRemoteThisComputer,
    kRemoteNetwork,
    kShowPhoneLink,
    kMediaControls,
    kListenBrainzSwitch,
    kListenBrainzSignIn,
    kListenBrainzSignOut,
    kLastFmSwitch,
    kLastFmSignIn,
    kLastFmSignOut,
    kLastFmCancelSignIn,
};

// Windows' media controls as the menu offers them.
enum class MediaControlsChoice { Off, On, Unavailable };

// A scrobbling service as the menu shows it.
enum class ServiceState { Off, On, SignedOut, KeyRefused };

struct ServiceShown {
    ServiceState state = ServiceState::Off;
    std::int64_t waiting = 0; // -1: the history could not be read
    std::wstring lastError;   // with its time; empty when the last request was taken
    std::wstring unavailable; // why it cannot be used at all; empty when it can
    bool signingIn = false;   // a sign-in waits for the user in the browser
};

struct MenuState {
    bool playerPresent; // running, or there but not answering
    bool muted;
    bool hotkeysOn;
    bool startsWithWindows;
    RemoteReach remote; // as it is, not as it was asked for: off when it could not start
    MediaControlsChoice mediaControls;
    std::vector<std::wstring> recentListens; // newest first
    ServiceShown listenBrainz;
    ServiceShown lastFm;
};

// The reach of a "Phone remote" item; false for the other items.
bool RemoteReachOf(TrayCommand command, RemoteReach& reach);

// The player action of a transport item, or null for the companion's own items.
const char* MenuActionOf(TrayCommand command);

// Shows the menu at the point and waits for a choice; kNoCommand when it was dismissed.
TrayCommand ChooseFromTrayMenu(HWND owner, POINT at, const MenuState& state);
