/*
 * Keeps the window that Connect found and sends everything to it through PlayerLink, so Connect
 * has to come first.
 */
#include "PlayerSession.h"

#include "PlayerLink.h"

PlayerReach PlayerSession::Connect() {
    // Drops the records of an earlier round, so that a repeated Connect cannot hand out old ones.
    inbox_.Clear();
    player_ = PlayerLink::Find();
    return player_ ? PlayerReach::Answering : PlayerReach::Absent;
}

PlayerReach PlayerSession::Reach() const {
    // Tested before IsWindow, because a hung player's window still exists.
    if (PlayerLink::GaveUp(player_))
        return PlayerReach::Hung;
    return IsWindow(player_) ? PlayerReach::Answering : PlayerReach::Absent;
}

long PlayerSession::Ask(LPARAM code) {
    return PlayerLink::Query(player_, (WPARAM)inbox_.Handle(), code);
}

long PlayerSession::AskPlain(LPARAM code) {
    return PlayerLink::Query(player_, 0, code);
}

void PlayerSession::Command(WORD code, int argument) {
    PlayerLink::Command(player_, code, argument);
}

void PlayerSession::SetMode(WPARAM mode) {
    PlayerLink::SetMode(player_, mode);
}
