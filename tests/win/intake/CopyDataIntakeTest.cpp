// Records from a scripted player, sent for real with SendMessage(WM_COPYDATA): directly, and
// nested inside the player's handling of the panel's own queries, as the player does.
#include <gtest/gtest.h>

#include <functional>

#include "PanelHarness.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

// Stands in front of the system dialog class's procedure, which is where the panel's base
// handling of a message ends up. It notes each record kind that reaches it and answers with a
// mark of its own, so a test sees both that the base handling ran and that its result came back.
class BaseHandlingProbe {
public:
    static constexpr LRESULT kAnswer = 0x5EED;

    BaseHandlingProbe() { s_previous = SwapDialogClassProcedure(&Proc); }
    ~BaseHandlingProbe() { SwapDialogClassProcedure(s_previous); }
    BaseHandlingProbe(const BaseHandlingProbe&) = delete;
    BaseHandlingProbe& operator=(const BaseHandlingProbe&) = delete;

    static std::vector<ULONG_PTR> s_kinds;

private:
    static WNDPROC s_previous;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_COPYDATA)
            return CallWindowProcA(s_previous, hwnd, message, wParam, lParam);
        s_kinds.push_back(((COPYDATASTRUCT*)lParam)->dwData);
        return kAnswer;
    }

    // The class procedure is reached through any window of the class: a throwaway dialog.
    static WNDPROC SwapDialogClassProcedure(WNDPROC procedure) {
        struct {
            DLGTEMPLATE header;
            WORD menu, windowClass, title;
        } empty{{WS_POPUP, 0, 0, 0, 0, 1, 1}, 0, 0, 0};
        HWND any = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &empty.header, nullptr,
                                              nullptr, 0);
        auto previous = (WNDPROC)SetClassLongPtrA(any, GCLP_WNDPROC, (LONG_PTR)procedure);
        DestroyWindow(any);
        return previous;
    }
};
std::vector<ULONG_PTR> BaseHandlingProbe::s_kinds;
WNDPROC BaseHandlingProbe::s_previous;

std::string Bytes(const char* data, size_t size) {
    return std::string(data, size);
}

class CopyDataIntake : public PanelWithPlayer {
protected:
    LRESULT Send(ULONG_PTR kind, const std::string& payload) {
        return ScriptedPlayer::SendRecord(panel.hwnd(), kind, payload, player.hwnd());
    }
};

TEST(CopyDataIntakeBase, EveryKindReachesTheBaseHandlingAndItsResultComesBack) {
    BaseHandlingProbe probe;
    ScriptedPlayer player;
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);
    player.ClearMessages();
    const ULONG_PTR kinds[] = {CD_FILENAME - 1, CD_FILENAME, CD_TITLE,  CD_ARTIST,
                               CD_TRACKLIST,    CD_LISTKEY,  CD_DRIVES, CD_DRIVES + 1};
    for (ULONG_PTR kind : kinds) {
        BaseHandlingProbe::s_kinds.clear();
        EXPECT_EQ(ScriptedPlayer::SendRecord(panel.hwnd(), kind, Bytes("", 1), player.hwnd()),
                  BaseHandlingProbe::kAnswer)
            << kind;
        EXPECT_EQ(BaseHandlingProbe::s_kinds, std::vector<ULONG_PTR>{kind}) << kind;
    }
}

TEST_F(CopyDataIntake, KindsJustOutsideTheSixChangeNothing) {
    for (ULONG_PTR kind : {CD_FILENAME - 1, CD_DRIVES + 1}) {
        ControlWriteRecorder recorder(panel.hwnd());
        Send(kind, Bytes("C\0D\0\0", 5));
        EXPECT_TRUE(recorder.Writes().empty()) << kind << "\n" << Describe(recorder.Writes());
        EXPECT_TRUE(player.Messages().empty()) << kind << "\n" << Describe(player.Messages());
    }
}

TEST_F(CopyDataIntake, TextRecordsFillTheirFieldsUpToTheFirstZeroByte) {
    struct Field {
        ULONG_PTR kind;
        int control;
    };
    struct Case {
        const char* shown;
        std::string payload;
        const char* expected;
    };
    const Field fields[] = {
        {CD_FILENAME, IDC_FILENAME}, {CD_TITLE, IDC_TITLE}, {CD_ARTIST, IDC_ARTIST}};
    const Case cases[] = {
        {"", Bytes("abc", 3), "abc"},            // no zero byte: the whole payload
        {"", Bytes("ab\0cd\0", 6), "ab"},        // bytes after the first zero are ignored
        {"old", Bytes("", 0), ""},               // an empty payload empties the field
        {"Hello", Bytes("HELLO\0", 6), "Hello"}, // case only: the field keeps its text
    };
    for (const Field& f : fields) {
        for (const Case& c : cases) {
            panel.ShowText(f.control, c.shown);
            ControlWriteRecorder recorder(panel.hwnd());
            Send(f.kind, c.payload);
            EXPECT_EQ(panel.Text(f.control), c.expected) << f.kind << " " << c.payload;
            const bool changed = std::string(c.shown) != c.expected;
            EXPECT_EQ(recorder.Writes().size(), changed ? 1u : 0u)
                << f.kind << " " << c.payload << "\n"
                << Describe(recorder.Writes());
        }
    }
}

TEST_F(CopyDataIntake, TrackListIsReplacedInOrderWithNothingSelected) {
    using Items = std::vector<std::string>;
    struct Case {
        std::string payload;
        Items expected;
    };
    const Case cases[] = {
        {Bytes("one\0two\0three\0\0", 15), {"one", "two", "three"}},
        {Bytes("\0\0", 2), {}},
        {Bytes("\0", 1), {}},
        {Bytes("", 0), {}},
        {Bytes("one\0two\0thr", 11), {"one", "two", "thr"}}, // cut inside the last item
        {Bytes("one\0\0two\0\0", 10), {"one"}},              // an empty item ends the list
    };
    for (const Case& c : cases) {
        Send(CD_TRACKLIST, Bytes("x\0y\0z\0\0", 7));
        SendMessageA(panel.Control(IDC_TRACKS), CB_SETCURSEL, 1, 0);
        Send(CD_TRACKLIST, c.payload);
        EXPECT_EQ(panel.Items(IDC_TRACKS), c.expected) << c.payload.size() << " bytes";
        EXPECT_EQ(panel.CurSel(IDC_TRACKS), -1) << c.payload.size() << " bytes";
    }
    EXPECT_TRUE(player.Messages().empty()) << Describe(player.Messages());
}

TEST_F(CopyDataIntake, DrivesBecomeItemsAndTheCurrentOneIsSelectedByItsData) {
    using Texts = std::vector<std::string>;
    using Data = std::vector<long>;
    struct Case {
        std::string payload;
        LRESULT current;
        Texts texts;
        Data data;
        int selected;
    };
    const Case cases[] = {
        {"CD", 0x44, {"C:", "D:"}, {67, 68}, 1},
        {"", 0x44, {}, {}, -1},
        {"CC", 0x43, {"C:", "C:"}, {67, 67}, 0},         // the first match wins
        {"CD", 0x64, {"C:", "D:"}, {67, 68}, -1},        // lower case names no item
        {Bytes("\0C", 2), 0x43, {"", "C:"}, {0, 67}, 1}, // a zero byte: empty text, data 0
        {"\x80", -128, {"\x80:"}, {-128}, 0},            // 0x80 and up: negative data
        {"\x80", 0x80, {"\x80:"}, {-128}, -1},           // compared in all 32 bits
    };
    const std::vector<RecordedMessage> askedForCurrent = {{WM_PLAYER_QUERY, 0, PQ_CURRENT_DRIVE}};
    for (const Case& c : cases) {
        Send(CD_DRIVES, "XYZ");
        SendMessageA(panel.Control(IDC_DRIVES), CB_SETCURSEL, 2, 0);
        player.SetAnswer(PQ_CURRENT_DRIVE, c.current);
        player.ClearMessages();
        Send(CD_DRIVES, c.payload);
        EXPECT_EQ(panel.Items(IDC_DRIVES), c.texts) << c.payload;
        Data data;
        for (size_t i = 0; i < c.texts.size(); ++i)
            data.push_back(panel.ItemData(IDC_DRIVES, (int)i));
        EXPECT_EQ(data, c.data) << c.payload;
        EXPECT_EQ(panel.CurSel(IDC_DRIVES), c.selected) << c.payload;
        EXPECT_EQ(player.Messages(), askedForCurrent) << Describe(player.Messages());
    }
}

// Watches one list on this thread: the items it is given while it may repaint (each one then
// redraws an open list; a few hundred took seconds under Wine) and whether its open part is
// painted afterwards.
class RefillWatch {
public:
    explicit RefillWatch(HWND combo) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(combo, &info);
        s_combo = combo;
        s_openList = info.hwndList;
        s_repainting = true;
        s_hook = SetWindowsHookExA(WH_CALLWNDPROC, &Proc, nullptr, GetCurrentThreadId());
    }
    ~RefillWatch() { UnhookWindowsHookEx(s_hook); }
    RefillWatch(const RefillWatch&) = delete;
    RefillWatch& operator=(const RefillWatch&) = delete;

    static HWND OpenList() { return s_openList; }

    static int s_addedWhileRepainting;
    static int s_openListPaints; // painted from inside a send

private:
    static HHOOK s_hook;
    static HWND s_combo;
    static HWND s_openList;
    static bool s_repainting;

    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        const CWPSTRUCT& m = *(const CWPSTRUCT*)lParam;
        if (m.hwnd == s_combo && m.message == WM_SETREDRAW)
            s_repainting = m.wParam != FALSE;
        if (m.hwnd == s_combo && m.message == CB_ADDSTRING && s_repainting)
            ++s_addedWhileRepainting;
        if (m.hwnd == s_openList && m.message == WM_PAINT)
            ++s_openListPaints;
        return CallNextHookEx(s_hook, code, wParam, lParam);
    }
};
int RefillWatch::s_addedWhileRepainting;
int RefillWatch::s_openListPaints;
HHOOK RefillWatch::s_hook;
HWND RefillWatch::s_combo;
HWND RefillWatch::s_openList;
bool RefillWatch::s_repainting;

// Dispatches what is waiting; returns how many paints of `window` were among it.
int PumpMessages(HWND window = nullptr) {
    int paints = 0;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        paints += message.hwnd == window && message.message == WM_PAINT;
        DispatchMessageA(&message);
    }
    return paints;
}

TEST_F(CopyDataIntake, AnOpenListIsRefilledWithoutARepaintPerItemAndIsPaintedAfterwards) {
    struct Case {
        int control;
        ULONG_PTR kind;
        std::string payload;
    };
    std::string tracks, drives;
    for (int i = 0; i < 300; ++i) {
        tracks += "Track " + std::to_string(i) + '\0';
        drives += (char)('A' + i % 26);
    }
    const Case cases[] = {{IDC_TRACKS, CD_TRACKLIST, tracks + '\0'},
                          {IDC_DRIVES, CD_DRIVES, drives}};
    ShowWindow(panel.hwnd(), SW_SHOWNOACTIVATE);
    for (const Case& c : cases) {
        HWND combo = panel.Control(c.control);
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        PumpMessages();
        RefillWatch watch(combo);
        RefillWatch::s_addedWhileRepainting = RefillWatch::s_openListPaints = 0;
        Send(c.kind, c.payload);
        RefillWatch::s_openListPaints += PumpMessages(RefillWatch::OpenList());
        EXPECT_EQ(panel.Items(c.control).size(), 300u) << c.kind;
        EXPECT_EQ(RefillWatch::s_addedWhileRepainting, 0) << c.kind;
        EXPECT_GT(RefillWatch::s_openListPaints, 0) << c.kind;
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
}

// The list key arrives nested inside the tick's PQ_SEND_LISTKEY, the track and drive lists
// nested inside the queries that the panel sends while it handles the key.
TEST(CopyDataIntakeListKey, ChangedKeyFetchesTheTrackListAndFollowsTheMediaMode) {
    enum Radio { None, File, Disc };
    struct Case {
        const char* name;
        std::function<void(ScriptedPlayer&, HWND panel)> before;
        LRESULT mode;
        const char* key;
        std::vector<LPARAM> expectedQueries;
        const char* storedKey;
        Radio checked;
        bool drivesEnabled;
        std::vector<std::string> tracks, drives;
    };
    const auto nothing = [](ScriptedPlayer&, HWND) {};
    const auto drivesPresent = [](ScriptedPlayer& player, HWND panel) {
        ScriptedPlayer::SendRecord(panel, CD_DRIVES, "E", player.hwnd());
    };
    const auto keyHeld = [](ScriptedPlayer& player, HWND panel) {
        ScriptedPlayer::SendRecord(panel, CD_LISTKEY, Bytes("List-1\0", 7), player.hwnd());
    };
    const std::vector<std::string> none, tracks = {"one", "two"};
    const Case cases[] = {
        {"disc, no drives",
         nothing,
         MEDIA_DISC,
         "list-1",
         {PQ_SEND_TRACKLIST, PQ_MEDIA_MODE, PQ_SEND_DRIVES, PQ_CURRENT_DRIVE},
         "list-1",
         Disc,
         true,
         tracks,
         {"C:", "D:"}},
        {"disc, drives present",
         drivesPresent,
         MEDIA_DISC,
         "list-1",
         {PQ_SEND_TRACKLIST, PQ_MEDIA_MODE},
         "list-1",
         Disc,
         true,
         tracks,
         {"E:"}},
        {"file",
         nothing,
         MEDIA_FILE,
         "list-1",
         {PQ_SEND_TRACKLIST, PQ_MEDIA_MODE},
         "list-1",
         File,
         false,
         tracks,
         none},
        {"mode 2",
         nothing,
         2,
         "list-1",
         {PQ_SEND_TRACKLIST, PQ_MEDIA_MODE},
         "list-1",
         None,
         true,
         tracks,
         none},
        // The held key came with its lists; the same key in other letters asks for nothing.
        {"case only",
         keyHeld,
         MEDIA_DISC,
         "LIST-1",
         {},
         "List-1",
         Disc,
         true,
         tracks,
         {"C:", "D:"}},
        {"first key empty", nothing, MEDIA_DISC, "", {}, "", None, true, none, none},
    };
    for (const Case& c : cases) {
        ScriptedPlayer player;
        PanelUnderTest panel;
        ASSERT_NE(panel.hwnd(), nullptr);
        player.SetAnswer(PQ_MEDIA_MODE, c.mode);
        player.SetAnswer(PQ_CURRENT_DRIVE, 'D');
        player.SetRecord(PQ_SEND_TRACKLIST, CD_TRACKLIST, Bytes("one\0two\0\0", 9));
        player.SetRecord(PQ_SEND_DRIVES, CD_DRIVES, "CD");
        player.SetRecord(PQ_SEND_LISTKEY, CD_LISTKEY, std::string(c.key) + '\0');
        c.before(player, panel.hwnd());
        player.ClearMessages();

        panel.Tick();

        std::vector<RecordedMessage> expected;
        for (LPARAM code : c.expectedQueries) {
            const bool prompts = code == PQ_SEND_TRACKLIST || code == PQ_SEND_DRIVES;
            expected.push_back({WM_PLAYER_QUERY, prompts ? (WPARAM)panel.hwnd() : 0, code});
        }
        std::vector<RecordedMessage> afterKeyRequest;
        bool seen = false;
        for (const RecordedMessage& m : player.Messages()) {
            if (seen)
                afterKeyRequest.push_back(m);
            seen = seen || m.lParam == PQ_SEND_LISTKEY;
        }
        EXPECT_EQ(afterKeyRequest, expected) << c.name << "\nexpected:\n"
                                             << Describe(expected) << "sent:\n"
                                             << Describe(afterKeyRequest);
        EXPECT_EQ(std::string(panel.dialog().m_strListKey), c.storedKey) << c.name;
        EXPECT_EQ(panel.IsChecked(IDC_FILE_MODE), c.checked == File) << c.name;
        EXPECT_EQ(panel.IsChecked(IDC_DISC_MODE), c.checked == Disc) << c.name;
        EXPECT_EQ(panel.IsEnabled(IDC_DRIVES), c.drivesEnabled) << c.name;
        EXPECT_EQ(panel.Items(IDC_TRACKS), c.tracks) << c.name;
        EXPECT_EQ(panel.Items(IDC_DRIVES), c.drives) << c.name;
    }
}

// The key is stored before the track list is asked for: the same key arriving again inside
// that request is not a change, so the list is fetched once.
TEST_F(CopyDataIntake, KeyArrivingInsideTheTrackListRequestIsAlreadyTheStoredOne) {
    player.SetAnswer(PQ_MEDIA_MODE, MEDIA_FILE);
    const HWND own = panel.hwnd();
    player.SetOnQuery([own](LPARAM code, HWND) {
        if (code == PQ_SEND_TRACKLIST)
            ScriptedPlayer::SendRecord(own, CD_LISTKEY, Bytes("list-2\0", 7));
    });
    Send(CD_LISTKEY, Bytes("list-2\0", 7));
    const std::vector<RecordedMessage> expected = {
        {WM_PLAYER_QUERY, (WPARAM)own, PQ_SEND_TRACKLIST},
        {WM_PLAYER_QUERY, 0, PQ_MEDIA_MODE},
    };
    EXPECT_EQ(player.Messages(), expected) << Describe(player.Messages());
    EXPECT_EQ(std::string(panel.dialog().m_strListKey), "list-2");
}

// A player that went away: the queries sent from the records reach no window and answer 0.
TEST_F(CopyDataIntake, RecordsAfterThePlayerWentAwayChangeOnlyTheirLists) {
    const HWND gone = player.hwnd();
    player.Close();
    ASSERT_EQ(panel.dialog().m_hPlayerWnd, gone);
    Send(CD_LISTKEY, Bytes("list-3\0", 7));
    EXPECT_EQ(std::string(panel.dialog().m_strListKey), "list-3");
    EXPECT_FALSE(panel.IsChecked(IDC_FILE_MODE));
    EXPECT_FALSE(panel.IsChecked(IDC_DISC_MODE));
    EXPECT_TRUE(panel.IsEnabled(IDC_DRIVES));
    Send(CD_DRIVES, "A");
    EXPECT_EQ(panel.Items(IDC_DRIVES), std::vector<std::string>{"A:"});
    EXPECT_EQ(panel.CurSel(IDC_DRIVES), -1);
}

} // namespace
