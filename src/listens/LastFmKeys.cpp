/*
 * Takes both halves from one source and never mixes them: a key in the settings without its secret
 * gives way to the build's whole pair.
 */
#include "LastFmKeys.h"

LastFmApp ChosenLastFmApp(const LastFmApp& fromSettings, const LastFmApp& fromBuild) {
    if (!fromSettings.key.empty() && !fromSettings.secret.empty())
        return fromSettings;
    return fromBuild;
}

std::string LastFmUnavailable(const LastFmApp& app) {
    if (app.key.empty())
        return "No Last.fm API key in this build (nor a key and secret in tray.ini's [lastfm])";
    if (app.secret.empty())
        return "No Last.fm shared secret in this build beside its API key";
    return "";
}
