// ListenBrainz's sender against the stand-in server on loopback: every listen reaches the
// server once through every kind of failure, a refused listen in a batch is found and kept
// marked, a refused token stops it with one report and nothing lost, an outage delays but
// loses nothing and its waits grow, the rate limit's wait is kept, and it ends at once when
// asked even inside a long wait; the "playing now" notice goes once and is never a listen.
// The service's seconds last a millisecond here.
#include "HistoryStore.h"
#include "ListenBrainzSender.h"
#include "StandInListenBrainz.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Reply = StandInListenBrainz::Reply;

const char kToken[] = "0123456789abcdef-secret-token";
// Listen N starts 300 seconds times N later, so listen 3 has the time 1767226500 and no two
// listens share one.
constexpr std::int64_t kFirstStart = 1767225600;

// The store and the sender meet only in the database file: tests record through store_, wake the
// sender and then compare the queue with what server_ kept. Each sender is a local of its test and
// so ends before the teardown closes the store and before the members its callback uses are gone.
class ListenBrainzSenderTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        folder_ =
            std::filesystem::path(temp) / (L"qc-sender-" + std::to_wstring(GetCurrentProcessId()));
        // Clears what an earlier run with the same process id may have left, since
        // create_directory returns false for an existing folder.
        std::filesystem::remove_all(folder_);
        ASSERT_TRUE(std::filesystem::create_directory(folder_));
        path_ = (folder_ / "listens.sqlite3").string();
        store_ = std::make_unique<HistoryStore>(path_);
    }
    void TearDown() override {
        // Closed first, because an open database file can keep Windows from removing the folder.
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The token can be replaced to play a user whose sign-in has gone stale. The callback counts
    // into a member of the fixture, atomically, as tests read it while the sender runs.
    std::unique_ptr<ListenBrainzSender> StartSender(const std::string& token = kToken) {
        ListenBrainzSenderOptions options;
        options.historyPath = path_;
        options.apiRoot = server_.Root();
        options.token = token;
        options.client = {"QuaveraControl", "test"};
        options.timeoutMs = 2000;
        // A wait of 30 seconds takes 30 ms with this, while the request timeout stays at two real
        // seconds.
        options.second = 1ms;
        return std::make_unique<ListenBrainzSender>(
            options, [this](const std::string&) { ++signedOutReports_; });
    }

    // Queued for this one service only. A listen without a title is called "Title N", which
    // KeptName relies on; one with its own title has to be numbered above the count given to
    // ExpectKeptOnce.
    void Record(int number, const std::string& title = "") {
        Listen listen;
        listen.texts = {"C:\\music\\" + std::to_string(number) + ".mp3",
                        title.empty() ? "Title " + std::to_string(number) : title,
                        "Artist",
                        "",
                        "",
                        0};
        listen.lengthMs = 200000;
        listen.playedMs = 100000;
        listen.startedAt = kFirstStart + 300 * number;
        store_->Record(listen, {Service::ListenBrainz});
    }

    static std::string KeptName(int number) {
        return std::to_string(kFirstStart + 300 * number) + "|Artist|Title " +
               std::to_string(number);
    }

    QueueState Queue() { return ReadQueueState(store_->Db(), Service::ListenBrainz); }

    // Polls for about a minute and looks once more after the last sleep. Running out of time only
    // returns false, so the caller has to assert it.
    bool Eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 600; ++i) {
            if (done())
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return done();
    }

    // Each of listens 1..count at the server exactly once, with its own time.
    void ExpectKeptOnce(int count) {
        // Size, search and count together show extra, missing and repeated listens. If a listen is
        // missing, the assertion leaves only this helper and not the test.
        const auto kept = server_.Kept();
        EXPECT_EQ(kept.size(), static_cast<std::size_t>(count));
        for (int number = 1; number <= count; ++number) {
            const auto found = kept.find(KeptName(number));
            ASSERT_NE(found, kept.end()) << number;
            EXPECT_EQ(found->second, 1) << number;
        }
    }

    // Counts requests to the submit address whether or not they were taken, so failed tries are
    // included. The comparison adds 1 or 0.
    std::size_t Submits() const {
        std::size_t submits = 0;
        for (const auto& request : server_.Requests())
            submits += request.target == "/1/submit-listens";
        return submits;
    }

    StandInListenBrainz server_;
    std::filesystem::path folder_;
    std::string path_;
    std::unique_ptr<HistoryStore> store_;
    std::atomic<int> signedOutReports_{0};
};

TEST_F(ListenBrainzSenderTest, EveryListenReachesTheServerOnceThroughEveryFailure) {
    // A server error, a rate limit that names 3 seconds, a dropped connection and JSON cut short.
    const std::vector<Reply> failures = {
        {500, "<html>oops</html>"},
        {429, R"({"error": "slow down"})", "3"},
        {200, "", "", 0, true},
        {200, "{\"status\": "},
    };
    std::vector<Reply> script;
    // Four rounds of four failures, each followed by a normal answer, make 32 replies, so two
    // scripted failures never come in a row.
    for (int round = 0; round < 4; ++round)
        for (const Reply& failure : failures) {
            script.push_back(failure);
            script.push_back({});
        }
    server_.Script(script);
    const auto sender = StartSender();
    constexpr int kListens = 36;
    for (int number = 1; number <= kListens; ++number) {
        Record(number);
        sender->Wake();
        // The pause lets the sender work between listens; all 36 recorded at once could leave in
        // too few requests to meet every failure.
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    ExpectKeptOnce(kListens);
    EXPECT_GE(Submits(), script.size()); // every failure was met
    EXPECT_EQ(Queue().rejected, 0);
    EXPECT_FALSE(sender->State().signedOut);
    EXPECT_EQ(sender->State().lastError, "");
    EXPECT_EQ(signedOutReports_, 0);
}

TEST_F(ListenBrainzSenderTest, AListenTheServiceRefusesIsFoundInItsBatchAndKeptMarked) {
    // The server refuses whatever holds this title, so the batch fails as a whole because of its
    // fifth listen, and the sender has to find out which one it was.
    server_.RefuseTitle("Refused");
    for (int number = 1; number <= 4; ++number)
        Record(number);
    Record(5, "Refused");
    const auto sender = StartSender();
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    ExpectKeptOnce(4);
    // Sent alone, the four good listens are taken and the fifth is refused again. It then counts
    // as rejected and no longer as waiting, which is why the queue could reach 0.
    EXPECT_EQ(Queue().rejected, 1);
    EXPECT_EQ(Submits(), 1u + 5u); // the batch, then each of its listens alone
}

TEST_F(ListenBrainzSenderTest, ARefusedTokenStopsItWithOneReportAndLosesNothing) {
    // Only the first request gets this refusal. The script is then used up, so the sender started
    // later with the good token meets normal answers.
    server_.Script({{401, R"({"code": 401, "error": "Invalid token"})"}});
    for (int number = 1; number <= 5; ++number)
        Record(number);
    {
        // The scope ends this sender before the counts below, so they are final, and before
        // another one takes over the queue.
        const auto sender = StartSender("a-token-no-longer-good");
        ASSERT_TRUE(Eventually([&] { return signedOutReports_ == 1; }));
        for (int number = 6; number <= 8; ++number) {
            Record(number);
            sender->Wake();
        }
        // Gives a wrong request time to arrive: 300 ms is ten times the 30 ms that a first retry
        // would wait here.
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(sender->State().signedOut);
        EXPECT_NE(sender->State().lastError, "");
    }
    EXPECT_EQ(signedOutReports_, 1);
    EXPECT_EQ(Submits(), 1u);
    EXPECT_EQ(Queue().waiting, 8);
    EXPECT_TRUE(server_.Kept().empty());

    // The new sender finds all eight listens in the file, the five from before the refusal and the
    // three recorded after it.
    const auto signedInAgain = StartSender();
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    ExpectKeptOnce(8);
    EXPECT_EQ(signedOutReports_, 1);
}

TEST_F(ListenBrainzSenderTest, AnOutageThenBackSendsEverythingWaitingAfterGrowingWaits) {
    // Four different outages in a row with no success between them, so the wait has no reason to
    // start again from its first length.
    server_.Script({{500, "down"}, {503, "down"}, {200, "", "", 0, true}, {502, "down"}});
    constexpr int kListens = 32;
    for (int number = 1; number <= kListens; ++number)
        Record(number);
    const auto sender = StartSender();
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    ExpectKeptOnce(kListens);
    const auto requests = server_.Requests();
    // All 32 listens were stored before the sender started, so they fit into each try as one
    // batch. The exact count also guards the indexing below.
    ASSERT_EQ(requests.size(), 5u); // four failures, then the whole queue in one batch
    // The least gaps are 30, 60, 120 and 240 ms. Only a lower bound is checked, since a busy
    // machine can make them longer.
    for (std::size_t i = 1; i < requests.size(); ++i) // 30 s, doubling, each a millisecond here
        EXPECT_GE(requests[i].at - requests[i - 1].at, 30ms * (1 << (i - 1))) << i;
}

TEST_F(ListenBrainzSenderTest, TheRateLimitsWaitIsKept) {
    // The reply asks for 400 seconds, 400 ms here. That is far more than the usual first wait of
    // 30 ms, so the gap shows that the sender used the server's number.
    server_.Script({{429, R"({"error": "slow down"})", "400"}});
    Record(1);
    const auto sender = StartSender();
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; }));
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_GE(requests[1].at - requests[0].at, 400ms);
    ExpectKeptOnce(1);
}

TEST_F(ListenBrainzSenderTest, PlayingNowGoesOnceAndIsNeverAListen) {
    // The first notice meets this failure, and the second gets the server's usual answer.
    server_.Script({{500, "down"}});
    const auto sender = StartSender();
    Listen playing;
    playing.texts = {"C:\\music\\now.mp3", "Now", "Artist", "", "", 0};
    playing.lengthMs = 200000;
    sender->PlayingNow(playing);
    ASSERT_TRUE(Eventually([&] { return server_.Requests().size() == 1; }));
    // A retry after the usual 30 ms would show well within this time.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(server_.Requests().size(), 1u); // a failed notice is not sent again
    sender->PlayingNow(playing);
    ASSERT_TRUE(Eventually([&] { return server_.Requests().size() == 2; }));
    // Both requests carry the notice's own type, so neither was submitted as a listen.
    for (const auto& request : server_.Requests())
        EXPECT_NE(request.body.find("\"playing_now\""), std::string::npos) << request.body;
    // Leaves time for a listen sent by mistake to arrive before the server is looked at.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(server_.Kept().empty());
    EXPECT_EQ(Queue().waiting, 0);
}

TEST_F(ListenBrainzSenderTest, ItEndsAtOnceWhenAskedEvenInALongWait) {
    server_.Script({{429, R"({"error": "slow down"})", "3600"}});
    Record(1);
    ListenBrainzSenderOptions options;
    options.historyPath = path_;
    options.apiRoot = server_.Root();
    options.token = kToken;
    options.second = 1s; // an hour's wait: the test's time bound ends a sender that waits it
    auto sender = std::make_unique<ListenBrainzSender>(options, nullptr);
    ASSERT_TRUE(Eventually([&] { return server_.Requests().size() == 1; }));
    // The request reaching the server is not enough, as the sender may not have read the answer
    // yet. Once the error is set it has judged the reply and is in its wait or about to enter it.
    ASSERT_TRUE(Eventually([&] { return sender->State().lastError != ""; }));
    sender.reset();
    // Ending in the middle of the wait must leave the listen in the file for the next sender.
    EXPECT_EQ(Queue().waiting, 1);
}

} // namespace
