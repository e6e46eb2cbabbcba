#include "PlayerRemote.h"

#include "ActionSending.h"
#include "AnsiText.h"
#include "PlayerFacts.h"
#include "StatusReading.h"

namespace {

constexpr size_t kTipCharacters = 127;

const wchar_t kNoPlayerTip[] = L"Quavera is not running";
const wchar_t kHungPlayerTip[] = L"Quavera does not answer";

} // namespace

bool PlayerRemote::CarryOut(const std::string& actionName) {
    PlayerAction action;
    std::string refused;
    if (!MakeNamedAction(actionName, nullptr, action, refused))
        return false;
    if (session_.Connect() != PlayerReach::Answering)
        return false;
    SendAction(session_, action);
    return true;
}

TrayView PlayerRemote::Read() {
    TrayView view;
    view.tip = kNoPlayerTip;
    PlayerReach reach = session_.Connect();
    PlayerStatus status;
    if (reach == PlayerReach::Answering) {
        status = ReadStatus(session_);
        reach = session_.Reach();
    }
    if (reach != PlayerReach::Answering) {
        view.present = reach == PlayerReach::Hung;
        if (view.present)
            view.tip = kHungPlayerTip;
        return view;
    }
    view.present = true;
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
