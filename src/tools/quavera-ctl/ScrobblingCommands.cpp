/*
 * Signs in to and out of ListenBrainz and reports the state of both scrobbling services. A sign-in
 * settles the server's address, reads the token, has the server check it, keeps it, and switches
 * the service on last, so a failure on the way leaves the switch alone. The status combines three
 * sources: tray.ini for the switches, the secret files for being signed in, and the history
 * database for the queues.
 */
#include "ScrobblingCommands.h"

#include "AnsiText.h"
#include "ExitReports.h"
#include "HistoryDatabase.h"
#include "HistoryPlace.h"
#include "HistoryStore.h"
#include "LastFmCommands.h"
#include "LastFmKeys.h"
#include "LastFmSignIn.h"
#include "ListenBrainzAddress.h"
#include "ListenBrainzClient.h"
#include "ListensStatusText.h"
#include "SecretFile.h"
#include "SettingsFile.h"
#include "TextOutput.h"
#include "TokenInput.h"

#include <windows.h>

namespace {

int Refuse(const std::string& why, int code) {
    WriteError("quavera-ctl: " + why + "\n");
    return code;
}

// An empty base stands for the default server; it is replaced at the point of use and stays empty
// in the settings.
std::string BaseOrDefault(const std::string& base) {
    return base.empty() ? kListenBrainzDefaultBase : base;
}

// The token's bytes wiped before its memory is given back.
struct WipedOnExit {
    // A reference, so that the wipe reaches the buffer the string holds at the end, not the one it
    // had when the guard was made. An empty string is fine: the size is 0 and nothing is written.
    std::string& text;
    ~WipedOnExit() { SecureZeroMemory(&text[0], text.size()); }
};

} // namespace

int RunListenBrainzSignIn(const std::string& givenBase) {
    SettingsFile file;
    TraySettings settings = file.Load();
    // A base given on the command line wins over the one in tray.ini.
    const std::string base = givenBase.empty() ? settings.listenBrainzBase : givenBase;
    std::string root, error;
    // The address is settled before the token is asked for, so a bad one is refused before the
    // user has typed a secret.
    if (!ListenBrainzApiRoot(BaseOrDefault(base), root, error))
        return Refuse("tray.ini's ListenBrainz base: " + error, kExitUsage);
    std::string token;
    // Made before the token is read, so that each return below wipes it. It must stay declared
    // after token: locals are destroyed in reverse order, so the wipe runs while the string still
    // exists.
    const WipedOnExit wiped{token};
    if (!ReadSecretLine("ListenBrainz token (not shown): ", token, error))
        return Refuse(error, kExitSignIn);
    const TokenCheck check = ListenBrainzClient(root, token).ValidateToken();
    // No answer and a refusal are kept apart: the first says nothing about the token, so it is
    // tested before valid is looked at.
    if (!check.answered)
        return Refuse("the token could not be checked at " + root + ": " + check.error,
                      kExitSignIn);
    if (!check.valid)
        return Refuse(root + " refused this token; nothing was kept", kExitSignIn);
    // Reached just for a token the server accepted, so a mistyped one is not kept.
    if (!KeepSecret(SecretPath(kListenBrainzTokenFile), token, error))
        return Refuse("the token could not be kept: " + error, kExitSignIn);
    settings.listenBrainzOn = true;
    // The base is stored as chosen, not the root worked out from it. An empty one therefore stays
    // empty and goes on meaning the default.
    settings.listenBrainzBase = base;
    if (!file.Save(settings))
        return Refuse("the token is kept, but tray.ini could not be written to switch "
                      "ListenBrainz on",
                      kExitSignIn);
    WriteOut("signed in to " + root + " as " + check.userName + "; listens go there\n");
    return kExitDone;
}

int RunListenBrainzSignOut() {
    // As with Last.fm, the secret goes first; if that fails, tray.ini is not touched.
    if (!ForgetSecret(SecretPath(kListenBrainzTokenFile)))
        return Refuse("the kept token could not be removed", kExitSignIn);
    SettingsFile file;
    TraySettings settings = file.Load();
    settings.listenBrainzOn = false;
    if (!file.Save(settings))
        return Refuse("the token is forgotten, but tray.ini could not be written to switch "
                      "ListenBrainz off",
                      kExitSignIn);
    WriteOut("signed out of ListenBrainz; the listens waiting stay in the history\n");
    return kExitDone;
}

int RunListensStatus() {
    const TraySettings settings = SettingsFile().Load();
    // Signed in means here that a kept secret could be read, not that the server still accepts it.
    // The -1 is what stays, and prints as "no history yet", when there is no database to count
    // from.
    ServiceStatus listenBrainz{"listenbrainz",
                               settings.listenBrainzOn,
                               !ReadSecret(SecretPath(kListenBrainzTokenFile)).empty(),
                               "",
                               -1,
                               0,
                               ""};
    std::string root, error;
    // A base that cannot be used does not end the report: where stays empty, and an enabled,
    // signed-in service prints plain "on".
    if (ListenBrainzApiRoot(BaseOrDefault(settings.listenBrainzBase), root, error))
        listenBrainz.where = root;
    ServiceStatus lastFm{"lastfm",
                         settings.lastFmOn,
                         !ReadSecret(SecretPath(kLastFmSessionFile)).empty(),
                         LastFmRoot(),
                         -1,
                         0,
                         LastFmUnavailable(ChosenApp(settings))};
    std::string path;
    // Having no history file is not an error here, unlike in RunHistory; both counts stay at -1
    // and the exit code is still 0.
    if (HistoryPath(false, path, error) &&
        GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
        try {
            const Database db = OpenHistoryForReading(path);
            // Pointers let the loop fill in the two statuses themselves, and comparing the address
            // tells which service's queue to read.
            for (ServiceStatus* service : {&listenBrainz, &lastFm}) {
                const QueueState queue = ReadQueueState(
                    db, service == &listenBrainz ? Service::ListenBrainz : Service::LastFm);
                service->waiting = queue.waiting;
                service->rejected = queue.rejected;
            }
        } catch (const SqlError& failure) {
            // An unreadable database ends the command before anything is printed, so the states
            // are not shown without their queues.
            return Refuse(std::string("cannot read the listening history: ") + failure.what(),
                          kExitNoHistory);
        }
    }
    // The braces copy both statuses, so this has to come after the counts are filled in.
    if (!WriteOut(RenderListensStatus({listenBrainz, lastFm}))) {
        ReportOutputFailed("");
        return kExitOutputFailed;
    }
    return kExitDone;
}
