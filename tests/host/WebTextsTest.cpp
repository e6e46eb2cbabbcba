// quavera-web's texts: the command bodies it takes, the JSON it answers, the token texts, the
// refusal log's lines, its command line and the addresses it prints for this computer.
#include "AccessToken.h"
#include "ApiJson.h"
#include "JsonBody.h"
#include "QuaveraProtocol.h"
#include "RefusalLine.h"
#include "ThisComputerLinks.h"
#include "WebOptions.h"

#include <gtest/gtest.h>

namespace {

// One row is one body and its expected outcome. The code and argument count only when the body is
// taken; the error is compared in every row and is empty for a taken body.
struct BodyCase {
    const char* body;
    bool taken;
    int code; // of a taken player command
    int argument;
    const char* error;
};

TEST(WebCommandBody, BodiesAreTakenWithQuaveraCtlsNamesAndRanges) {
    // The rows fix conversions as well as ranges: 40 and "40" both give argument 40, "all" gives
    // 3, and a lower-case "d" gives 'D'. 18446744073709551615 is 2^64-1 and passes as a whole
    // number in the body, so its refusal names seek and quotes the digits, while 40.5 and 1e99 are
    // refused for their form before any command's range matters.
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
        // Both are made anew for each row, so a code or an error left by one body cannot make the
        // next row pass.
        CommandRequest request;
        std::string error;
        EXPECT_EQ(ReadCommandBody(c.body, request, error), c.taken) << c.body;
        // Checked for taken bodies too: success must leave the error empty.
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
    // ASSERT rather than EXPECT, since the fields below mean nothing when the body was refused.
    ASSERT_TRUE(ReadCommandBody(R"({"command":"mute","value":"on"})", request, error));
    EXPECT_EQ(request.action.kind, ActionKind::Mute);
    EXPECT_EQ(request.action.mute, MuteChange::On);
    // The request still holds the mute read above, so from here only the launch flag is looked at.
    ASSERT_TRUE(ReadCommandBody(R"({"command":"launch"})", request, error));
    EXPECT_TRUE(request.launch);
}

// What the JSON library alone would take: the part before a NUL, the last of two members of one
// name.
TEST(WebCommandBody, ABodyIsExactlyOneJsonValueWithoutRepeatedNames) {
    using namespace std::string_literals;
    // The bodies are std::string because a plain C string would end at the NUL and hide what
    // follows it. White space after the value is allowed, a second value is not. Names must be
    // unique within one object only: {"a":1,"a":2} is refused even when nested, but two objects in
    // an array may both use "a", and an outer "b" may follow an inner one.
    const std::pair<std::string, bool> cases[] = {
        {R"({"command":"volume","value":81})"s, true},
        {"{\"command\":\"volume\",\"value\":81} \r\n\t"s, true},
        {R"({"command":"volume","value":81})"s + '\0' + "anything", false},
        {R"({"command":"volume","value":81})"s + '\0', false},
        {R"({"command":"volume","value":81} {})"s, false},
        {R"({"command":"volume","value":81}x)"s, false},
        {R"({"command":"fly","command":"volume","value":81})"s, false},
        {R"({"command":"volume","value":81,"value":20})"s, false},
        {R"({"command":"next","value":{"a":1,"a":2}})"s, false},
        {R"([{"a":1},{"a":2}])"s, true},
        {R"({"a":{"b":1},"b":2})"s, true},
        {R"({"a":1,"b":{"a":2}})"s, true},
    };
    // This judges the parsing alone, so an array or an object with no command passes here although
    // ReadCommandBody would refuse it.
    for (const auto& [body, taken] : cases)
        EXPECT_EQ(!ParsedJsonBody(body).is_discarded(), taken) << body;
    CommandRequest request;
    std::string error;
    // Cut at its NUL, this body would be a valid volume command, so the refusal shows that the
    // whole length reaches the parser.
    EXPECT_FALSE(
        ReadCommandBody(R"({"command":"volume","value":81})"s + '\0' + "x", request, error));
    // Taking the last "command" would give a valid volume 81; the repeated name must be refused
    // instead.
    EXPECT_FALSE(
        ReadCommandBody(R"({"command":"fly","command":"volume","value":81})", request, error));
    EXPECT_FALSE(error.empty());
}

TEST(WebRefusalLog, WhatAClientSentCannotMakeALineOrAControlSequence) {
    // A backslash is doubled so that a sent "\n" typed as two characters cannot be mistaken for an
    // escaped line break. The explicit length 4 keeps the NUL in its string, and the split literal
    // stops the 2 of "2J" from joining the hex escape. Bytes C2 9B are the control U+009B and are
    // escaped; C2 A0 is U+00A0, just past the controls, and stays. A lone C2 at the end has no
    // second byte to read and stays as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"two\nlines\r", "two\\nlines\\r"},
        {"tab\there", "tab\\there"},
        {"\x1b[2J\x07", "\\x1b[2J\\x07"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"csi \xc2\x9b" "2J", "csi \\u009b2J"},
        {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"}, // é and a no-break space stay
        {"cut \xc2", "cut \xc2"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(EscapedControls(text), escaped) << escaped;
    // The reason carries a line break and then text shaped like another log entry; the result must
    // remain one line, with that text plainly inside the reason.
    const std::string line = RefusalLine(
        "127.0.0.1", "POST /api/command", 400,
        "unknown member \"x\nquavera-web: refused 200 GET / from 10.0.0.1: ok\x1b[0m\"");
    EXPECT_EQ(line, "refused 400 POST /api/command from 127.0.0.1: unknown member "
                    "\"x\\nquavera-web: refused 200 GET / from 10.0.0.1: ok\\x1b[0m\"");
}

TEST(WebApiJson, ListsAreObjectsAndPlayerTextsStayValidJson) {
    EXPECT_EQ(TracksJson({"A \"quoted\" title", "Caf\xc3\xa9"}),
              "{\"tracks\":[\"A \\\"quoted\\\" title\",\"Caf\xc3\xa9\"]}\n");
    // Byte FF cannot occur in UTF-8, so it is replaced by U+FFFD (EF BF BD), which keeps the
    // answer valid for a JSON reader.
    EXPECT_EQ(TracksJson({"bad \xff byte"}), "{\"tracks\":[\"bad \xef\xbf\xbd byte\"]}\n");
    // The whole text is compared, so the order of members and the closing line break are part of
    // what is fixed.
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
    // Each byte becomes two lower-case digits with its leading zero kept: 00 01 ab ff gives
    // "0001abff", and 16 bytes give 32 digits.
    const std::string token = TokenText(bytes);
    EXPECT_EQ(token, "0001abff000000000000000000000010");
    EXPECT_TRUE(IsTokenText(token));
    EXPECT_FALSE(IsTokenText("0001ABFF000000000000000000000010"));
    EXPECT_FALSE(IsTokenText(token + "0"));
    EXPECT_TRUE(SameToken(token, token));
    EXPECT_FALSE(SameToken(token.substr(0, 31), token));
    EXPECT_FALSE(SameToken(token + "0", token));
    // Two empty texts do not match, so a token that was never set cannot be met by a request that
    // brings none.
    EXPECT_FALSE(SameToken("", ""));
    EXPECT_EQ(BearerToken("  Bearer  abc "), "abc");
    // Another scheme gives an empty text, which SameToken matches with nothing.
    EXPECT_EQ(BearerToken("Basic abc"), "");
    EXPECT_TRUE(CookiesHoldToken("x=1; quavera_token=" + token + "; y=2", token));
    // A request may carry several cookies of one name, so a stale value must not hide the right
    // one, whichever comes first.
    EXPECT_TRUE(CookiesHoldToken("quavera_token=abc; quavera_token=" + token, token));
    EXPECT_TRUE(CookiesHoldToken("quavera_token=" + token + ";quavera_token=abc", token));
    EXPECT_FALSE(CookiesHoldToken("quavera_token=abc; quavera_token=def", token));
    // The cookie's name must match whole, not merely end in the expected one; QueryToken below
    // keeps the same rule for "notoken".
    EXPECT_FALSE(CookiesHoldToken("my_quavera_token=" + token, token));
    EXPECT_FALSE(CookiesHoldToken("quavera_token=" + token.substr(1), token));
    EXPECT_FALSE(CookiesHoldToken("quavera_token=", ""));
    EXPECT_EQ(QueryToken("/overlay?font=3&token=abc&x"), "abc");
    EXPECT_EQ(QueryToken("/overlay?notoken=abc"), "");
    EXPECT_EQ(TargetPath("/overlay?token=abc"), "/overlay");
    // Each token parameter goes, the others keep their order, and the separators are tidied:
    // "/?&&token=abc&" has nothing left after the "?", so that goes too and "/" remains. A longer
    // name such as "tokens" is kept.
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

// For a refused command line, an empty error here means that some reason must be given but its
// wording is left open.
struct OptionsCase {
    std::vector<std::string> args;
    bool taken;
    const char* address;
    unsigned port;
    const char* error;
};

TEST(WebOptions, TheCommandLineIsCheckedWhole) {
    // An IPv6 address needs brackets, because "::1:9000" is itself a valid address and its port
    // could not be told apart. Host names and a missing port are refused, and ports 0 and 65536
    // lie just outside the range. No arguments at all gives the defaults.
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
        // back() must not be called on an empty list, hence the separate case.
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
    // The whole 127.x.x.x block is loopback, not just 127.0.0.1.
    EXPECT_TRUE(IsLoopbackAddress("127.4.5.6"));
    EXPECT_TRUE(IsLoopbackAddress("::1"));
    EXPECT_FALSE(IsLoopbackAddress("0.0.0.0"));
    EXPECT_FALSE(IsLoopbackAddress("192.168.1.5"));
    EXPECT_FALSE(IsLoopbackAddress("::"));
}

TEST(ThisComputerLinks, AreKeyedAndReachTheServerFromThisComputer) {
    struct Case {
        const char* listen;
        const char* origin;
    };
    const Case cases[] = {
        {"0.0.0.0", "http://127.0.0.1:8975"},       {"::", "http://[::1]:8975"},
        {"192.168.1.5", "http://192.168.1.5:8975"}, {"fe80::1", "http://[fe80::1]:8975"},
        {"127.0.0.1", "http://127.0.0.1:8975"},
    };
    for (const Case& c : cases) {
        const std::vector<ThisComputerLink> links = ThisComputerLinks(c.listen, 8975, "k3y");
        // Stops here on a wrong count, since the lines below index both links; the pairing link
        // comes first.
        ASSERT_EQ(links.size(), 2u) << c.listen;
        EXPECT_EQ(links[0].address, std::string(c.origin) + "/pair?token=k3y") << c.listen;
        EXPECT_EQ(links[1].address, std::string(c.origin) + "/overlay?token=k3y") << c.listen;
    }
    // Without a token there is nothing to key the links with, so the list is empty.
    EXPECT_TRUE(ThisComputerLinks("127.0.0.1", 8975, "").empty());
}

} // namespace
