// Which Last.fm credentials are used, and what a user is told without them.
#include "LastFmKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(LastFmKeys, TheSettingsWholePairWinsElseTheBuildsAndWithoutOneItSaysWhy) {
    const LastFmApp build = {"b1", "b2"};
    const LastFmApp none = {"", ""};
    const struct {
        LastFmApp settings;
        LastFmApp build;
        LastFmApp chosen;
        const char* unavailable; // a part of it; empty: usable
    } cases[] = {
        {{"s1", "s2"}, build, {"s1", "s2"}, ""},
        {{"s1", ""}, build, build, ""},
        {{"", "s2"}, build, build, ""},
        {none, build, build, ""},
        {{"s1", "s2"}, none, {"s1", "s2"}, ""},
        {none, none, none, "No Last.fm API key in this build"},
        {{"s1", ""}, none, none, "No Last.fm API key in this build"},
        {none, {"b1", ""}, {"b1", ""}, "No Last.fm shared secret"},
    };
    for (const auto& c : cases) {
        const LastFmApp chosen = ChosenLastFmApp(c.settings, c.build);
        const std::string row = c.settings.key + "/" + c.settings.secret + " over " + c.build.key +
                                "/" + c.build.secret;
        EXPECT_EQ(chosen.key, c.chosen.key) << row;
        EXPECT_EQ(chosen.secret, c.chosen.secret) << row;
        const std::string why = LastFmUnavailable(chosen);
        if (*c.unavailable == '\0')
            EXPECT_EQ(why, "") << row;
        else
            EXPECT_NE(why.find(c.unavailable), std::string::npos) << row << ": " << why;
    }
}

// The build under test is configured without credentials (none may be in a test tree).
TEST(LastFmKeys, ABuildMadeWithoutThemHasNone) {
    EXPECT_NE(LastFmUnavailable(BuildLastFmApp()), "");
}

} // namespace
