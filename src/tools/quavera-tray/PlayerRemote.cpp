#include "PlayerRemote.h"

#include "ActionSending.h"
#include "AnsiText.h"
#include "PlayerFacts.h"
#include "QuaveraProtocol.h"
#include "StatusReading.h"

namespace {

constexpr int kVolumeStep = 5;
constexpr int kVolumeMaximum = 100;
constexpr size_t kTipCharacters = 127;

const wchar_t kNoPlayerTip[] = L"Quavera is not running";

void ChangeVolume(PlayerSession& session, int step) {
    const long volume = session.Ask(PQ_VOLUME) + step;
    session.Command(PC_SET_VOLUME, volume < 0                ? 0
                                   : volume > kVolumeMaximum ? kVolumeMaximum
                                                             : (int)volume);
}

PlayerAction ActionFor(HotkeyAction action) {
    PlayerAction sent;
    switch (action) {
    case HotkeyAction::PlayPause:
        sent.code = PC_PLAY;
        break;
    case HotkeyAction::Next:
        sent.code = PC_NEXT;
        break;
    case HotkeyAction::Previous:
        sent.code = PC_PREVIOUS;
        break;
    case HotkeyAction::Stop:
        sent.code = PC_STOP;
        break;
    default:
        sent.kind = ActionKind::Mute;
        break;
    }
    return sent;
}

} // namespace

bool PlayerRemote::CarryOut(HotkeyAction action) {
    if (session_.Connect() != PlayerReach::Answering)
        return false;
    if (action == HotkeyAction::VolumeUp || action == HotkeyAction::VolumeDown)
        ChangeVolume(session_, action == HotkeyAction::VolumeUp ? kVolumeStep : -kVolumeStep);
    else
        SendAction(session_, ActionFor(action));
    return true;
}

TrayView PlayerRemote::Read() {
    TrayView view;
    view.tip = kNoPlayerTip;
    if (session_.Connect() != PlayerReach::Answering)
        return view;
    const PlayerStatus status = ReadStatus(session_);
    if (session_.Reach() != PlayerReach::Answering)
        return view;
    view.running = true;
    view.muted = status.muted;
    view.tip = TipText(status.artist, status.title, status.playState);
    return view;
}

// A long title is cut, never the play state on the line below it.
std::wstring TipText(const std::string& artist, const std::string& title, long playState) {
    const char* name = PlayerFacts::PlayStateName(playState);
    const std::wstring state = L"\n" + Utf8ToWide(name ? name : "Unknown state");
    std::wstring playing = Utf8ToWide(artist) + L" \u2013 " + Utf8ToWide(title);
    const size_t room = kTipCharacters - state.size();
    if (playing.size() > room) {
        playing.resize(room - 1);
        if (IS_HIGH_SURROGATE(playing.back()))
            playing.pop_back();
        playing += L"\u2026";
    }
    return playing + state;
}
