/*
 * Turns a PlayerAction into calls on the session, chosen by its kind. Plain commands and mode
 * switches are sent as they stand, while mute and volume steps may first ask the player for its
 * present state.
 */
#include "ActionSending.h"

#include "QuaveraProtocol.h"

namespace {

void ChangeMute(PlayerSession& session, MuteChange change) {
    if (change != MuteChange::Toggle) {
        const bool muted = session.Ask(PQ_MUTE) != 0;
        // When the state already matches the wish, a toggle would reverse it, so nothing is sent.
        if (muted == (change == MuteChange::On))
            return;
    }
    session.Command(PC_MUTE, 0);
}

void StepVolume(PlayerSession& session, int step) {
    // The sum is clamped before it is sent: 98 + 5 = 103 becomes 100, and 3 - 5 = -2 becomes 0.
    const long volume = session.Ask(PQ_VOLUME) + step;
    session.Command(PC_SET_VOLUME, volume < 0                ? 0
                                   : volume > kVolumeMaximum ? (int)kVolumeMaximum
                                                             : (int)volume);
}

} // namespace

void SendAction(PlayerSession& session, const PlayerAction& action) {
    switch (action.kind) {
    case ActionKind::Command:
        session.Command((WORD)action.code, action.argument);
        break;
    case ActionKind::SetMode:
        session.SetMode((WPARAM)action.argument);
        break;
    case ActionKind::Mute:
        ChangeMute(session, action.mute);
        break;
    case ActionKind::VolumeStep:
        StepVolume(session, action.argument);
        break;
    }
}
