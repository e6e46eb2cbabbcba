// The publisher against a stand-in for Windows' media controls, registered in the prefix: what
// it sets for each reading of the player, what comes back from the controls' own threads, and
// a system without the class.
#include "AnsiText.h"
#include "DebuggerLines.h"
#include "FakeControlsRig.h"
#include "MediaPublisher.h"
#include "ProgramPath.h"
#include "QuaveraProtocol.h"
#include "TransportControlsApi.h"
#include "Waiting.h"
#include "WindowsMediaControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Calls = std::vector<std::wstring>;
using namespace ABI::Windows::Media;

// The full recording for a playing track on controls that were not showing one: the switches, the
// status, the display properties closed by a single Update, then the timeline. Tests compare it as
// a whole, so a call that is missing, extra or out of order fails them. The timeline's 200000 is
// the track's length in milliseconds and its last number the position.
const Calls kShown = {L"IsEnabled=1",
                      L"IsPlayEnabled=1",
                      L"IsPauseEnabled=1",
                      L"IsStopEnabled=1",
                      L"IsNextEnabled=1",
                      L"IsPreviousEnabled=1",
                      L"IsFastForwardEnabled=1",
                      L"IsRewindEnabled=1",
                      L"PlaybackStatus=3",
                      L"Type=1",
                      L"Title=One",
                      L"Artist=Someone",
                      L"AlbumArtist=",
                      L"AlbumTitle=",
                      L"TrackNumber=0",
                      L"AlbumTrackCount=0",
                      L"Thumbnail=none",
                      L"Update",
                      L"Timeline=0,200000,0,200000,0"};

class MediaControlsTest : public ::testing::Test {
protected:
    // The fake has to be registered before the controls are made, or they would not find it. A
    // failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        rig_.Register();
        window_ = CreateWindowExW(0, L"STATIC", L"media controls test", WS_OVERLAPPEDWINDOW, 0, 0,
                                  100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        publisher_ = std::make_unique<MediaPublisher>(
            MakeWindowsMediaControls(window_, [this](const MediaRequest& request) {
                // Requests can arrive on a thread other than the test's, so the list is touched
                // only under this lock.
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }));
        ASSERT_TRUE(publisher_->Supported());
        // Attached once the controls exist; what their creation recorded is then dropped, so that
        // a test sees only the calls of its own readings.
        rig_.Attach();
        rig_.Clear();
        status_.file = "C:\\Music\\one.mp3";
        status_.title = "One";
        status_.artist = "Someone";
        status_.playState = PS_PLAYING;
        status_.lengthMs = 200000;
    }

    void TearDown() override {
        // The publisher goes first, while its window and the registered class still exist. Its
        // handler also uses mutex_ and requests_, which are declared after publisher_ and would
        // otherwise be destroyed before it.
        publisher_.reset();
        DestroyWindow(window_);
        rig_.Unregister();
    }

    // The calls one reading gives, at `atMs` since the start.
    Calls Read(int atMs, bool answering = true, bool hung = false) {
        // Dropping earlier calls makes the result the difference this reading made. The time is
        // passed in rather than taken from the clock, so tests cover seconds of playing without
        // sleeping.
        rig_.Clear();
        publisher_->Publish(answering ? &status_ : nullptr, hung,
                            std::chrono::steady_clock::time_point{} + milliseconds(atMs));
        return rig_.Calls();
    }

    // Returns a copy made under the lock, so a caller can walk it while another request is being
    // added.
    std::vector<MediaRequest> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    FakeControlsRig rig_;
    HWND window_ = nullptr;
    PlayerStatus status_;
    std::unique_ptr<MediaPublisher> publisher_;
    std::mutex mutex_;
    std::vector<MediaRequest> requests_;
};

TEST_F(MediaControlsTest, ControlsFollowThePlayersStates) {
    enum class Player { Playing, Paused, Stopped, Absent, Hung, Back };
    struct Row {
        const char* what;
        Player player;
        Calls calls;
    };
    // The rows depend on their order, since each expects only what changes from the state the row
    // before it left. Pausing therefore gives two calls, a second absence none, and a player that
    // is back needs everything again because its absence switched the controls off. A hung player
    // changes nothing, whether the controls were off or showing a track.
    const Row rows[] = {
        {"playing", Player::Playing, kShown},
        {"paused", Player::Paused, {L"PlaybackStatus=4", L"Timeline=0,200000,0,200000,0"}},
        {"stopped", Player::Stopped, {L"PlaybackStatus=2", L"Timeline=0,200000,0,200000,0"}},
        {"no player", Player::Absent, {L"PlaybackStatus=0", L"IsEnabled=0"}},
        {"no player still", Player::Absent, {}},
        {"hung", Player::Hung, {}},
        {"back", Player::Back, kShown},
        {"hung while playing", Player::Hung, {}},
    };
    int at = 0;
    for (const Row& row : rows) {
        // Absent, Hung and Back fall to PS_PLAYING as well, so the hung rows show that the hung
        // flag outweighs a status that says playing.
        status_.playState = row.player == Player::Paused    ? PS_PAUSED
                            : row.player == Player::Stopped ? PS_STOPPED
                                                            : PS_PLAYING;
        // The eight readings run from 100 to 800 ms, well within the two seconds between playing
        // timelines, so the timelines of the paused and stopped rows come from the change of
        // state.
        EXPECT_EQ(Read(at += 100, row.player != Player::Absent, row.player == Player::Hung),
                  row.calls)
            << row.what;
    }
}

// A cover as the shared client code gives it: JPEG's first bytes, then every byte value.
std::shared_ptr<const std::string> Cover() {
    // Four bytes and 4096 more make 4100. The fifth byte is already zero, so a copy that stopped
    // at a zero byte would be caught.
    std::string bytes = "\xFF\xD8\xFF\xE0";
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>(i % 256);
    return std::make_shared<const std::string>(bytes);
}

TEST_F(MediaControlsTest, TrackChangeGivesExactlyOneDisplayUpdateWithItsCover) {
    // Shows the first track, so that the next reading holds only what the track change causes,
    // without switches or status.
    Read(0);
    status_.file = "C:\\Music\\two.mp3";
    status_.title = "Two";
    status_.artist = "Another";
    status_.details.album = "The Album";
    status_.details.albumArtist = "The Band";
    status_.details.albumTrack = 4;
    status_.details.albumTrackCount = 11;
    status_.details.cover.bytes = Cover();
    status_.details.cover.version = "two";
    status_.positionMs = 0;
    const std::wstring thumbnail = L"Thumbnail=" + std::to_wstring(Cover()->size()) + L" bytes";
    EXPECT_EQ(Read(500), (Calls{L"Type=1", L"Title=Two", L"Artist=Another", L"AlbumArtist=The Band",
                                L"AlbumTitle=The Album", L"TrackNumber=4", L"AlbumTrackCount=11",
                                thumbnail, L"Update", L"Timeline=0,200000,0,200000,0"}));
    std::string shown;
    ASSERT_TRUE(rig_.Thumbnail(shown));
    EXPECT_EQ(shown, *Cover());
    // Half a second later the position is still 0. That small lag must not count as a seek, and
    // the next regular timeline is not due yet.
    EXPECT_EQ(Read(1000), Calls{});

    // A track without a cover must take the previous one's picture off the display, not leave it
    // standing.
    status_.file = "C:\\Music\\three.mp3";
    status_.title = "Three";
    status_.details.cover = CoverPicture();
    const Calls calls = Read(1500);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), L"Update"), 1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"Thumbnail=none"), calls.end());
    EXPECT_FALSE(rig_.Thumbnail(shown));
}

TEST_F(MediaControlsTest, PlayingTimelineGoesEveryTwoSecondsAndASeekAtOnce) {
    int timelines = 0;
    // 81 readings, with the position advancing exactly as the time does, so none of them looks
    // like a seek.
    for (int at = 0; at <= 20000; at += 250) {
        status_.positionMs = at;
        for (const std::wstring& call : Read(at))
            timelines += call.rfind(L"Timeline=", 0) == 0;
    }
    EXPECT_EQ(timelines, 11); // at 0, 2, 4, ... 20 s
    // Only 100 ms after the timeline sent at 20000, so the interval cannot account for this one;
    // the jump from about 20100 to 95000 does.
    status_.positionMs = 95000;
    EXPECT_EQ(Read(20100), Calls{L"Timeline=0,200000,0,200000,95000"});
}

TEST_F(MediaControlsTest, PressesAndSeekRequestsReachTheOwnerFromTheSystemsThread) {
    struct Press {
        SystemMediaTransportControlsButton button;
        MediaCommand command;
    };
    const Press presses[] = {
        {SystemMediaTransportControlsButton_Play, MediaCommand::Play},
        {SystemMediaTransportControlsButton_Pause, MediaCommand::Pause},
        {SystemMediaTransportControlsButton_Stop, MediaCommand::Stop},
        {SystemMediaTransportControlsButton_Next, MediaCommand::Next},
        {SystemMediaTransportControlsButton_Previous, MediaCommand::Previous},
        {SystemMediaTransportControlsButton_FastForward, MediaCommand::FastForward},
        {SystemMediaTransportControlsButton_Rewind, MediaCommand::Rewind},
    };
    for (const Press& press : presses)
        ASSERT_TRUE(rig_.Press(press.button));
    // Buttons the player has no command for are left alone.
    ASSERT_TRUE(rig_.Press(SystemMediaTransportControlsButton_Record));
    // The system counts positions in units of 100 ns, 10000000 to the second, so this is 95 s and
    // must arrive as 95000 ms.
    ASSERT_TRUE(rig_.RequestSeek(95LL * 10000000));

    // Read without waiting: the test relies on Press and RequestSeek returning after the handler
    // has run.
    const std::vector<MediaRequest> requests = Requests();
    // Seven presses and the seek make eight; a ninth would mean that the Record button had been
    // passed on.
    ASSERT_EQ(requests.size(), std::size(presses) + 1);
    for (std::size_t i = 0; i < std::size(presses); ++i)
        EXPECT_EQ(requests[i].command, presses[i].command) << i;
    EXPECT_EQ(requests.back().command, MediaCommand::Seek);
    EXPECT_EQ(requests.back().position, milliseconds(95000));
}

// One request through the stand-in's pipe, as another process sends it; its answer.
std::string AskThroughThePipe(const std::string& request) {
    // The process id in the name keeps test processes that run at the same time on separate pipes.
    const std::string name =
        "\\\\.\\pipe\\qc-fake-media-controls-" + std::to_string(GetCurrentProcessId());
    HANDLE pipe = INVALID_HANDLE_VALUE;
    // The pipe's thread starts with the stand-in and may not have made it yet.
    if (!WaitUntil([&] {
            pipe = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, 0, nullptr);
            return pipe != INVALID_HANDLE_VALUE;
        }))
        return "no pipe";
    DWORD count = 0;
    char answer[64];
    std::string answered = "not answered";
    // The answer has no terminating zero; its length is the count that ReadFile leaves, which
    // replaces the one from WriteFile. If either call fails, the text "not answered" remains and
    // the comparison shows it.
    if (WriteFile(pipe, request.data(), static_cast<DWORD>(request.size()), &count, nullptr) &&
        ReadFile(pipe, answer, sizeof answer, &count, nullptr))
        answered.assign(answer, count);
    CloseHandle(pipe);
    return answered;
}

// What a test that starts the program under test uses: the log file and the request pipe.
TEST_F(MediaControlsTest, StandInServesAnotherProcessThroughItsLogFileAndPipe) {
    const std::wstring logPath = TestFilePath(L"fake-media-controls.log");
    // A log left by an earlier run could satisfy the searches below.
    DeleteFileW(logPath.c_str());
    // Set only around this one reading, so that other tests in the process do not write to the
    // log.
    SetEnvironmentVariableW(L"QC_FAKE_CONTROLS_LOG", logPath.c_str());
    status_.title = "T\xC3\xADtulo"; // UTF-8 "Título"
    Read(0);
    SetEnvironmentVariableW(L"QC_FAKE_CONTROLS_LOG", nullptr);
    // Binary mode keeps line ends as written; the "\n" in each search then proves that the value
    // ends there.
    std::ifstream log(std::filesystem::path(logPath), std::ios::binary);
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logged.find("PlaybackStatus=3\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Title=T\xC3\xADtulo\n"), std::string::npos) << logged;

    // Button 6 is Next, and 950000000 units of 100 ns are 95 s. The unknown word gets an answer
    // but must not become a request, so two are expected below.
    const std::pair<const char*, const char*> exchanges[] = {
        {"press 6", "ok\n"}, {"seek 950000000", "ok\n"}, {"jump", "unknown request\n"}};
    for (const auto& exchange : exchanges)
        EXPECT_EQ(AskThroughThePipe(exchange.first), exchange.second) << exchange.first;
    // An answer on the pipe is not taken as proof that the handler has run, hence the wait.
    ASSERT_TRUE(WaitUntil([this] { return Requests().size() == 2; }));
    EXPECT_EQ(Requests()[0].command, MediaCommand::Next);
    EXPECT_EQ(Requests()[1].position, milliseconds(95000));
}

TEST_F(MediaControlsTest, NoRequestReachesTheOwnerOnceTheControlsAreGone) {
    // TearDown's own reset then finds an empty pointer and does nothing.
    publisher_.reset();
    EXPECT_FALSE(rig_.Press(SystemMediaTransportControlsButton_Play));
    EXPECT_TRUE(Requests().empty());
    // SetUp cleared the recording, so these entries stem from the publisher's end; the trailing
    // minus marks a handler being removed.
    const Calls calls = rig_.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"ButtonPressed-"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"PositionRequested-"), calls.end());
}

TEST_F(MediaControlsTest, HostileTitleReachesTheDisplayWholeAsTheOtherClientsShowIt) {
    std::string ansi(1000, 'A');
    ansi += "\x01\x1b[31m\r\n\t\x7f\xff\xfe\x81\x9d";
    status_.title = AnsiToUtf8(ansi);
    const Calls calls = Read(0);
    const std::wstring expected = L"Title=" + Utf8ToWide(status_.title);
    // "Title=" takes 6 characters, so this demands more than the 1000 letters and keeps a failed
    // conversion from making the comparison meaningless.
    ASSERT_GT(expected.size(), 1000u + 6);
    EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end());
}

// Our lines among those the debugger output caught, given a moment to arrive.
std::vector<std::string> OurLines(const DebuggerLines& debugger) {
    std::vector<std::string> ours;
    // Waits up to 50 times 20 ms, about a second. It stops at the first pass that finds a line, so
    // no line is collected twice.
    for (int tries = 0; tries < 50 && ours.empty(); ++tries) {
        Sleep(20);
        for (const std::string& line : debugger.Lines())
            if (line.find("quavera media controls") != std::string::npos)
                ours.push_back(line);
    }
    return ours;
}

TEST(MediaControlsMissing, WithoutTheStreamClassesTheDisplayGoesOnWithoutTheCover) {
    FakeControlsRig rig;
    rig.Unregister();
    // With false the controls are registered but the stream classes are not, so the controls work
    // and only making a thumbnail fails.
    rig.Register(false);
    DebuggerLines debugger;
    ASSERT_TRUE(debugger.Listening());
    HWND window = CreateWindowExW(0, L"STATIC", L"media controls test", WS_OVERLAPPEDWINDOW, 0, 0,
                                  100, 100, nullptr, nullptr, nullptr, nullptr);
    {
        MediaPublisher publisher(MakeWindowsMediaControls(window, [](const MediaRequest&) {}));
        ASSERT_TRUE(publisher.Supported());
        rig.Attach();
        PlayerStatus status;
        status.file = "one.mp3";
        status.title = "One";
        status.playState = PS_PLAYING;
        status.details.cover.bytes = Cover();
        status.details.cover.version = "1";
        rig.Clear();
        publisher.Publish(&status, false, std::chrono::steady_clock::time_point{});
        status.file = "two.mp3";
        status.title = "Two";
        // A new version makes this a different cover, so both tracks come with one that cannot be
        // shown. Each must still get its Update, while the debugger output gets a single line.
        status.details.cover.version = "2";
        publisher.Publish(&status, false, std::chrono::steady_clock::time_point{});
        const Calls calls = rig.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), L"Update"), 2);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), L"Thumbnail=none"), 2);
        EXPECT_NE(std::find(calls.begin(), calls.end(), L"Title=Two"), calls.end());
    }
    DestroyWindow(window);
    rig.Unregister();

    const std::vector<std::string> ours = OurLines(debugger);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_NE(ours[0].find("no cover"), std::string::npos) << ours[0];
}

TEST(MediaControlsMissing, WithoutTheClassTheyAreUnsupportedAndSaySoOnce) {
    FakeControlsRig rig;
    rig.Unregister();
    // Listening begins before the publisher is made, so that a line written during its creation is
    // caught too.
    DebuggerLines debugger;
    ASSERT_TRUE(debugger.Listening());
    HWND window = CreateWindowExW(0, L"STATIC", L"media controls test", WS_OVERLAPPEDWINDOW, 0, 0,
                                  100, 100, nullptr, nullptr, nullptr, nullptr);
    MediaPublisher publisher(MakeWindowsMediaControls(window, [](const MediaRequest&) {}));
    PlayerStatus status;
    status.title = "One";
    status.playState = PS_PLAYING;
    // Readings with and without a player must both pass quietly when there are no controls, adding
    // no second line.
    publisher.Publish(&status, false, std::chrono::steady_clock::now());
    publisher.Publish(nullptr, false, std::chrono::steady_clock::now());
    EXPECT_FALSE(publisher.Supported());
    DestroyWindow(window);

    const std::vector<std::string> ours = OurLines(debugger);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_NE(ours[0].find("not available"), std::string::npos) << ours[0];
}

} // namespace
