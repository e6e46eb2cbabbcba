// `listens status`'s lines: each service's state from its switch and its kept secret, and its
// queue.
#include "ListensStatusText.h"

#include <gtest/gtest.h>

namespace {

// Compares the line RenderListensStatus writes for a service with the exact text expected. A
// service switched off reads as off whatever else is set; one switched on is unavailable if it
// carries a reason, and signed out if its secret is gone. A queue of -1 reads as no history yet,
// and refusals appear only above zero.
TEST(ListensStatusText, EachServiceSaysItsStateAndQueue) {
    const struct {
        ServiceStatus service;
        const char* line;
    } cases[] = {
        {{"listenbrainz", true, true, "https://api.listenbrainz.org/1", 3, 1, ""},
         "listenbrainz: on at https://api.listenbrainz.org/1, 3 waiting, 1 refused for good\n"},
        {{"listenbrainz", true, false, "https://api.listenbrainz.org/1", 12, 0, ""},
         "listenbrainz: signed out (sign in again to send), 12 waiting\n"},
        {{"lastfm", false, false, "", 0, 0, ""}, "lastfm: off, 0 waiting\n"},
        {{"lastfm", false, true, "", -1, 0, ""}, "lastfm: off, no history yet\n"},
        {{"lastfm", true, true, "", 4, 0, "No Last.fm API key in this build"},
         "lastfm: unavailable (No Last.fm API key in this build), 4 waiting\n"},
        {{"lastfm", false, false, "", 4, 0, "No Last.fm API key in this build"},
         "lastfm: off, 4 waiting\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenderListensStatus({c.service}), c.line);
    // Several services give their lines in the order passed, with nothing between.
    EXPECT_EQ(RenderListensStatus({cases[2].service, cases[3].service}),
              std::string(cases[2].line) + cases[3].line);
}

} // namespace
