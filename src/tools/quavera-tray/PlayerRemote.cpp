#include "PlayerRemote.h"

#include "ActionSending.h"
#include "AnsiText.h"
#include "PlayerFacts.h"
#include "TextHelpers.h"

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

std::wstring TipLine(const std::string& text) {
    return Utf8ToWide(OneLine(text));
}

} // namespace

TrayView ViewOf(const PlayerReading& reading) {
    TrayView view;
    view.present = reading.reach != PlayerReach::Absent;
    view.tip = view.present ? kHungPlayerTip : kNoPlayerTip;
    if (!reading.status)
        return view;
    const PlayerStatus& status = *reading.status;
    view.running = true;
    view.muted = status.muted;
    view.playState = status.playState;
    view.tip = TipText(status.artist, status.title, status.details.album, status.playState);
    return view;
}

bool ValuelessAction(const std::string& actionName, PlayerAction& action) {
    std::string refused;
    return MakeNamedAction(actionName, nullptr, action, refused);
}

bool CarryOut(PlayerSession& session, const std::string& actionName) {
    PlayerAction action;
    return ValuelessAction(actionName, action) && CarryOut(session, action);
}

bool CarryOut(PlayerSession& session, const PlayerAction& action) {
    if (session.Connect() != PlayerReach::Answering)
        return false;
    SendAction(session, action);
    return true;
}

// A long title or album is cut, never the play state on the last line.
std::wstring TipText(const std::string& artist, const std::string& title, const std::string& album,
                     long playState) {
    const char* name = PlayerFacts::PlayStateName(playState);
    const std::wstring state = L"\n" + Utf8ToWide(name ? name : "Unknown state");
    const std::wstring albumLine =
        album.empty() ? std::wstring() : L"\n" + Cut(TipLine(album), kAlbumCharacters);
    const std::wstring playing = TipLine(artist) + L" \u2013 " + TipLine(title);
    return Cut(playing, kTipCharacters - state.size() - albumLine.size()) + albumLine + state;
}
