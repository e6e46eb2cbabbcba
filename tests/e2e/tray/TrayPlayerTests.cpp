// quavera-tray's own parts against real Windows calls: what the icon shows of the feed's
// readings as the simulator's track changes, nothing sent without a player, and tray.ini on
// disk in every state it can be found in.
#include "PlayerFeed.h"
#include "PlayerRemote.h"
#include "SettingsFile.h"
#include "SimDriver.h"
#include "SimTestMessages.h"
#include "ProgramPath.h"
#include "TestFiles.h"

#include "AnsiText.h"
#include "PlayerFacts.h"
#include "PlayerLink.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>

namespace {

// The companion's feed of the player, read afresh on demand, as the window's views of it.
class TrayReads {
public:
    TrayReads() : feed_(PlayerFacts::kRefreshPeriodMs, PlayerLink::kSendTimeoutMs) {
        feed_.Subscribe([this](const PlayerReading& reading) {
            const std::lock_guard<std::mutex> lock(viewLock_);
            view_ = ViewOf(reading);
        });
        feed_.Start();
    }

    // The view of a read made now, on the feed's thread.
    TrayView Read() {
        const HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        feed_.Submit([this, done](PlayerSession& session) {
            feed_.Publish(session);
            SetEvent(done);
        });
        WaitForSingleObject(done, INFINITE);
        CloseHandle(done);
        const std::lock_guard<std::mutex> lock(viewLock_);
        return view_;
    }

private:
    std::mutex viewLock_;
    TrayView view_;
    PlayerFeed feed_; // stopped first, before what its subscriber writes goes
};

// What the simulator shows right after a start: artist, en dash and title, then the play state on
// a line of its own.
const std::wstring kFirstTip = L"Harbour Lights \u2013 Morning Ferry\nStopped";

TEST(TrayPlayer, TipFollowsATrackChangeAtTheNextRead) {
    SimDriver sim;
    ASSERT_TRUE(sim.Start());
    TrayReads remote;
    const TrayView first = remote.Read();
    EXPECT_TRUE(first.running);
    EXPECT_FALSE(first.muted);
    EXPECT_EQ(first.tip, kFirstTip);

    ASSERT_TRUE(sim.Command(PC_NEXT));
    ASSERT_TRUE(sim.Command(PC_PLAY));
    ASSERT_TRUE(sim.Command(PC_MUTE));
    const TrayView next = remote.Read();
    EXPECT_EQ(next.tip, L"Harbour Lights \u2013 Salt Road\nPlaying");
    EXPECT_TRUE(next.muted);
    sim.Process().Kill();
}

TEST(TrayPlayer, HotkeyActionsSendTheirCommands) {
    SimDriver sim;
    ASSERT_TRUE(sim.Start());
    PlayerSession session;
    const struct {
        HotkeyAction action;
        int field;
        LRESULT expected;
    } cases[] = {
        {HotkeyAction::VolumeUp, SIM_STATE_VOLUME, 85},
        {HotkeyAction::VolumeDown, SIM_STATE_VOLUME, 80},
        {HotkeyAction::Next, SIM_STATE_TRACK_NUMBER, 2},
        {HotkeyAction::Mute, SIM_STATE_MUTE, 1},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(CarryOut(session, HotkeyActionName(c.action)));
        EXPECT_EQ(sim.State(c.field), c.expected) << HotkeyActionName(c.action);
    }
    ASSERT_TRUE(sim.Command(PC_SET_VOLUME, 98));
    EXPECT_TRUE(CarryOut(session, HotkeyActionName(HotkeyAction::VolumeUp)));
    EXPECT_EQ(sim.State(SIM_STATE_VOLUME), 100) << "volume up stops at 100";
    ASSERT_TRUE(sim.Command(PC_SET_VOLUME, 3));
    EXPECT_TRUE(CarryOut(session, HotkeyActionName(HotkeyAction::VolumeDown)));
    EXPECT_EQ(sim.State(SIM_STATE_VOLUME), 0) << "volume down stops at 0";
    sim.Process().Kill();
}

// The volume step reads the volume first; a read that was given up must not become a guess
// (volume 0 + 5) that the player carries out once it answers again.
TEST(TrayPlayer, VolumeStepSendsNothingWhenThePlayerDoesNotAnswer) {
    SimDriver sim;
    ASSERT_TRUE(sim.Start());
    const LRESULT commands = sim.State(SIM_STATE_COMMAND_COUNT);
    PlayerSession session;
    ASSERT_TRUE(sim.PostHang(1500));
    Sleep(100);
    CarryOut(session, HotkeyActionName(HotkeyAction::VolumeUp));
    Sleep(2000);
    EXPECT_EQ(sim.State(SIM_STATE_VOLUME), 80);
    EXPECT_EQ(sim.State(SIM_STATE_COMMAND_COUNT), commands);
    sim.Process().Kill();
}

// A player that is there but does not answer is told as such, and is no reason to start a
// second one.
TEST(TrayPlayer, AHungPlayerIsToldAndNotTakenForAbsent) {
    SimDriver sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.PostHang(PlayerLink::kSendTimeoutMs * 4));
    Sleep(100);
    TrayReads remote;
    const TrayView view = remote.Read();
    EXPECT_FALSE(view.running);
    EXPECT_TRUE(view.present);
    EXPECT_EQ(view.tip, L"Quavera does not answer");
    sim.Process().Kill();
}

TEST(TrayPlayer, WithoutAPlayerNothingIsSentAndTheTipSaysSo) {
    ASSERT_EQ(FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE), nullptr);
    TrayReads remote;
    const TrayView view = remote.Read();
    EXPECT_FALSE(view.running);
    EXPECT_FALSE(view.present);
    EXPECT_EQ(view.tip, L"Quavera is not running");
    PlayerSession session;
    for (int action = 0; action < kHotkeyActionCount; ++action)
        EXPECT_FALSE(CarryOut(session, HotkeyActionName((HotkeyAction)action)));
}

// A name the table does not have, or an action that needs a value, is refused: nothing is sent
// in its place (no mute, no play/pause) and the player's state stays as it was.
TEST(TrayPlayer, ANameOutsideTheTableSendsNothing) {
    SimDriver sim;
    ASSERT_TRUE(sim.Start());
    const LRESULT commands = sim.State(SIM_STATE_COMMAND_COUNT);
    PlayerSession session;
    for (const char* name : {"shuffle", "", "Mute ", "volume", "repeat"}) {
        PlayerAction action;
        EXPECT_FALSE(ValuelessAction(name, action)) << name;
        EXPECT_FALSE(CarryOut(session, name)) << name;
    }
    EXPECT_EQ(sim.State(SIM_STATE_COMMAND_COUNT), commands);
    EXPECT_EQ(sim.State(SIM_STATE_MUTE), 0);
    EXPECT_EQ(sim.State(SIM_STATE_PLAY_STATE), PS_STOPPED);
    sim.Process().Kill();
}

TEST(TrayPlayer, LongTitleIsCutAndThePlayStateKept) {
    const std::wstring tip = TipText("Artist", std::string(300, 'x'), "", PS_PAUSED);
    EXPECT_EQ(tip.size(), 127u);
    EXPECT_EQ(tip.substr(tip.size() - 8), L"\u2026\nPaused");
    EXPECT_EQ(TipText("A", "B", "", 99), L"A \u2013 B\nUnknown state");
}

// A tag's line break or control character never starts a line of its own in the tooltip.
TEST(TrayPlayer, TheTipTakesNoLineBreaksFromATag) {
    EXPECT_EQ(TipText("A\r\nB", "T\u2028itle", std::string("Al\0b\x1b", 5), PS_PLAYING),
              L"A  B \u2013 T itle\nAl b \nPlaying");
}

TEST(TrayPlayer, AlbumIsTheSecondLineWhenKnown) {
    EXPECT_EQ(TipText("A", "B", "Album", PS_PLAYING), L"A \u2013 B\nAlbum\nPlaying");
    const std::wstring tip =
        TipText("Artist", std::string(300, 'x'), std::string(300, 'y'), PS_PAUSED);
    EXPECT_EQ(tip.size(), 127u);
    EXPECT_NE(tip.find(L"\u2026\ny"), std::wstring::npos);
    EXPECT_EQ(tip.substr(tip.size() - 9), L"y\u2026\nPaused");
}

std::wstring Folder(const std::wstring& name) {
    const std::wstring folder = TestFilePath(name.c_str());
    // Fails when the folder is there from an earlier run, which serves as well; a test must
    // therefore expect old files in it.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// The ASCII text as UTF-16, a leading UTF-8 mark becoming the UTF-16 one.
std::string Utf16(const std::string& text, bool little) {
    std::string bytes;
    const std::wstring wide = Utf8ToWide(text);
    for (const wchar_t c : wide) {
        const char low = (char)(c & 0xff), high = (char)(c >> 8);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}
std::string Utf16LittleEndian(const std::string& text) {
    return Utf16(text, true);
}
std::string Utf16BigEndian(const std::string& text) {
    return Utf16(text, false);
}

// Each state tray.ini can be found in: what loading gives, and whether a change is saved.
struct FileCase {
    const char* what;
    std::wstring path;
    std::optional<std::string> content; // none: no file is written first
    bool hotkeysOn;
    const char* nextKey;
    bool saves;
};

TEST(TraySettingsFile, EachStateGivesWhatItCanAndNeverStopsTheCompanion) {
    const std::wstring folder = Folder(L"tray_settings_cases");
    const std::wstring notAFolder = folder + L"\\not-a-folder";
    ASSERT_TRUE(WriteWholeFile(notAFolder, "a file where the folder should be"));
    const FileCase cases[] = {
        {"missing, in a folder not made yet", folder + L"\\new\\tray.ini", std::nullopt, true,
         "Ctrl+Alt+Right", true},
        {"garbled", folder + L"\\garbled.ini", "\x89PNG\r\n\x1a\n\x01\xff[hotkeys\x00", true,
         "Ctrl+Alt+Right", true},
        {"unknown key name", folder + L"\\unknown.ini",
         "[hotkeys]\nenabled=no\nnext=Ctrl+Alt+Enter\n", false, "Ctrl+Alt+Right", true},
        {"a changed key", folder + L"\\changed.ini", "[hotkeys]\nnext=MediaNext\n", true,
         "MediaNext", true},
        {"UTF-16 with a byte-order mark", folder + L"\\unicode.ini",
         Utf16LittleEndian("\xef\xbb\xbf[hotkeys]\r\nenabled=no\r\nnext=MediaNext\r\n"), false,
         "MediaNext", true},
        {"UTF-16, big-endian", folder + L"\\unicode-be.ini",
         Utf16BigEndian("\xef\xbb\xbf[hotkeys]\nnext=F9\n"), true, "F9", true},
        {"folder that cannot be made", notAFolder + L"\\tray.ini", std::nullopt, true,
         "Ctrl+Alt+Right", false},
    };
    for (const FileCase& c : cases) {
        DeleteFileW(c.path.c_str());
        if (c.content) {
            ASSERT_TRUE(WriteWholeFile(c.path, *c.content)) << c.what;
        }
        SettingsFile file(c.path);
        TraySettings settings = file.Load();
        EXPECT_EQ(settings.hotkeysOn, c.hotkeysOn) << c.what;
        EXPECT_EQ(HotkeyName(settings.Key(HotkeyAction::Next)), c.nextKey) << c.what;
        EXPECT_EQ(HotkeyName(settings.Key(HotkeyAction::Stop)), "Ctrl+Alt+S") << c.what;

        settings.hotkeysOn = !settings.hotkeysOn;
        EXPECT_EQ(file.Save(settings), c.saves) << c.what;
        if (!c.saves)
            continue;
        SettingsFile again(c.path);
        EXPECT_TRUE(again.Load() == settings) << c.what << ": the saved file reads back";
    }
}

TEST(TraySettingsFile, NothingIsWrittenUntilASettingChanges) {
    const std::wstring path = Folder(L"tray_settings_unchanged") + L"\\tray.ini";
    const std::string handWritten = "; mine\n[hotkeys]\nnext = Ctrl+Alt+N\n";
    ASSERT_TRUE(WriteWholeFile(path, handWritten));
    SettingsFile file(path);
    TraySettings settings = file.Load();
    EXPECT_TRUE(file.Save(settings));
    EXPECT_EQ(ReadWholeFile(path), handWritten) << "an unchanged save leaves the file alone";

    settings.hotkeysOn = false;
    EXPECT_TRUE(file.Save(settings));
    // Back to the loaded value: a Save that compared with the settings first loaded, not with
    // those last saved, would skip this write and leave the hotkeys off in the file.
    settings.hotkeysOn = true;
    EXPECT_TRUE(file.Save(settings));
    EXPECT_EQ(ReadWholeFile(path), WriteTraySettings(settings));
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*.tmp").c_str(), &found);
    // EXPECT lets the test go on after a failure, so a search that did find a file is still closed
    // below.
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "no temporary file is left behind";
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

} // namespace
