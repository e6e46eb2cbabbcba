// quavera-web's texts: the command bodies it takes, the JSON it answers, the token texts and
// its command line.
#include "AccessToken.h"
#include "ApiJson.h"
#include "QuaveraProtocol.h"
#include "WebOptions.h"

#include <gtest/gtest.h>

namespace {

struct BodyCase {
    const char* body;
    bool taken;
    int code; // of a taken player command
    int argument;
    const char* error;
};

TEST(WebCommandBody, BodiesAreTakenWithQuaveraCtlsNamesAndRanges) {
    const BodyCase cases[] = {
        {R"({"command":"next"})", true, PC_NEXT, 0, ""},
        {R"({"command":"NEXT"})", true, PC_NEXT, 0, ""},
        {R"({"command":"volume","value":40})", true, PC_SET_VOLUME, 40, ""},
        {R"({"command":"volume","value":"40"})", true, PC_SET_VOLUME, 40, ""},
        {R"({"command":"play","value":3})", true, PC_PLAY, 3, ""},
        {R"({"command":"seek","value":95})", true, PC_SEEK, 95, ""},
        {R"({"command":"repeat","value":"all"})", true, PC_SET_REPEAT, 3, ""},
        {R"({"command":"drive","value":"d"})", true, PC_SELECT_DRIVE, 'D', ""},
        {R"({"command":"volume","value":101})", false, 0, 0, "volume: 101 is outside 0..100"},
        {R"({"command":"volume","value":-1})", false, 0, 0, "volume: -1 is outside 0..100"},
        {R"({"command":"volume","value":40.5})", false, 0, 0,
         "\"value\" must be a whole number or a text"},
        {R"({"command":"volume","value":1e99})", false, 0, 0,
         "\"value\" must be a whole number or a text"},
        {R"({"command":"seek","value":18446744073709551615})", false, 0, 0,
         "seek: '18446744073709551615' is not a whole number"},
        {R"({"command":"volume","value":null})", false, 0, 0,
         "\"value\" must be a whole number or a text"},
        {R"({"command":"volume","value":[40]})", false, 0, 0,
         "\"value\" must be a whole number or a text"},
        {R"({"command":"volume"})", false, 0, 0, "volume needs a value"},
        {R"({"command":"next","value":1})", false, 0, 0, "next takes no value"},
        {R"({"command":"shuffle"})", false, 0, 0, "unknown command 'shuffle'"},
        {R"({"command":5})", false, 0, 0, "\"command\" must name a command, e.g. \"next\""},
        {R"({"value":5})", false, 0, 0, "\"command\" must name a command, e.g. \"next\""},
        {R"({"command":"next","vaule":1})", false, 0, 0, "unknown member \"vaule\""},
        {R"(["next"])", false, 0, 0,
         "the body must be a JSON object such as {\"command\": \"next\"}"},
        {R"({"command":"next")", false, 0, 0,
         "the body must be a JSON object such as {\"command\": \"next\"}"},
        {"", false, 0, 0, "the body must be a JSON object such as {\"command\": \"next\"}"},
        {R"({"command":"launch","value":1})", false, 0, 0, "launch takes no value"},
    };
    for (const BodyCase& c : cases) {
        CommandRequest request;
        std::string error;
        EXPECT_EQ(ReadCommandBody(c.body, request, error), c.taken) << c.body;
        EXPECT_EQ(error, c.error) << c.body;
        if (c.taken) {
            EXPECT_FALSE(request.launch) << c.body;
            EXPECT_EQ(request.action.code, c.code) << c.body;
            EXPECT_EQ(request.action.argument, c.argument) << c.body;
        }
    }
}

TEST(WebCommandBody, MuteAndLaunchAreTheirOwnKinds) {
    CommandRequest request;
    std::string error;
    ASSERT_TRUE(ReadCommandBody(R"({"command":"mute","value":"on"})", request, error));
    EXPECT_EQ(request.action.kind, ActionKind::Mute);
    EXPECT_EQ(request.action.mute, MuteChange::On);
    ASSERT_TRUE(ReadCommandBody(R"({"command":"launch"})", request, error));
    EXPECT_TRUE(request.launch);
}

TEST(WebApiJson, ListsAreObjectsAndPlayerTextsStayValidJson) {
    EXPECT_EQ(TracksJson({"A \"quoted\" title", "Caf\xc3\xa9"}),
              "{\"tracks\":[\"A \\\"quoted\\\" title\",\"Caf\xc3\xa9\"]}\n");
    EXPECT_EQ(TracksJson({"bad \xff byte"}), "{\"tracks\":[\"bad \xef\xbf\xbd byte\"]}\n");
    EXPECT_EQ(DrivesJson({{"C:", false}, {"D:", true}}),
              "{\"drives\":[{\"drive\":\"C:\",\"current\":false},{\"drive\":\"D:\","
              "\"current\":true}]}\n");
    PlayerStatus status;
    status.versionMajor = 5;
    status.versionMinor = 1;
    status.versionBuild = 10;
    EXPECT_EQ(VersionJson(status), "{\"version\":\"5.1.10\"}\n");
    EXPECT_EQ(ErrorJson("no\nplayer"), "{\"error\":\"no\\nplayer\"}\n");
}

TEST(WebAccessToken, TokensAreComparedWholeAndFoundWhereClientsPutThem) {
    const unsigned char bytes[kTokenBytes] = {0x00, 0x01, 0xab, 0xff, 0, 0, 0, 0,
                                              0,    0,    0,    0,    0, 0, 0, 0x10};
    const std::string token = TokenText(bytes);
    EXPECT_EQ(token, "0001abff000000000000000000000010");
    EXPECT_TRUE(IsTokenText(token));
    EXPECT_FALSE(IsTokenText("0001ABFF000000000000000000000010"));
    EXPECT_FALSE(IsTokenText(token + "0"));
    EXPECT_TRUE(SameToken(token, token));
    EXPECT_FALSE(SameToken(token.substr(0, 31), token));
    EXPECT_FALSE(SameToken(token + "0", token));
    EXPECT_FALSE(SameToken("", ""));
    EXPECT_EQ(BearerToken("  Bearer  abc "), "abc");
    EXPECT_EQ(BearerToken("Basic abc"), "");
    EXPECT_EQ(CookieToken("x=1; quavera_token=abc; y=2"), "abc");
    EXPECT_EQ(CookieToken("my_quavera_token=abc"), "");
    EXPECT_EQ(QueryToken("/overlay?font=3&token=abc&x"), "abc");
    EXPECT_EQ(QueryToken("/overlay?notoken=abc"), "");
    EXPECT_EQ(TargetPath("/overlay?token=abc"), "/overlay");
    const std::pair<const char*, const char*> addresses[] = {
        {"/overlay?token=abc", "/overlay"},
        {"/overlay?font=40&token=abc&hide=stopped", "/overlay?font=40&hide=stopped"},
        {"/?token=abc&token=def", "/"},
        {"/overlay?tokens=1&token=abc", "/overlay?tokens=1"},
        {"/?&&token=abc&", "/"},
        {"/overlay", "/overlay"},
    };
    for (const auto& address : addresses)
        EXPECT_EQ(TargetWithoutToken(address.first), address.second) << address.first;
}

struct OptionsCase {
    std::vector<std::string> args;
    bool taken;
    const char* address;
    unsigned port;
    const char* error;
};

TEST(WebOptions, TheCommandLineIsCheckedWhole) {
    const OptionsCase cases[] = {
        {{}, true, "127.0.0.1", 8975, ""},
        {{"--listen", "0.0.0.0:80"}, true, "0.0.0.0", 80, ""},
        {{"--listen", "[::1]:9000"}, true, "::1", 9000, ""},
        {{"--listen", "::1:9000"}, false, "", 0, ""},
        {{"--listen", "example.com:80"}, false, "", 0, ""},
        {{"--listen", "127.0.0.1:0"}, false, "", 0, ""},
        {{"--listen", "127.0.0.1:65536"}, false, "", 0, ""},
        {{"--listen", "127.0.0.1"}, false, "", 0, ""},
        {{"--interval", "10"},
         false,
         "",
         0,
         "--interval takes milliseconds from 50 to 60000, not '10'"},
        {{"--timeout", "x"}, false, "", 0, "--timeout takes milliseconds from 1 to 60000, not 'x'"},
        {{"--token-file"}, false, "", 0, "--token-file needs a value"},
        {{"--port", "1"}, false, "", 0, "unknown argument '--port'"},
    };
    for (const OptionsCase& c : cases) {
        WebOptions options;
        std::string error;
        const std::string what = c.args.empty() ? "(none)" : c.args[0] + " " + c.args.back();
        EXPECT_EQ(ParseWebOptions(c.args, options, error), c.taken) << what;
        if (c.taken) {
            EXPECT_EQ(options.address, c.address) << what;
            EXPECT_EQ(options.port, c.port) << what;
        } else if (*c.error) {
            EXPECT_EQ(error, c.error) << what;
        } else {
            EXPECT_NE(error, "") << what;
        }
    }
}

TEST(WebOptions, OnlyLoopbackAddressesGoWithoutAToken) {
    EXPECT_TRUE(IsLoopbackAddress("127.0.0.1"));
    EXPECT_TRUE(IsLoopbackAddress("127.4.5.6"));
    EXPECT_TRUE(IsLoopbackAddress("::1"));
    EXPECT_FALSE(IsLoopbackAddress("0.0.0.0"));
    EXPECT_FALSE(IsLoopbackAddress("192.168.1.5"));
    EXPECT_FALSE(IsLoopbackAddress("::"));
}

} // namespace
