// The dialog class: binding, list data, event tables, scroll sources, help routing,
// ending and unbinding.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "TestDialog.h"

namespace {

// The test binary's application object: the help command must reach its table.
class CTestApp : public CWinApp {
public:
    int m_helpCommands = 0;
    DECLARE_MESSAGE_MAP()

protected:
    void OnHelpCommand() { ++m_helpCommands; }
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_HELP, &CTestApp::OnHelpCommand)
END_MESSAGE_MAP()

CTestApp testApp;

// Gives each test a dialog of its own, created without a modal loop, so a message sent to it has
// been handled when SendMessage returns.
template <class Dialog> class Modeless : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dialog.Create()); }
    HWND Item(int id) const { return ::GetDlgItem(m_dialog.GetSafeHwnd(), id); }
    Dialog m_dialog;
};

using DialogBinding = Modeless<CTestDialog>;

TEST_F(DialogBinding, InitialisationAppliesListDataThenBindsEachMemberToItsControl) {
    // Creation ran exactly one exchange, with FALSE, the loading direction.
    EXPECT_EQ(m_dialog.m_exchanges, std::vector<BOOL>{FALSE});
    const std::pair<CWnd*, int> members[] = {{&m_dialog.m_editText, IDC_TEXT},
                                             {&m_dialog.m_editBuddy, IDC_BUDDY},
                                             {&m_dialog.m_spin, IDC_SPIN},
                                             {&m_dialog.m_slider, IDC_SLIDER},
                                             {&m_dialog.m_list, IDC_LIST}};
    // Checked both ways: the member holds the control's handle, and the handle leads back to the
    // member.
    for (const auto& [member, id] : members) {
        EXPECT_EQ(member->GetSafeHwnd(), Item(id)) << id;
        EXPECT_EQ(CWnd::FromHandlePermanent(Item(id)), member) << id;
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(m_dialog.GetSafeHwnd()), &m_dialog);
    EXPECT_EQ(CWnd::FromHandlePermanent(Item(IDC_PUSH)), nullptr) << "not bound";
    char item[16] = {};
    ASSERT_EQ(m_dialog.m_list.GetCount(), 2);
    m_dialog.m_list.SendMessage(CB_GETLBTEXT, 1, (LPARAM)item);
    EXPECT_STREQ(item, "beta");
}

TEST_F(DialogBinding, DdxControlLeavesABoundMemberAsItIs) {
    CDataExchange exchange(&m_dialog, TRUE);
    // Names another control for a member that is already bound: the member must keep IDC_TEXT, and
    // IDC_OTHER_EDIT must stay without one.
    DDX_Control(&exchange, IDC_OTHER_EDIT, m_dialog.m_editText);
    EXPECT_EQ(m_dialog.m_editText.GetSafeHwnd(), Item(IDC_TEXT));
    EXPECT_EQ(CWnd::FromHandlePermanent(Item(IDC_OTHER_EDIT)), nullptr);

    // Goes through the exchange again with the members already bound, which must leave the spin on
    // its control.
    m_dialog.UpdateData(TRUE); // the saving exchange that OK runs
    EXPECT_EQ(m_dialog.m_exchanges, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(m_dialog.m_spin.GetSafeHwnd(), Item(IDC_SPIN));
    EXPECT_EQ(CWnd::FromHandlePermanent(Item(IDC_SPIN)), &m_dialog.m_spin);
}

TEST_F(DialogBinding, BrokenListDataAppliesOnlyItsWellFormedRecords) {
    // Reports failure because of the malformed part, yet keeps what is well formed: "gamma" joins
    // the two entries from creation at index 2.
    EXPECT_FALSE(AfxApplyDialogInitData(m_dialog.GetSafeHwnd(), IDD_BROKEN_LIST_DATA));
    ASSERT_EQ(m_dialog.m_list.GetCount(), 3);
    char item[16] = {};
    m_dialog.m_list.SendMessage(CB_GETLBTEXT, 2, (LPARAM)item);
    EXPECT_STREQ(item, "gamma");
    EXPECT_TRUE(AfxApplyDialogInitData(m_dialog.GetSafeHwnd(), 999)) << "no data is no failure";
}

TEST_F(DialogBinding, DestroyingTheWindowUnbindsTheDialogAndItsMembers) {
    // Taken while the windows exist, since Item() could not find the spin afterwards.
    HWND dialog = m_dialog.GetSafeHwnd(), spin = Item(IDC_SPIN);
    m_dialog.DestroyWindow();
    EXPECT_EQ(m_dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_dialog.m_spin.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_dialog.m_list.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(spin), nullptr);
}

struct DispatchCase {
    const char* event;
    UINT message;
    WPARAM wParam;
    // The log expected after the event; empty when no logging handler may run.
    std::vector<std::string> handled;
};

const DispatchCase kDispatchCases[] = {
    {"click on Push", WM_COMMAND, MAKEWPARAM(IDC_PUSH, BN_CLICKED), {"OnPushDerived"}},
    {"other code from Push", WM_COMMAND, MAKEWPARAM(IDC_PUSH, BN_SETFOCUS), {}},
    {"click from another id", WM_COMMAND, MAKEWPARAM(IDC_TEXT, BN_CLICKED), {}},
    {"list selection ends OK", WM_COMMAND, MAKEWPARAM(IDC_LIST, CBN_SELENDOK), {"OnSelEndOkList"}},
    {"list selection changes", WM_COMMAND, MAKEWPARAM(IDC_LIST, CBN_SELCHANGE), {}},
    {"timer, from the base table", WM_TIMER, 77, {"OnTimer 77"}},
};

using EventTable = Modeless<CDerivedTestDialog>;

TEST_F(EventTable, EachEventReachesTheFirstMatchingEntryOfTheChain) {
    for (const DispatchCase& c : kDispatchCases) {
        m_dialog.m_log.clear();
        m_dialog.SendMessage(c.message, c.wParam, 0);
        // Comparing the whole log also catches a second handler: a click on Push must log
        // OnPushDerived alone.
        EXPECT_EQ(m_dialog.m_log, c.handled) << c.event;
    }
    EXPECT_NE(AfxFindMessageEntry(m_dialog.GetMessageMap(), WM_COMMAND, BN_CLICKED, IDCANCEL),
              nullptr)
        << "the dialog base's own table is part of the chain";
}

TEST_F(EventTable, CancelFromTheBaseTableEndsAModelessDialog) {
    m_dialog.SendMessage(WM_COMMAND, IDCANCEL);
    // For a modeless dialog, having ended shows as the window being gone and the object unbound.
    EXPECT_EQ(m_dialog.GetSafeHwnd(), nullptr);
}

TEST_F(EventTable, ScrollNotificationResolvesToTheBoundMember) {
    // A real notification: the Up key on the buddy moves the spin, which tells the dialog.
    m_dialog.m_spin.SetRange(0, 100);
    // Well inside the range, so the Up key has room to move the spin.
    m_dialog.m_spin.SetPos(10);
    m_dialog.m_editBuddy.SendMessage(WM_KEYDOWN, VK_UP, 1);
    ASSERT_FALSE(m_dialog.m_log.empty());
    // Only the first entry is compared, because one key press can bring more than one scroll
    // notification.
    EXPECT_EQ(m_dialog.m_log.front(), "OnVScroll");
    EXPECT_EQ(m_dialog.m_scrollSource, &m_dialog.m_spin);

    // Sent by hand with the handle of a button that no member is bound to; the source must become
    // null and not keep the spin from the step before.
    m_dialog.SendMessage(WM_VSCROLL, SB_THUMBPOSITION, (LPARAM)Item(IDC_PUSH));
    EXPECT_EQ(m_dialog.m_scrollSource, nullptr) << "an unbound control has no member";
}

TEST_F(EventTable, BaseScrollHandlingOffersTheNotificationBackToItsControl) {
    m_dialog.m_reflectScroll = true;
    // The handle in lParam names the spin as the sender, so its own counter must rise.
    m_dialog.SendMessage(WM_VSCROLL, SB_LINEUP, (LPARAM)m_dialog.m_spin.GetSafeHwnd());
    EXPECT_EQ(m_dialog.m_spin.m_reflected, 1);
    // An unbound sender has no object to offer the message to; a count still at 1 shows that the
    // spin was not picked in its place.
    m_dialog.SendMessage(WM_VSCROLL, SB_LINEUP, (LPARAM)Item(IDC_PUSH));
    EXPECT_EQ(m_dialog.m_spin.m_reflected, 1);
}

TEST_F(EventTable, HelpRequestBecomesTheApplicationsHelpCommand) {
    // testApp outlives m_dialog, so the pointer is set only around the message and cleared before
    // the dialog goes away.
    testApp.m_pMainWnd = &m_dialog;
    HELPINFO help{sizeof help, HELPINFO_WINDOW, IDC_TEXT, Item(IDC_TEXT), 0, {0, 0}};
    m_dialog.SendMessage(WM_HELP, 0, (LPARAM)&help);
    testApp.m_pMainWnd = nullptr;
    EXPECT_EQ(testApp.m_helpCommands, 1);
    EXPECT_TRUE(::IsWindow(m_dialog.GetSafeHwnd()));
}

// The timer callbacks below are lambdas without captures, as a plain function pointer requires, so
// what they need reaches them through globals set before DoModal.
CDialog* g_modal = nullptr;
WPARAM g_command = 0;

struct HelpKeyCase {
    const char* name;
    BYTE modifier; // held while F1 is pressed; 0 for none
    int helpCommands;
};

class HelpKey : public ::testing::TestWithParam<HelpKeyCase> {};
BYTE g_modifier = 0;

// Feeds the system's input and not a particular window, so the press goes to whatever has the
// focus and passes through the modal loop like a typed key. The modifier goes down first and up
// last, so F1 arrives while it is held.
void PressF1() {
    if (g_modifier != 0)
        ::keybd_event(g_modifier, 0, 0, 0);
    ::keybd_event(VK_F1, 0, 0, 0);
    ::keybd_event(VK_F1, 0, KEYEVENTF_KEYUP, 0);
    // Without the release the modifier would stay down for the tests that follow.
    if (g_modifier != 0)
        ::keybd_event(g_modifier, 0, KEYEVENTF_KEYUP, 0);
}

TEST_P(HelpKey, OnlyPlainF1BecomesTheApplicationsHelpCommand) {
    CTestDialog dialog;
    testApp.m_pMainWnd = &dialog;
    // The counter keeps growing from test to test, so the result is measured against its value
    // beforehand.
    const int before = testApp.m_helpCommands;
    g_modal = &dialog;
    g_modifier = GetParam().modifier;
    // A real key press from the dialog's own modal loop, then Cancel to end it.
    static bool pressed;
    // Being static, the flag is reachable without a capture but keeps its value between
    // parameters, so each run must reset it.
    pressed = false;
    // With no window given, this is a timer of the thread: the modal loop dispatches its message,
    // which runs the callback while DoModal has not yet returned.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        // Ticks before the dialog exists or the thread has the focus do nothing, since the key
        // would go elsewhere.
        if (g_modal->GetSafeHwnd() == nullptr || ::GetFocus() == nullptr)
            return;
        // One action per tick: the first presses F1, later ones post Cancel, which gives the loop
        // time to handle the key before the dialog ends.
        if (!pressed)
            PressF1();
        else
            ::PostMessageA(g_modal->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        pressed = true;
    });
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    testApp.m_pMainWnd = nullptr;
    EXPECT_EQ(result, IDCANCEL);
    // Plain F1 must add 1; with Shift or Ctrl held the count must stay as it was.
    EXPECT_EQ(testApp.m_helpCommands, before + GetParam().helpCommands);
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpKey,
                         ::testing::Values(HelpKeyCase{"F1", 0, 1},
                                           HelpKeyCase{"ShiftF1", VK_SHIFT, 0},
                                           HelpKeyCase{"CtrlF1", VK_CONTROL, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    WPARAM command;
    INT_PTR result;
    // FALSE is the exchange at creation and TRUE the saving one, which only OK adds.
    std::vector<BOOL> exchanges;
};

class ModalEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ModalEnd, OkSavesThenEndsAndCancelJustEnds) {
    const EndCase& c = GetParam();
    CTestDialog dialog;
    g_modal = &dialog;
    g_command = c.command;
    // Posted from the dialog's own modal loop once it runs.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        // The timer repeats every 20 ms, so ticks before the window exists or after it has gone
        // must post nothing.
        if (g_modal->GetSafeHwnd() != nullptr)
            ::PostMessageA(g_modal->GetSafeHwnd(), WM_COMMAND, g_command, 0);
    });
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.m_exchanges, c.exchanges);
    // The window is destroyed by the time DoModal returns, so the dialog object and its members,
    // which live on, must hold no handle.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dialog.m_list.GetSafeHwnd(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Commands, ModalEnd,
                         ::testing::Values(EndCase{"Ok", IDOK, IDOK, {FALSE, TRUE}},
                                           EndCase{"Cancel", IDCANCEL, IDCANCEL, {FALSE}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
