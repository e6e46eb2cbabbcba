// Last.fm's sender against the stand-in server on loopback: every listen reaches the server
// once through every kind of failure, in batches of at most 50; a refused session stops it with
// one report and loses nothing; a scrobble the service ignores stays marked and is not sent
// again; a request refused as a whole is sent again one scrobble at a time; it ends at once
// when asked even inside a long wait; the "now playing" notice goes once and is never a listen.
// The service's seconds last a millisecond here.
#include "HistoryStore.h"
#include "LastFmSender.h"
#include "StandInLastFm.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Reply = StandInLastFm::Reply;

// Listen N starts 300 seconds times N after this, so listen 1 has the time 1767225900 and listen 2
// has 1767226200. No two numbers share a start time, which lets the tests look for each listen at
// the server by its own time.
constexpr std::int64_t kFirstStart = 1767225600;

class LastFmSenderTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        folder_ = std::filesystem::path(temp) /
                  (L"qc-lastfm-sender-" + std::to_wstring(GetCurrentProcessId()));
        // Process ids come round again, so a run that ended early may have left a folder of this
        // name. It has to go first: create_directory returns false for a folder that already
        // exists, and the assertion below would fail.
        std::filesystem::remove_all(folder_);
        ASSERT_TRUE(std::filesystem::create_directory(folder_));
        path_ = (folder_ / "listens.sqlite3").string();
        store_ = std::make_unique<HistoryStore>(path_);
    }
    void TearDown() override {
        // The store goes before its folder, since Windows can refuse to delete a database file
        // that is still open. The error_code overload keeps a file left behind from throwing out
        // of the teardown.
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    LastFmSenderOptions Options(const std::string& session = StandInLastFm::kSessionKey) {
        LastFmSenderOptions options;
        options.historyPath = path_;
        options.apiRoot = server_.Root();
        options.app = {StandInLastFm::kKey, StandInLastFm::kSecret};
        options.sessionKey = session;
        options.timeoutMs = 2000;
        // Waits counted in the service's seconds shrink a thousandfold, so one of 30 seconds takes
        // 30 ms. The request timeout above is in real milliseconds and does not shrink with it.
        options.second = 1ms;
        return options;
    }

    std::unique_ptr<LastFmSender>
    StartSender(const std::string& session = StandInLastFm::kSessionKey) {
        // The callback holds this, so a sender must not outlive the fixture. The count is atomic
        // because tests poll it while the sender is running.
        return std::make_unique<LastFmSender>(Options(session),
                                              [this](const std::string&) { ++stopReports_; });
    }

    // Without a title the listen is called "Title N", the form KeptName builds. One recorded under
    // another title is therefore not found by ExpectKeptOnce, and a test using one must give it a
    // number above the count it checks.
    void Record(int number, const std::string& title = "") {
        Listen listen;
        // The last value runs from 1 to 12 and is never 0: listen 11 gives 12 and listen 12 gives
        // 1 again.
        listen.texts = {"C:\\music\\" + std::to_string(number) + ".mp3",
                        title.empty() ? "Title " + std::to_string(number) : title,
                        "Artist",
                        "Album",
                        "",
                        unsigned(number % 12 + 1)};
        listen.lengthMs = 200000;
        listen.playedMs = 100000;
        listen.startedAt = kFirstStart + 300 * number;
        // Queued for both services, so that a test can show that sending to one leaves the other's
        // queue as it was.
        store_->Record(listen, {Service::ListenBrainz, Service::LastFm});
    }

    static std::string KeptName(int number) {
        return std::to_string(kFirstStart + 300 * number) + "|Artist|Title " +
               std::to_string(number);
    }

    QueueState Queue() { return ReadQueueState(store_->Db(), Service::LastFm); }

    // Checks every 100 ms for about a minute, and once more after the last sleep so that a
    // condition met during it still counts. It only returns false when time runs out, so callers
    // wrap it in an assertion.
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
        // The size shows listens that should not be there, the search shows missing ones and the
        // count shows repeats. The result is held in a local so that find and end belong to the
        // same container. A failed ASSERT_NE leaves only this helper, and the calling test goes
        // on.
        const auto kept = server_.Kept();
        EXPECT_EQ(kept.size(), static_cast<std::size_t>(count));
        for (int number = 1; number <= count; ++number) {
            const auto found = kept.find(KeptName(number));
            ASSERT_NE(found, kept.end()) << number;
            EXPECT_EQ(found->second, 1) << number;
        }
    }

    StandInLastFm server_;
    std::filesystem::path folder_;
    std::string path_;
    std::unique_ptr<HistoryStore> store_;
    std::atomic<int> stopReports_{0};
};

TEST_F(LastFmSenderTest, EveryListenReachesTheServerOnceThroughEveryFailure) {
    // Each reply starts with the HTTP status and then the service's error code, so a 200 can still
    // be a failure. The last two carry no code: one drops the connection and the other cuts its
    // JSON short.
    const std::vector<Reply> failures = {
        {200, 11},
        {503, 16},
        {429, 29},
        {200, 8},
        {500},
        {429},
        {200, 0, "", 0, true},
        {200, 0, R"({"scrobbles": {"scrobble": [)"},
    };
    std::vector<Reply> script;
    // Three rounds of eight failures, each followed by a normal answer, make 48 replies. A failure
    // is thus never followed directly by another scripted one.
    for (int round = 0; round < 3; ++round)
        for (const Reply& failure : failures) {
            script.push_back(failure);
            script.push_back({});
        }
    server_.Script(script);
    const auto sender = StartSender();
    // Listens come one by one, at least 45 and until every failure was met.
    int listens = 0;
    // One request can carry several listens, so there may be fewer requests than listens. The loop
    // therefore goes on past 45 until all 48 replies are used. The bound of 400 ends it if the
    // sender is stuck, and the checks below then fail.
    while (listens < 45 || (server_.Calls("track.scrobble") < script.size() && listens < 400)) {
        Record(++listens);
        sender->Wake();
        // The pause spreads the listens over many requests; recorded at once they could all leave
        // in a few batches.
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    ExpectKeptOnce(listens);
    EXPECT_GE(server_.Calls("track.scrobble"), script.size());
    EXPECT_EQ(Queue().rejected, 0);
    EXPECT_EQ(sender->State().lastError, "");
    EXPECT_EQ(stopReports_, 0);
    // The other service's queue is its own.
    EXPECT_EQ(ReadQueueState(store_->Db(), Service::ListenBrainz).waiting, listens);
}

TEST_F(LastFmSenderTest, AWaitingQueueGoesInBatchesOfAtMostFifty) {
    for (int number = 1; number <= 120; ++number)
        Record(number);
    // Started only after all 120 are stored, so the first request already finds a full queue and
    // the batch sizes are predictable.
    const auto sender = StartSender();
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    ExpectKeptOnce(120);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // 120 splits into 50, 50 and 20. Fields are numbered from 0, so a full batch has timestamp[49]
    // but no timestamp[50], and the last one has timestamp[19] but no timestamp[20].
    const std::size_t sizes[] = {50, 50, 20};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& fields = requests[i].fields;
        EXPECT_EQ(fields.count("timestamp[" + std::to_string(sizes[i] - 1) + "]"), 1u) << i;
        EXPECT_EQ(fields.count("timestamp[" + std::to_string(sizes[i]) + "]"), 0u) << i;
    }
}

TEST_F(LastFmSenderTest, ARefusedSessionStopsItWithOneReportAndLosesNothing) {
    for (int number = 1; number <= 5; ++number)
        Record(number);
    {
        // The inner scope ends this sender before the totals are checked, so no late request can
        // change them, and before a second sender works on the same queue.
        const auto sender = StartSender("a-session-no-longer-good");
        // Waiting for the report first makes sure that listens 6 to 8 and the notice come after
        // the stop.
        ASSERT_TRUE(Eventually([&] { return stopReports_ == 1; }));
        for (int number = 6; number <= 8; ++number) {
            Record(number);
            sender->Wake();
        }
        sender->PlayingNow(Listen{{"C:\\now.mp3", "Now", "Artist", "", "", 0}, 0, 0, 0});
        // That nothing is sent cannot be polled for, so the test leaves time for a wrong request
        // to show: 300 ms is 300 of the service's seconds here.
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(sender->State().signedOut);
        EXPECT_FALSE(sender->State().keyRefused);
        EXPECT_NE(sender->State().lastError.find("sign in"), std::string::npos);
    }
    EXPECT_EQ(stopReports_, 1);
    // The one request is the refused one. Three wakes and a "now playing" notice after the stop
    // added none.
    EXPECT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(Queue().waiting, 8);
    EXPECT_TRUE(server_.Kept().empty());

    // A sender with a good session takes up the same eight listens from the file, which shows that
    // the refusal marked none of them as sent or rejected.
    const auto signedInAgain = StartSender();
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    ExpectKeptOnce(8);
    EXPECT_EQ(stopReports_, 1);
}

TEST_F(LastFmSenderTest, ARefusedKeyStopsItTooAndSaysSo) {
    // The session is the good one here, so the stop comes from the scripted refusal alone. State
    // tells the two cases apart: keyRefused is set here, and signedOut for a refused session.
    server_.Script({{403, 26}});
    Record(1);
    const auto sender = StartSender();
    ASSERT_TRUE(Eventually([&] { return stopReports_ == 1; }));
    EXPECT_TRUE(sender->State().keyRefused);
    EXPECT_NE(sender->State().lastError.find("API key"), std::string::npos);
    EXPECT_EQ(Queue().waiting, 1);
}

TEST_F(LastFmSenderTest, AnIgnoredScrobbleStaysMarkedAndIsNotSentAgain) {
    server_.IgnoreTrack("Filtered", 1);
    for (int number = 1; number <= 4; ++number)
        Record(number);
    Record(5, "Filtered");
    const auto sender = StartSender();
    // An ignored scrobble counts as rejected and no longer as waiting, so the queue reaches 0
    // although only four of the five were kept.
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    ExpectKeptOnce(4);
    EXPECT_EQ(Queue().rejected, 1);
    Record(6);
    sender->Wake();
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; }));
    // The sixth listen travels alone: its request has track[0] and no track[1], so the ignored one
    // was not put in again. Two calls in all are the batch of five and this one.
    const auto last = server_.Requests().back().fields;
    EXPECT_EQ(last.at("track[0]"), "Title 6");
    EXPECT_EQ(last.count("track[1]"), 0u);
    EXPECT_EQ(server_.Calls("track.scrobble"), 2u);
}

TEST_F(LastFmSenderTest, WhatTheDailyLimitHeldBackWaitsAndGoesLater) {
    // The code given here makes the difference from the test above: a scrobble ignored with 5
    // stays waiting, while one ignored with 1 is rejected.
    server_.IgnoreTrack("Title 2", 5);
    for (int number = 1; number <= 3; ++number)
        Record(number);
    const auto sender = StartSender();
    ASSERT_TRUE(Eventually([&] { return server_.Kept().size() == 2; }));
    // A separate wait, because the server has kept the two listens before the sender has read the
    // answer and set its error.
    ASSERT_TRUE(Eventually([&] { return sender->State().lastError != ""; }));
    EXPECT_NE(sender->State().lastError.find("daily limit"), std::string::npos);
    EXPECT_EQ(Queue().waiting, 1);
    EXPECT_EQ(Queue().rejected, 0);
    // Zero lifts the block. Wake is not called, so the listen held back has to go again by the
    // sender's own retry.
    server_.IgnoreTrack("Title 2", 0);
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    ExpectKeptOnce(3);
    EXPECT_EQ(sender->State().lastError, "");
}

TEST_F(LastFmSenderTest, ARequestRefusedAsAWholeIsSentAgainOneScrobbleAtATime) {
    // The first reply refuses the batch of three. Sent alone, listen 1 is taken, listen 2 meets
    // the second refusal, and listen 3 gets the server's usual answer because the script has run
    // out. That makes four calls, two kept and one rejected.
    server_.Script({{400, 6}, {}, {400, 6}});
    for (int number = 1; number <= 3; ++number)
        Record(number);
    const auto sender = StartSender();
    ASSERT_TRUE(Eventually([&] { return Queue().waiting == 0; })) << Queue().waiting;
    EXPECT_EQ(server_.Calls("track.scrobble"), 1u + 3u);
    const auto kept = server_.Kept();
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.count(KeptName(2)), 0u); // the one at fault, kept marked here
    EXPECT_EQ(Queue().rejected, 1);
}

TEST_F(LastFmSenderTest, PlayingNowGoesOnceAndIsNeverAListen) {
    server_.Script({{500}});
    const auto sender = StartSender();
    const Listen playing{{"C:\\music\\now.mp3", "Now", "Artist", "", "", 0}, 200000, 0, 0};
    sender->PlayingNow(playing);
    ASSERT_TRUE(Eventually([&] { return server_.Requests().size() == 1; }));
    // Long enough for a retry to show, as waits last milliseconds here. The queue is empty, so a
    // second request could only be the notice again.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(server_.Requests().size(), 1u); // a failed notice is not sent again
    sender->PlayingNow(playing);
    ASSERT_TRUE(Eventually([&] { return server_.NowPlaying().size() == 1; }));
    EXPECT_EQ(server_.Calls("track.updateNowPlaying"), 2u);
    EXPECT_TRUE(server_.Kept().empty());
    EXPECT_EQ(Queue().waiting, 0);
}

TEST_F(LastFmSenderTest, ItEndsAtOnceWhenAskedEvenInALongWait) {
    server_.Script({{200, 29}});
    Record(1);
    LastFmSenderOptions options = Options();
    options.second = 1s; // a wait of half a minute or more: the test's bound ends one that waits
    auto sender = std::make_unique<LastFmSender>(options, nullptr);
    // The error is set once the answer has been judged, so the sender is then in its wait or about
    // to enter it.
    ASSERT_TRUE(Eventually([&] { return sender->State().lastError != ""; }));
    const auto asked = std::chrono::steady_clock::now();
    // Destroying the sender is what asks it to end, and the time measured is how long its
    // destructor takes. The listen it was holding must still be waiting afterwards.
    sender.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
    EXPECT_EQ(Queue().waiting, 1);
}

} // namespace
