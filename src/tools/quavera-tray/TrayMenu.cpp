/*
 * Builds the icon's popup menu afresh from a MenuState each time it is asked for, waits for the
 * choice and hands back the chosen id. ChooseFromTrayMenu has BuildMenu put the top level
 * together, which hangs the submenus from the other builders under it, and destroys the whole tree
 * before it returns. Nothing here acts on a choice: the caller can ask RemoteReachOf or
 * MenuActionOf what an id stands for. Both rely on ids that run in the same order as an enum or a
 * table.
 */
#include "TrayMenu.h"

namespace {

UINT Checked(bool on) {
    return on ? MF_CHECKED : MF_UNCHECKED;
}

// BuildRemoteMenu adds a reach to kRemoteOff and RemoteReachOf subtracts it again, so the reaches
// must keep the numbers 0 to 2 in step with the three ids.
static_assert((int)RemoteReach::Off == 0 && (int)RemoteReach::Network == 2,
              "the Phone remote items follow the reaches' order");

// Off, this computer only, or phones on the network, as radio items; the pairing page only
// while phones may pair.
HMENU BuildRemoteMenu(RemoteReach reach) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kRemoteOff, L"&Off");
    AppendMenuW(menu, MF_STRING, kRemoteThisComputer, L"&This computer only");
    AppendMenuW(menu, MF_STRING, kRemoteNetwork, L"&Phones on my network");
    // Marks one item of the run and clears the others: Network is 2, so kRemoteOff + 2 marks
    // kRemoteNetwork. The three ids must stay next to each other in TrayCommand.
    CheckMenuRadioItem(menu, kRemoteOff, kRemoteNetwork, kRemoteOff + (UINT)reach, MF_BYCOMMAND);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (reach == RemoteReach::Network ? MF_ENABLED : MF_GRAYED),
                kShowPhoneLink, L"&Show phone link\u2026");
    return menu;
}

// A check item; where Windows has none, a submenu that says why instead.
void AppendMediaControls(HMENU menu, MediaControlsChoice choice) {
    const wchar_t label[] = L"Windows me&dia controls";
    if (choice != MediaControlsChoice::Unavailable) {
        AppendMenuW(menu, MF_STRING | Checked(choice == MediaControlsChoice::On), kMediaControls,
                    label);
        return;
    }
    // The label then opens a submenu with one grayed line, so kMediaControls cannot come back as
    // the choice here.
    HMENU why = CreatePopupMenu();
    AppendMenuW(why, MF_STRING | MF_GRAYED, 0, L"Not available: this Windows has none");
    AppendMenuW(menu, MF_POPUP, (UINT_PTR)why, label);
}

// Texts of the player's and the services' in a menu: an ampersand is shown, not a mnemonic.
std::wstring Shown(const std::wstring& text) {
    // Doubles each ampersand and copies the rest: "Salt & Pepper" becomes "Salt && Pepper", which
    // the menu draws with a single one.
    std::wstring shown;
    for (const wchar_t c : text)
        shown += c == L'&' ? L"&&" : std::wstring(1, c);
    return shown;
}

// Grayed and with id 0, the value of kNoCommand: a line to read, not a command. The text goes
// through Shown here, so callers pass it as it is.
void AppendNote(HMENU menu, const std::wstring& text) {
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, Shown(text).c_str());
}

HMENU BuildRecentMenu(const std::vector<std::wstring>& recent) {
    HMENU menu = CreatePopupMenu();
    // The placeholder keeps the submenu from opening empty; otherwise the lines keep the order
    // they came in.
    if (recent.empty())
        AppendNote(menu, L"Nothing yet");
    for (const std::wstring& line : recent)
        AppendNote(menu, line);
    return menu;
}

// A signed-out Last.fm with three listens queued gives "Last.fm: signed out, 3 waiting". A count
// of 0 adds nothing, and a negative one says the queue cannot be read.
std::wstring ServiceLine(const wchar_t* name, const ServiceShown& service) {
    // Indexed by the ServiceState value: the texts must keep the enum's order, and a new state
    // needs its text here or the lookup runs past the end.
    static const wchar_t* const states[] = {L"off", L"on", L"signed out",
                                            L"the program's API key was refused"};
    std::wstring line = std::wstring(name) + L": " + states[(int)service.state];
    if (service.waiting > 0)
        line += L", " + std::to_wstring(service.waiting) + L" waiting";
    if (service.waiting < 0)
        line += L", the queue cannot be read";
    return line;
}

void AppendServiceNotes(HMENU menu, const wchar_t* name, const ServiceShown& service) {
    AppendNote(menu, ServiceLine(name, service));
    if (!service.lastError.empty())
        AppendNote(menu, L"Last error " + service.lastError);
}

void AppendListenBrainz(HMENU menu, const ServiceShown& listenBrainz) {
    AppendServiceNotes(menu, L"ListenBrainz", listenBrainz);
    // Ticked for every state but Off: a service that is signed out is still switched on, it only
    // lacks a token.
    AppendMenuW(menu, MF_STRING | Checked(listenBrainz.state != ServiceState::Off),
                kListenBrainzSwitch, L"&Send listens to ListenBrainz");
    AppendMenuW(menu, MF_STRING, kListenBrainzSignIn,
                listenBrainz.state == ServiceState::On ? L"Sign &in to ListenBrainz again\u2026"
                                                       : L"Sign &in to ListenBrainz\u2026");
    AppendMenuW(menu, MF_STRING | (listenBrainz.state == ServiceState::On ? MF_ENABLED : MF_GRAYED),
                kListenBrainzSignOut, L"Sign &out of ListenBrainz");
}

// Without the program's key nothing of Last.fm can be done; while the browser sign-in waits,
// only giving it up can.
void AppendLastFm(HMENU menu, const ServiceShown& lastFm) {
    // Tested before signingIn, so a missing key hides even a sign-in under way. The reason stands
    // in brackets after the grayed sign-in line.
    if (!lastFm.unavailable.empty()) {
        AppendNote(menu, L"Last.fm: unavailable");
        AppendNote(menu, L"Sign in to Last.fm\u2026 (" + lastFm.unavailable + L")");
        return;
    }
    if (lastFm.signingIn) {
        AppendNote(menu, L"Last.fm: waiting for the browser\u2026");
        AppendMenuW(menu, MF_STRING, kLastFmCancelSignIn, L"&Cancel the Last.fm sign-in");
        return;
    }
    // From here the items mirror AppendListenBrainz, with other mnemonic letters, since both
    // services share one submenu.
    AppendServiceNotes(menu, L"Last.fm", lastFm);
    AppendMenuW(menu, MF_STRING | Checked(lastFm.state != ServiceState::Off), kLastFmSwitch,
                L"Send listens to &Last.fm");
    AppendMenuW(menu, MF_STRING, kLastFmSignIn,
                lastFm.state == ServiceState::On ? L"Sign in to Last.fm a&gain\u2026"
                                                 : L"Sign in to Last.&fm\u2026");
    AppendMenuW(menu, MF_STRING | (lastFm.state == ServiceState::On ? MF_ENABLED : MF_GRAYED),
                kLastFmSignOut, L"Sign out of Last.f&m");
}

// Each service's state, queue and last error as notes, its switch and its sign-in.
HMENU BuildScrobblingMenu(const MenuState& state) {
    HMENU menu = CreatePopupMenu();
    AppendListenBrainz(menu, state.listenBrainz);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendLastFm(menu, state.lastFm);
    return menu;
}

// "Run Quavera" only while there is no player window: with one there, even one that does not
// answer, it would start a second.
HMENU BuildMenu(const MenuState& state) {
    HMENU menu = CreatePopupMenu();
    // The id carries the place in kMenuActions, which MenuActionOf reads back; kOpenPanel starts
    // right after the last of them.
    for (int i = 0; i < kMenuActionCount; ++i) {
        const MenuAction& item = kMenuActions[i];
        AppendMenuW(menu, MF_STRING | Checked(item.checkedWhileMuted && state.muted),
                    kFirstMenuAction + i, item.label);
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kOpenPanel, L"Open p&anel");
    if (!state.playerPresent)
        AppendMenuW(menu, MF_STRING, kRunPlayer, L"&Run Quavera");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the id parameter takes the submenu's handle, hence the cast. Once attached,
    // the submenu is destroyed along with its parent.
    AppendMenuW(menu, MF_POPUP, (UINT_PTR)BuildRecentMenu(state.recentListens),
                L"Recen&tly played");
    AppendMenuW(menu, MF_POPUP, (UINT_PTR)BuildScrobblingMenu(state), L"S&crobbling");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | Checked(state.hotkeysOn), kGlobalHotkeys, L"Global &hotkeys");
    AppendMenuW(menu, MF_POPUP, (UINT_PTR)BuildRemoteMenu(state.remote), L"Phone r&emote");
    AppendMediaControls(menu, state.mediaControls);
    AppendMenuW(menu, MF_STRING | Checked(state.startsWithWindows), kStartWithWindows,
                L"Start with &Windows");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kExit, L"E&xit");
    return menu;
}

} // namespace

bool RemoteReachOf(TrayCommand command, RemoteReach& reach) {
    // Outside the run, reach is left as it was. Inside it, kRemoteThisComputer less kRemoteOff is
    // 1, the middle reach.
    if (command < kRemoteOff || command > kRemoteNetwork)
        return false;
    reach = (RemoteReach)(command - kRemoteOff);
    return true;
}

const char* MenuActionOf(TrayCommand command) {
    // Id 100 is place 0. An id below 100 wraps round to a huge unsigned number, so the lower bound
    // is tested on the command itself, before the table is read.
    const UINT place = command - kFirstMenuAction;
    return command >= kFirstMenuAction && place < kMenuActionCount ? kMenuActions[place].action
                                                                   : nullptr;
}

// The owner comes to the front first and gets a message after, or the menu would not close
// when the user clicks elsewhere.
TrayCommand ChooseFromTrayMenu(HWND owner, POINT at, const MenuState& state) {
    HMENU menu = BuildMenu(state);
    SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call return the chosen id, 0 (kNoCommand) when dismissed, and
    // TPM_NONOTIFY keeps the owner from getting menu notifications as well.
    const UINT chosen = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                             at.x, at.y, 0, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(menu);
    return (TrayCommand)chosen;
}
