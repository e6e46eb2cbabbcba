#include "PlayerRemote.h"

#include "ActionSending.h"
#include "AnsiText.h"
#include "PlayerFacts.h"
#include "StatusReading.h"

namespace {

constexpr size_t kTipCharacters = 127;
// The album line leaves the playing line at least half of the room.
constexpr size_t kAlbumCharacters = 48;

const wchar_t kNoPlayerTip[] = L"Quavera is not running";
const wchar_t kHungPlayerTip[] = L"Quavera does not answer";

// Cut to at most room characters, an ellipsis marking the cut, never half a surrogate pair.
std::wstring Cut(std::wstring text, size_t room) {
    if (text.size() <= room)
        return text;
    text.resize(room - 1);
    if (IS_HIGH_SURROGATE(text.back()))
        text.pop_back();
    return text + L"\u2026";
}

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
    view.tip = TipText(status.artist, status.title, fileDetails_.DetailsFor(status.file).album,
                       status.playState);
    return view;
}

// A long title or album is cut, never the play state on the last line.
std::wstring TipText(const std::string& artist, const std::string& title, const std::string& album,
                     long playState) {
    const char* name = PlayerFacts::PlayStateName(playState);
    const std::wstring state = L"\n" + Utf8ToWide(name ? name : "Unknown state");
    const std::wstring albumLine =
        album.empty() ? std::wstring() : L"\n" + Cut(Utf8ToWide(album), kAlbumCharacters);
    const std::wstring playing = Utf8ToWide(artist) + L" \u2013 " + Utf8ToWide(title);
    return Cut(playing, kTipCharacters - state.size() - albumLine.size()) + albumLine + state;
}
