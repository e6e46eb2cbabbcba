// What a request to quavera-web may reach: every check a request passes, in the order that
// keeps a refused request from reaching anything, with real requests as the parser reads them.
#include "AccessToken.h"
#include "RequestRules.h"
#include "Responses.h"

#include <boost/beast/core/flat_buffer.hpp>

#include <gtest/gtest.h>

namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";

// The request as the server's parser reads it from the raw bytes.
Request Parsed(const std::string& raw) {
    http::request_parser<http::string_body> parser;
    boost::system::error_code error;
    parser.put(boost::asio::buffer(raw), error);
    EXPECT_FALSE(error) << error.message() << "\n" << raw;
    return parser.release();
}

ServerIdentity Identity(const std::string& token) {
    ServerIdentity identity;
    identity.hostNames = {"192.168.1.5", "localhost", "studio-pc"};
    identity.port = 8975;
    identity.token = token;
    return identity;
}

struct RuleCase {
    const char* what;
    std::string raw;
    bool withToken;
    http::status status;
};

std::string Get(const std::string& target, const std::string& headers = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: 192.168.1.5:8975\r\n" + headers + "\r\n";
}

std::string Post(const std::string& type, const std::string& body,
                 const std::string& headers = "") {
    return "POST /api/command HTTP/1.1\r\nHost: 192.168.1.5:8975\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers + "\r\n" + body;
}

// A command whose body {} comes in one chunk, with the framing headers given.
std::string Chunked(const std::string& framing) {
    return "POST /api/command HTTP/1.1\r\nHost: 192.168.1.5:8975\r\nContent-Type: "
           "application/json\r\n" +
           framing + "\r\n2\r\n{}\r\n0\r\n\r\n";
}

const std::string kBearer = "Authorization: Bearer " + kToken + "\r\n";

TEST(WebRequestRules, EachRequestGetsTheStatusItsFirstFailingCheckGives) {
    const RuleCase cases[] = {
        {"status", Get("/api/status"), false, http::status::ok},
        {"events", Get("/api/events"), false, http::status::ok},
        {"the remote", Get("/"), false, http::status::ok},
        {"the overlay with parameters", Get("/overlay?font=40&hide=stopped"), false,
         http::status::ok},
        {"unknown path", Get("/etc/passwd"), false, http::status::not_found},
        {"a path only differing in case", Get("/API/STATUS"), false, http::status::not_found},
        {"host by machine name, any case", "GET / HTTP/1.1\r\nHost: Studio-PC:8975\r\n\r\n", false,
         http::status::ok},
        {"host localhost", "GET / HTTP/1.1\r\nHost: localhost:8975\r\n\r\n", false,
         http::status::ok},
        {"host that rebinds to us", "GET /api/status HTTP/1.1\r\nHost: evil.example:8975\r\n\r\n",
         false, http::status::misdirected_request},
        {"host on another port", "GET / HTTP/1.1\r\nHost: localhost:8976\r\n\r\n", false,
         http::status::misdirected_request},
        {"host without port means 80", "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", false,
         http::status::misdirected_request},
        {"no host", "GET / HTTP/1.0\r\n\r\n", false, http::status::misdirected_request},
        {"host with junk port", "GET / HTTP/1.1\r\nHost: localhost:89x5\r\n\r\n", false,
         http::status::misdirected_request},
        {"host as the arrival address", "GET / HTTP/1.1\r\nHost: 10.0.0.7:8975\r\n\r\n", false,
         http::status::ok},
        {"command", Post("application/json", "{}"), false, http::status::ok},
        {"command with charset", Post("Application/JSON; charset=utf-8", "{}"), false,
         http::status::ok},
        {"form-encoded command", Post("application/x-www-form-urlencoded", "command=next"), false,
         http::status::unsupported_media_type},
        {"command without a type",
         "POST /api/command HTTP/1.1\r\nHost: localhost:8975\r\n"
         "Content-Length: 2\r\n\r\n{}",
         false, http::status::unsupported_media_type},
        {"command by GET", Get("/api/command"), false, http::status::method_not_allowed},
        {"status by POST", "POST /api/status HTTP/1.1\r\nHost: localhost:8975\r\n\r\n", false,
         http::status::method_not_allowed},
        {"command from this server's page",
         Post("application/json", "{}", "Origin: http://192.168.1.5:8975\r\n"), false,
         http::status::ok},
        {"command from another site",
         Post("application/json", "{}", "Origin: http://evil.example\r\n"), false,
         http::status::forbidden},
        {"events for another site", Get("/api/events", "Origin: https://evil.example\r\n"), false,
         http::status::forbidden},
        {"a sandboxed page", Post("application/json", "{}", "Origin: null\r\n"), false,
         http::status::forbidden},
        {"no token", Get("/api/status"), true, http::status::unauthorized},
        {"bearer token", Get("/api/status", kBearer), true, http::status::ok},
        {"bearer, scheme in lower case",
         Get("/api/status", "Authorization: bearer " + kToken + "\r\n"), true, http::status::ok},
        {"wrong token",
         Get("/api/status", "Authorization: Bearer 0123456789abcdef0123456789abcdee\r\n"), true,
         http::status::unauthorized},
        {"token cut short", Get("/api/status", "Authorization: Bearer 0123456789abcdef\r\n"), true,
         http::status::unauthorized},
        {"empty bearer", Get("/api/status", "Authorization: Bearer \r\n"), true,
         http::status::unauthorized},
        {"cookie", Get("/api/events", "Cookie: a=b; quavera_token=" + kToken + "; c=d\r\n"), true,
         http::status::ok},
        {"a command needs the token", Post("application/json", "{}"), true,
         http::status::unauthorized},
        {"the token on a page", Get("/?token=" + kToken), true, http::status::ok},
        {"a wrong token on a page", Get("/?token=abc"), true, http::status::unauthorized},
        {"the token in an API address", Get("/api/status?token=" + kToken), true,
         http::status::unauthorized},
        {"a foreign host before the token", "GET / HTTP/1.1\r\nHost: evil.example:8975\r\n\r\n",
         true, http::status::misdirected_request},
        {"an unknown path needs the token too", Get("/nothing"), true, http::status::unauthorized},
        {"another page's cookie of our name first",
         Get("/api/status", "Cookie: quavera_token=" + std::string(32, 'f') +
                                "; quavera_token=" + kToken + "\r\n"),
         true, http::status::ok},
        {"our cookie in a second Cookie field",
         Get("/api/status",
             "Cookie: quavera_token=abc\r\nCookie: quavera_token=" + kToken + "\r\n"),
         true, http::status::ok},
        {"only other cookies of our name",
         Get("/api/status",
             "Cookie: quavera_token=abc; quavera_token=" + std::string(32, 'f') + "\r\n"),
         true, http::status::unauthorized},
        {"two Host fields, ours first", Get("/api/status", "Host: evil.example:8975\r\n"), false,
         http::status::bad_request},
        {"two Host fields, both ours", Get("/api/status", "Host: 192.168.1.5:8975\r\n"), false,
         http::status::bad_request},
        {"a chunked body", Chunked("Transfer-Encoding: Chunked\r\n"), false, http::status::ok},
    };
    for (const RuleCase& c : cases) {
        const Verdict verdict =
            JudgeRequest(Parsed(c.raw), Identity(c.withToken ? kToken : ""), "10.0.0.7");
        EXPECT_EQ(verdict.status, c.status) << c.what;
        EXPECT_EQ(verdict.status == http::status::ok, verdict.reason.empty()) << c.what;
    }
}

// Where a body with such a coding ends is not known, so the connection must not go on.
TEST(WebRequestRules, TransferCodingsOtherThanChunkedAloneAreRefusedAndEndTheConnection) {
    const std::string head = "POST /api/command HTTP/1.1\r\nHost: 192.168.1.5:8975\r\n"
                             "Content-Type: application/json\r\n";
    const std::string cases[] = {
        head + "Transfer-Encoding: gzip\r\nContent-Length: 2\r\n\r\n{}",
        head + "Transfer-Encoding: identity\r\nContent-Length: 2\r\n\r\n{}",
        head + "Transfer-Encoding: gzip\r\n\r\n",
        Chunked("Transfer-Encoding: gzip, chunked\r\n"),
        Chunked("Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n"),
    };
    for (const std::string& raw : cases) {
        const Verdict verdict = JudgeRequest(Parsed(raw), Identity(""), "");
        EXPECT_EQ(verdict.status, http::status::bad_request) << raw;
        EXPECT_TRUE(verdict.closes) << raw;
    }
    const Verdict twoHosts =
        JudgeRequest(Parsed(Get("/", "Host: 192.168.1.5:8975\r\n")), Identity(""), "");
    EXPECT_EQ(twoHosts.status, http::status::bad_request);
    EXPECT_FALSE(twoHosts.closes);
    EXPECT_FALSE(
        JudgeRequest(Parsed(Chunked("Transfer-Encoding: chunked\r\n")), Identity(""), "").closes);
}

TEST(WebRequestRules, RoutesLeadToTheirHandlers) {
    const std::pair<std::string, Route> cases[] = {
        {"/api/status", Route::Status},
        {"/api/cover", Route::Cover},
        {"/api/tracks", Route::Tracks},
        {"/api/drives", Route::Drives},
        {"/api/version", Route::Version},
        {"/api/events", Route::Events},
        {"/overlay", Route::Page},
        {"/api/history?limit=5", Route::History},
        {"/api/history/top", Route::HistoryTop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeRequest(Parsed(Get(c.first)), Identity(""), "").route, c.second) << c.first;
    const Verdict page = JudgeRequest(Parsed(Get("/overlay?width=300")), Identity(""), "");
    ASSERT_NE(page.page, nullptr);
    EXPECT_EQ(page.page->contentType, "text/html; charset=utf-8");
}

TEST(WebRequestRules, OnlyAPageOpenedWithTheTokenSetsTheCookie) {
    const Request request = Parsed(Get("/overlay?font=40&token=" + kToken + "&hide=stopped"));
    const Verdict verdict = JudgeRequest(request, Identity(kToken), "");
    ASSERT_EQ(verdict.status, http::status::ok);
    EXPECT_TRUE(verdict.setsCookie);
    const Response answer = TokenCookieAnswer(request, kToken);
    EXPECT_EQ(answer.result(), http::status::see_other);
    EXPECT_EQ(answer[http::field::location], "/overlay?font=40&hide=stopped");
    EXPECT_EQ(answer[http::field::set_cookie],
              "quavera_token=" + kToken + "; Path=/; Max-Age=31536000; HttpOnly; SameSite=Strict");
    EXPECT_FALSE(JudgeRequest(Parsed(Get("/", kBearer)), Identity(kToken), "").setsCookie);
}

// The pairing page shows and changes the key: a peer that is not this computer never learns it
// is there, with the key or without, and a server without a key (loopback only) has none.
TEST(WebRequestRules, PairingIsOnlyForThisComputerAndTheHomeScreenFilesForAll) {
    const std::string newKey = "POST /api/new-key HTTP/1.1\r\nHost: 192.168.1.5:8975\r\n"
                               "Content-Type: application/json\r\nContent-Length: 2\r\n" +
                               kBearer + "\r\n{}";
    const struct {
        const char* what;
        std::string raw;
        bool serverHasKey;
        bool fromThisComputer;
        http::status status;
    } cases[] = {
        {"this computer, with the key", Get("/pair", kBearer), true, true, http::status::ok},
        {"this computer, the key in the address", Get("/pair?token=" + kToken), true, true,
         http::status::ok},
        {"this computer, no key", Get("/pair"), true, true, http::status::unauthorized},
        {"another peer, with the key", Get("/pair", kBearer), true, false, http::status::not_found},
        {"another peer, no key", Get("/pair"), true, false, http::status::not_found},
        {"another peer, the key in the address", Get("/pair?token=" + kToken), true, false,
         http::status::not_found},
        {"another peer, the script", Get("/pair.js", kBearer), true, false,
         http::status::not_found},
        {"another peer, the code library", Get("/qrcode.js", kBearer), true, false,
         http::status::not_found},
        {"another peer, the key as JSON", Get("/api/pairing", kBearer), true, false,
         http::status::not_found},
        {"another peer, a new key", newKey, true, false, http::status::not_found},
        {"this computer, the key as JSON", Get("/api/pairing", kBearer), true, true,
         http::status::ok},
        {"this computer, a new key", newKey, true, true, http::status::ok},
        {"this computer, a new key by GET", Get("/api/new-key", kBearer), true, true,
         http::status::method_not_allowed},
        {"a server without a key, this computer", Get("/pair"), false, true,
         http::status::not_found},
        {"a server without a key, its JSON", Get("/api/pairing"), false, true,
         http::status::not_found},
        {"another peer, the remote with the key", Get("/", kBearer), true, false, http::status::ok},
        {"another peer, the remote without the key", Get("/"), true, false,
         http::status::unauthorized},
        {"another peer, the home-screen manifest without the key", Get("/manifest.webmanifest"),
         true, false, http::status::ok},
        {"another peer, a home-screen icon without the key", Get("/apple-touch-icon.png"), true,
         false, http::status::ok},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeRequest(Parsed(c.raw), Identity(c.serverHasKey ? kToken : ""),
                                             "192.168.1.5", c.fromThisComputer);
        EXPECT_EQ(verdict.status, c.status) << c.what;
    }
}

// A page opened with no key or an old one says how to pair again; a script or the API gets the
// plain refusal.
TEST(WebRequestRules, APageRefusedForItsKeyExplainsHowToPairAgain) {
    const Verdict page = JudgeRequest(Parsed(Get("/?token=ffffffffffffffffffffffffffffffff")),
                                      Identity(kToken), "", false);
    ASSERT_EQ(page.status, http::status::unauthorized);
    ASSERT_NE(page.page, nullptr);
    const Response answer = RefusalAnswer(11, page, false);
    EXPECT_EQ(answer[http::field::content_type], "text/html; charset=utf-8");
    EXPECT_NE(answer.body().find("key"), std::string::npos);
    for (const char* target : {"/remote.js", "/api/status"})
        EXPECT_EQ(JudgeRequest(Parsed(Get(target)), Identity(kToken), "", false).page, nullptr)
            << target;
}

TEST(WebRequestRules, RefusalsSayWhyAndNameWhatIsAllowed) {
    const Verdict verdict = JudgeRequest(Parsed(Get("/api/command")), Identity(""), "");
    const Response answer = RefusalAnswer(11, verdict, true);
    EXPECT_EQ(answer.result(), http::status::method_not_allowed);
    EXPECT_EQ(answer[http::field::allow], "POST");
    EXPECT_EQ(answer.body(), "405 Method Not Allowed: only POST is taken here\n");
    for (const auto& header : answer)
        EXPECT_NE(std::string(header.name_string()).rfind("Access-Control", 0), 0u)
            << "no CORS header may be sent";
    EXPECT_EQ(answer["X-Content-Type-Options"], "nosniff");
}

TEST(WebRequestRules, HostHeadersAreSplitIntoNameAndPort) {
    struct HostCase {
        const char* host;
        bool valid;
        const char* name;
        unsigned port;
    };
    const HostCase cases[] = {
        {"LocalHost:8975", true, "localhost", 8975},
        {"[::1]:8975", true, "::1", 8975},
        {"example", true, "example", 80},
        {"[::1", false, "", 0},
        {"host:", false, "", 0},
        {"host:123456", false, "", 0},
        {":8975", false, "", 0},
        {"[::1]x", false, "", 0},
    };
    for (const HostCase& c : cases) {
        std::string name;
        unsigned port = 0;
        EXPECT_EQ(SplitHost(c.host, name, port), c.valid) << c.host;
        if (c.valid) {
            EXPECT_EQ(name, c.name) << c.host;
            EXPECT_EQ(port, c.port) << c.host;
        }
    }
}

} // namespace
