// Last.fm's requests as they are posted: signed as the service checks (a worked example whose
// api_sig was computed apart from this code, with Python's hashlib over the same text), every
// text form-encoded so that none can add or change a field, and listens in batches of 50.
#include "LastFmScrobbles.h"
#include "Md5.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const LastFmApp kApp = {"b27832d0d184d2e9d166d7343986d745", "test-secret-425b1"};
const char kSession[] = "d580d57f32848f5dcf574d1ce18d78b2";

// Lets a test look fields up by name. The order is lost, and of two fields with the same name the
// first is kept, so a duplicate would not show here.
std::map<std::string, std::string> AsMap(const FormFields& fields) {
    return {fields.begin(), fields.end()};
}

TEST(LastFmForm, Md5IsTheStandardOne) {
    // RFC 1321's test suite.
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Eighty digits are more than MD5's 64-byte block, so this one checks that the state is
    // carried from one block into the next.
    EXPECT_EQ(Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234"
                     "567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

// Byte order puts the capital Z before the small letters, and track[10] before track[1], because
// '0' (0x30) is lower than ']' (0x5D). A sort by number or without regard to case would give
// another signature. Names and values are joined without separators, and the secret comes last.
TEST(LastFmForm, TheSignatureSortsByNameInByteOrderAndLeavesOutFormatAndCallback) {
    const FormFields fields = {{"track[1]", "a"}, {"format", "json"}, {"track[10]", "b"},
                               {"callback", "f"}, {"Zed", "z"},       {"api_key", "k"}};
    EXPECT_EQ(SignatureText(fields, "S"), "Zedzapi_keyktrack[10]btrack[1]aS");
}

// The fields go in without api_key, format and api_sig, which SignedFields adds. The signature
// covers the raw texts, so "AC/DC & Friends" is signed as it stands and encoded afterwards. The
// secret is part of the signed text but must not appear in the fields or the body.
TEST(LastFmForm, AWorkedExampleSignsAsTheServiceChecks) {
    // sorted(name + value) + secret, UTF-8, MD5: computed with hashlib.md5 on the same fields.
    const FormFields fields = {{"method", "track.scrobble"},   {"sk", kSession},
                               {"artist[0]", "Sigur Rós"},     {"track[0]", "Hoppípolla"},
                               {"timestamp[0]", "1767225600"}, {"artist[1]", "AC/DC & Friends"},
                               {"track[1]", "T.N.T.=100%"},    {"timestamp[1]", "1767225900"}};
    const auto signed_ = AsMap(SignedFields(fields, kApp));
    EXPECT_EQ(signed_.at("api_sig"), "3c8fb9f2b0395634e10a0c6a8f08e07c");
    EXPECT_EQ(signed_.at("api_key"), kApp.key);
    EXPECT_EQ(signed_.at("format"), "json");
    EXPECT_EQ(signed_.count("secret"), 0u);
    EXPECT_EQ(SignedBody(fields, kApp).find(kApp.secret), std::string::npos);
}

// An & or = inside a value has to arrive as %26 or %3D, or it would end the value and start a new
// field such as sk. A space becomes %20, not +, and a letter outside ASCII is encoded byte by
// byte: ó is %C3%B3. The name is encoded too, and the field t after it shows that the value ends
// where it should.
TEST(LastFmForm, HostileTextsCannotAddOrChangeAField) {
    const struct {
        const char* value;
        const char* encoded;
    } cases[] = {
        {"a&sk=other", "a%26sk%3Dother"},
        {"x y+z", "x%20y%2Bz"},
        {"100%", "100%25"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {"Sigur Rós", "Sigur%20R%C3%B3s"},
        {"#?/[0]", "%23%3F%2F%5B0%5D"},
        {"plain-._~", "plain-._~"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormBody({{"artist[0]", c.value}, {"t", "1"}}),
                  std::string("artist%5B0%5D=") + c.encoded + "&t=1")
            << c.value;
}

// Listens with ids from 1 to count, starting 300 seconds apart: listen 1 starts at 1767225900.
// Album, album artist, track number and length are left without a value, so a test fills in what
// it needs. The tests look for the folder in the file path to see whether the path leaks into a
// request.
std::vector<StoredListen> Listens(int count) {
    std::vector<StoredListen> listens;
    for (int i = 1; i <= count; ++i) {
        StoredListen stored;
        stored.id = i;
        stored.listen.texts = {"C:\\music\\" + std::to_string(i) + ".mp3",
                               "Title " + std::to_string(i),
                               "Artist",
                               "",
                               "",
                               0};
        stored.listen.startedAt = 1767225600 + 300 * i;
        listens.push_back(stored);
    }
    return listens;
}

TEST(LastFmScrobbles, BatchesHoldAtMostFiftyEachIndexedFromZero) {
    const ScrobblePlan plan = PlanScrobbles(Listens(120), kSession);
    ASSERT_EQ(plan.batches.size(), 3u);
    EXPECT_TRUE(plan.refused.empty());
    const std::size_t sizes[] = {50, 50, 20};
    // Runs on across the batches while i starts again at zero: listen 51 is track[0] of the second
    // batch.
    std::int64_t next = 1;
    for (std::size_t b = 0; b < 3; ++b) {
        const ScrobbleBatch& batch = plan.batches[b];
        ASSERT_EQ(batch.ids.size(), sizes[b]);
        const auto fields = AsMap(batch.fields);
        EXPECT_EQ(fields.at("method"), "track.scrobble");
        EXPECT_EQ(fields.at("sk"), kSession);
        for (std::size_t i = 0; i < sizes[b]; ++i, ++next) {
            const std::string index = "[" + std::to_string(i) + "]";
            EXPECT_EQ(batch.ids[i], next);
            EXPECT_EQ(fields.at("track" + index), "Title " + std::to_string(next));
            EXPECT_EQ(fields.at("timestamp" + index), std::to_string(1767225600 + 300 * next));
        }
        // The index just past the last one must be missing, so a batch holds no field without an
        // id to match.
        EXPECT_EQ(fields.count("track[" + std::to_string(sizes[b]) + "]"), 0u);
    }
}

// The first listen has all its details, the second just artist and title. What is unknown is left
// out of the request altogether, not sent as an empty text or a zero.
TEST(LastFmScrobbles, EachScrobbleCarriesWhatIsKnownAndNeverTheFile) {
    std::vector<StoredListen> waiting = Listens(2);
    Listen& full = waiting[0].listen;
    full.texts.album = "Takk...";
    full.texts.albumArtist = "Sigur Rós";
    full.texts.albumTrack = 3;
    // 408.7 seconds, chosen to tell rounding from cutting: rounded it is 409, cut it would be 408.
    full.lengthMs = 408700;
    // AsMap copies the fields, so the map stays valid after the temporary plan is gone.
    const auto fields = AsMap(PlanScrobbles(waiting, kSession).batches.at(0).fields);
    EXPECT_EQ(fields.at("album[0]"), "Takk...");
    EXPECT_EQ(fields.at("albumArtist[0]"), "Sigur Rós");
    EXPECT_EQ(fields.at("trackNumber[0]"), "3");
    EXPECT_EQ(fields.at("duration[0]"), "409"); // seconds
    for (const char* absent : {"album[1]", "albumArtist[1]", "trackNumber[1]", "duration[1]"})
        EXPECT_EQ(fields.count(absent), 0u) << absent;
    for (const auto& [name, value] : fields)
        EXPECT_EQ(value.find("C:\\music"), std::string::npos) << name;
}

// An artist of blanks counts as missing, just like an empty title. The refused listens are named
// by id, so their queue rows can be settled, and the rest close up: listen 4 becomes track[1], not
// track[3]. The place in ids and the index in the field names must stay the same, as an answer
// refers to a scrobble by its place.
TEST(LastFmScrobbles, AListenItWouldNeverTakeIsToldAndLeftOutOfTheBatch) {
    std::vector<StoredListen> waiting = Listens(4);
    waiting[1].listen.texts.artist = " \t";
    waiting[2].listen.texts.title = "";
    const ScrobblePlan plan = PlanScrobbles(waiting, kSession);
    ASSERT_EQ(plan.refused.size(), 2u);
    EXPECT_EQ(plan.refused[0].id, 2);
    EXPECT_NE(plan.refused[0].reason.find("no artist"), std::string::npos);
    EXPECT_EQ(plan.refused[1].id, 3);
    EXPECT_NE(plan.refused[1].reason.find("no title"), std::string::npos);
    ASSERT_EQ(plan.batches.size(), 1u);
    EXPECT_EQ(plan.batches[0].ids, (std::vector<std::int64_t>{1, 4}));
    EXPECT_EQ(AsMap(plan.batches[0].fields).at("track[1]"), "Title 4");
}

// The notice is about one track being played now, so the names are plain: artist and not
// artist[0]. The length is turned into seconds here too, 200000 ms giving 200.
TEST(LastFmScrobbles, TheNowPlayingNoticeHasNoTimeNorIndex) {
    Listen listen = Listens(1)[0].listen;
    listen.lengthMs = 200000;
    const auto fields = AsMap(NowPlayingFields(listen, kSession));
    EXPECT_EQ(fields.at("method"), "track.updateNowPlaying");
    EXPECT_EQ(fields.at("artist"), "Artist");
    EXPECT_EQ(fields.at("track"), "Title 1");
    EXPECT_EQ(fields.at("duration"), "200");
    EXPECT_EQ(fields.count("timestamp"), 0u);
}

} // namespace
