/*
 * Looks up the player window once and sends every query and command to that stored handle, so
 * Connect has to run before the others.
 */
#include "PlayerSession.h"

PlayerReach PlayerSession::Connect() {
    inbox_.Clear();
    player_ = link_.Find();
    return player_ ? PlayerReach::Answering : PlayerReach::Absent;
}

PlayerReach PlayerSession::Reach() const {
    // Tested first: a hung player's window still exists, so IsWindow alone would report it as
    // answering.
    if (link_.GaveUp(player_))
        return PlayerReach::Hung;
    return IsWindow(player_) ? PlayerReach::Answering : PlayerReach::Absent;
}

long PlayerSession::Ask(LPARAM code) {
    return link_.Query(player_, (WPARAM)inbox_.Handle(), code);
}

long PlayerSession::AskPlain(LPARAM code) {
    return link_.Query(player_, 0, code);
}

void PlayerSession::Command(WORD code, int argument) {
    link_.Command(player_, code, argument);
}

void PlayerSession::SetMode(WPARAM mode) {
    link_.SetMode(player_, mode);
}
