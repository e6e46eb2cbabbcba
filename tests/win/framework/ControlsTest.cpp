// The control classes on real controls: each operation sends what it should and
// gives the behaviour the panel relies on.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "MessageRecorder.h"
#include "TestDialog.h"

namespace {

// One dialog for the whole suite: destroying a shown window is slow under Wine.
class Controls : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. Ranges, positions and selections outlast a single
    // test, so a test must set those it depends on.
    static void SetUpTestSuite() {
        s_dialog = new CTestDialog;
        ASSERT_TRUE(s_dialog->Create());
    }
    static void TearDownTestSuite() {
        delete s_dialog;
        s_dialog = nullptr;
    }
    CTestDialog& Dialog() { return *s_dialog; }
    static CTestDialog* s_dialog;
};
CTestDialog* Controls::s_dialog = nullptr;

TEST_F(Controls, GetWindowTextReadsTheWholeTextWhateverItsLength) {
    for (size_t length : {0u, 1u, 255u, 256u, 1024u, 5000u}) {
        std::string text(length, 'x');
        for (size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        ::SetWindowTextA(Dialog().m_editText.GetSafeHwnd(), text.c_str());
        // Old content, so that for length 0 a read that left the string untouched would show.
        CString read("left over");
        Dialog().m_editText.GetWindowText(read);
        EXPECT_EQ(read.GetLength(), static_cast<int>(length));
        EXPECT_EQ(std::string(read), text) << "length " << length;
    }
}

struct SpinCase {
    const char* buddyText;
    bool error;
    int position; // the low word, when there is no error
};

// GetPos hands on the control's whole answer: the position in the low word, and a nonzero high
// word when the buddy's text is no number or lies outside the range.
TEST_F(Controls, SpinGetPosReturnsTheWholeValueWithItsErrorHalf) {
    const SpinCase cases[] = {
        {"42", false, 42}, {"0", false, 0},  {"100", false, 100},
        {"abc", true, 0},  {"500", true, 0}, {"-1", true, 0},
    };
    CSpinButtonCtrl& spin = Dialog().m_spin;
    // Makes "500" and "-1" errors, while both ends, 0 and 100, stay valid.
    spin.SetRange(0, 100);
    for (const SpinCase& c : cases) {
        Dialog().m_editBuddy.SetWindowText(c.buddyText);
        const int whole = spin.GetPos();
        EXPECT_EQ(HIWORD(whole) != 0, c.error) << '"' << c.buddyText << "\" gave " << whole;
        if (!c.error) {
            EXPECT_EQ(whole, c.position) << c.buddyText;
        }
    }
}

TEST_F(Controls, SpinSetPosWritesItsBuddy) {
    CSpinButtonCtrl& spin = Dialog().m_spin;
    spin.SetRange(0, 100);
    spin.SetPos(57);
    CString text;
    Dialog().m_editBuddy.GetWindowText(text);
    EXPECT_EQ(std::string(text), "57");
    // The position travels both ways: SetPos wrote the buddy's text, and the control reads that
    // text again to answer GetPos.
    EXPECT_EQ(spin.GetPos(), 57);
}

TEST_F(Controls, SpinMessagesCarryUpperLimitInLowWordAndPositionAlone) {
    CSpinButtonCtrl& spin = Dialog().m_spin;
    MessageRecorder recorder(spin.GetSafeHwnd(), WM_USER, WM_USER + 0x7F);
    spin.SetRange(0, 100);
    spin.SetRange(-5, 300);
    spin.SetPos(0x10037); // only the low 16 bits travel
    // The upper limit sits in the low word and the lower one in the high word, where -5 becomes
    // 0xFFFB. The position 0x10037 loses its bit 16 and travels as 0x37, which is 55.
    const MessageSequence expected = {
        {UDM_SETRANGE, 0, MAKELPARAM(100, 0)},
        {UDM_SETRANGE, 0, MAKELPARAM(300, (WORD)-5)},
        {UDM_SETPOS, 0, MAKELPARAM(0x37, 0)},
    };
    EXPECT_TRUE(SameSequence(expected, recorder.Take()));
}

TEST_F(Controls, SliderSetsMinimumThenMaximumWithTheRedrawFlagAndRepaintsOnSetPos) {
    CSliderCtrl& slider = Dialog().m_slider;
    MessageRecorder recorder(slider.GetSafeHwnd(), WM_USER, WM_USER + 0x7F);
    slider.SetRange(0, 59, FALSE);
    slider.SetRange(2, 61, TRUE);
    slider.SetPos(7);
    // Each SetRange becomes two messages with the redraw flag in wParam; FALSE once and TRUE once
    // show that the caller's flag is passed on. SetPos takes no flag, so its TRUE comes from the
    // class.
    const MessageSequence expected = {
        {TBM_SETRANGEMIN, FALSE, 0}, {TBM_SETRANGEMAX, FALSE, 59}, {TBM_SETRANGEMIN, TRUE, 2},
        {TBM_SETRANGEMAX, TRUE, 61}, {TBM_SETPOS, TRUE, 7},
    };
    EXPECT_TRUE(SameSequence(expected, recorder.Take()));
    EXPECT_EQ(slider.GetRangeMax(), 61);
    EXPECT_EQ(slider.GetPos(), 7);
}

TEST_F(Controls, SliderSetPosKeepsThePositionWithinTheRange) {
    CSliderCtrl& slider = Dialog().m_slider;
    slider.SetRange(0, 10, TRUE);
    slider.SetPos(25);
    EXPECT_EQ(slider.GetPos(), 10);
}

TEST_F(Controls, ComboSetCurSelOutsideTheItemsLeavesNoSelection) {
    CComboBox& list = Dialog().m_list;
    ASSERT_EQ(list.GetCount(), 2); // from the template's list data
    // Valid indexes are 0 and 1, so 2 is the first one past the end, and -2 is a negative other
    // than the usual "no selection" value.
    for (int index : {-1, -2, 2, 3, 100}) {
        // Selecting entry 1 anew makes sure that the -1 below is the effect of this round's call
        // and not left from the round before.
        list.SetCurSel(1);
        ASSERT_EQ(list.GetCurSel(), 1);
        list.SetCurSel(index);
        EXPECT_EQ(list.GetCurSel(), -1) << "index " << index;
    }
    list.SetCurSel(0);
    EXPECT_EQ(list.GetCurSel(), 0);
}

TEST_F(Controls, ComboItemDataAndAddStringIndexes) {
    CComboBox& list = Dialog().m_list;
    const int added = list.AddString("third");
    EXPECT_EQ(added, 2);
    list.SetItemData(added, 'D');
    EXPECT_EQ(list.GetItemData(added), (DWORD_PTR)'D');
    // CB_ERR is -1; the cast brings the unsigned result back to a signed value for the comparison.
    EXPECT_EQ((int)list.GetItemData(50), CB_ERR);
    // The dialog is shared and another test expects exactly two items, so the added one must go.
    list.SendMessage(CB_DELETESTRING, added);
}

struct MarginsCase {
    const char* name;
    WPARAM which;
    LPARAM margins;
    // Whether EM_GETMARGINS should give these margins back, or the ones set before them.
    bool applies;
};

// Margins that leave the text no room make Wine's edit control loop for good on the next text.
const MarginsCase kMargins[] = {
    {"both huge", EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(63917, 6178), false},
    {"left huge", EC_LEFTMARGIN, MAKELONG(30000, 0), false},
    {"right huge", EC_RIGHTMARGIN, MAKELONG(0, 30000), false},
    {"small", EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(3, 2), true},
};

TEST_F(Controls, EditRefusesMarginsThatLeaveNoRoomAndAppliesOthers) {
    CEdit& edit = Dialog().m_editText;
    for (const MarginsCase& c : kMargins) {
        // A known starting point for each case: a refused request leaves 1 and 1 to be read back.
        edit.SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
        ::SendMessageW(edit.GetSafeHwnd(), EM_SETMARGINS, c.which, c.margins);
        // The left margin is in the low word and the right one in the high word, so "small" must
        // read back as 3 and 2.
        const LRESULT expected = c.applies ? c.margins : MAKELONG(1, 1);
        EXPECT_EQ(edit.SendMessage(EM_GETMARGINS), expected) << c.name;
        edit.SetWindowText("still shows");
        CString shown;
        edit.GetWindowText(shown);
        EXPECT_EQ(std::string(shown), "still shows") << c.name;
    }
}

} // namespace
