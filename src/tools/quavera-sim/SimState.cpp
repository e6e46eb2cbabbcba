/*
 * Turns a field code into one number taken from the player model, the main window or the message
 * counters. Reading changes none of them, so a test can ask repeatedly without disturbing what it
 * measures. A new field needs a case here as well as its code in the header, or it is answered as
 * unknown.
 */
#include "SimState.h"

#include "SimTestMessages.h"

LRESULT ReadSimState(WPARAM field, const PlayerModel& model, HWND mainWindow,
                     const SimCounters& counters) {
    switch (field) {
    case SIM_STATE_PLAY_STATE:
        return model.PlayState();
    case SIM_STATE_TRACK_NUMBER:
        return model.TrackNumber();
    case SIM_STATE_TRACK_COUNT:
        return model.TrackCount();
    case SIM_STATE_POSITION_MS:
        return model.PositionMs();
    case SIM_STATE_LENGTH_MS:
        return model.LengthMs();
    case SIM_STATE_VOLUME:
        return model.Volume();
    case SIM_STATE_MUTE:
        return model.Muted() ? 1 : 0;
    case SIM_STATE_REPEAT:
        return model.RepeatIndex();
    case SIM_STATE_RANDOM:
        return model.RandomIndex();
    case SIM_STATE_MEDIA_MODE:
        return model.MediaMode();
    case SIM_STATE_CURRENT_DRIVE:
        return model.CurrentDriveLetter();
    case SIM_STATE_LIST_GENERATION:
        return model.ListGeneration();
    case SIM_STATE_OPEN_COUNT:
        return model.OpenCount();
    case SIM_STATE_EJECT_COUNT:
        return model.EjectCount();
    case SIM_STATE_MAIN_VISIBLE:
        // Windows keeps a minimised window's visible style, so such a window can answer 1 here and
        // 1 to the iconic field as well.
        return IsWindowVisible(mainWindow) ? 1 : 0;
    case SIM_STATE_MAIN_ICONIC:
        return IsIconic(mainWindow) ? 1 : 0;
    case SIM_STATE_COMMAND_COUNT:
        return counters.commands;
    case SIM_STATE_REFUSED_COUNT:
        return counters.refused;
    case SIM_STATE_QUERY_COUNT:
        return counters.queries;
    case SIM_STATE_UNKNOWN_COUNT:
        return counters.unknown;
    case SIM_STATE_DISC_LOADED:
        return model.DiscLoaded() ? 1 : 0;
    // The answer is -1, which cannot be confused with the 0 or 1 of the yes-or-no fields.
    default:
        return SIM_STATE_UNKNOWN;
    }
}
