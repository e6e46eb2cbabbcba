// Binding takes over a window's procedure in the window's own character set. The version 6
// controls are Unicode and stay so: an ANSI procedure on one made Wine convert every text
// crossing it, some of them through fixed-size buffers. A window created ANSI stays ANSI, and
// long texts cross either kind whole, in either form.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "Framework.h"

namespace {

constexpr char kAnsiClass[] = "QcFrameworkAnsiWindow";

struct WindowKind {
    const char* name;
    const char* className;
    bool createdUnicode;
};

const WindowKind kKinds[] = {
    {"Edit", "EDIT", true},
    {"ComboBox", "COMBOBOX", true},
    {"Trackbar", TRACKBAR_CLASSA, true},
    {"AnsiWindow", kAnsiClass, false},
};

HWND CreateOfClass(const char* className) {
    // Runs once, on the first call. RegisterClassA is what makes windows of this class ANSI; a
    // failed registration is remembered, and every later call returns null too.
    static const bool registered = [] {
        WNDCLASSA ansi{};
        ansi.lpfnWndProc = &DefWindowProcA;
        ansi.hInstance = GetModuleHandleA(nullptr);
        ansi.lpszClassName = kAnsiClass;
        return RegisterClassA(&ansi) != 0;
    }();
    if (!registered)
        return nullptr;
    return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

std::string LongText() {
    // The 26-letter cycle shows lost pieces: dropping 256 characters shifts the rest by 22
    // letters. Plain ASCII also lets the test widen the text character by character.
    std::string text(5000, ' ');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

class BoundWindow : public ::testing::TestWithParam<WindowKind> {
protected:
    void SetUp() override {
        m_hwnd = CreateOfClass(GetParam().className);
        ASSERT_NE(m_hwnd, nullptr);
        // Checked before binding, so that a mismatch found afterwards points to SubclassWindow.
        ASSERT_EQ(IsWindowUnicode(m_hwnd) != FALSE, GetParam().createdUnicode);
        ASSERT_TRUE(m_window.SubclassWindow(m_hwnd));
    }
    // Destroyed through the bound object, while m_window still exists.
    void TearDown() override { m_window.DestroyWindow(); }

    HWND m_hwnd = nullptr;
    CWnd m_window;
};

TEST_P(BoundWindow, KeepsTheCharacterSetItWasCreatedWith) {
    EXPECT_EQ(IsWindowUnicode(m_hwnd) != FALSE, GetParam().createdUnicode);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoundWindow, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<WindowKind>& info) {
                             return info.param.name;
                         });

// A fixture of its own lets the text test run on fewer kinds than BoundWindow.
class BoundTextWindow : public BoundWindow {};

TEST_P(BoundTextWindow, CarriesLongTextsWholeInBothForms) {
    const std::string text = LongText();
    const std::wstring wide(text.begin(), text.end());

    ASSERT_TRUE(SetWindowTextA(m_hwnd, text.c_str()));
    // One more for the terminator, which the returned length leaves out; the comparison through
    // c_str() stops there.
    std::wstring readWide(wide.size() + 1, L'\0');
    EXPECT_EQ(GetWindowTextW(m_hwnd, &readWide[0], (int)readWide.size()), (int)wide.size());
    EXPECT_EQ(readWide.c_str(), wide);

    // The prefix makes this text differ from the first, so a read that returned the old one would
    // fail.
    ASSERT_TRUE(SetWindowTextW(m_hwnd, (L"W " + wide).c_str()));
    CString read;
    m_window.GetWindowText(read);
    EXPECT_EQ(std::string(read), "W " + text);
}

// The Edit and the AnsiWindow: one window of each character set.
INSTANTIATE_TEST_SUITE_P(Kinds, BoundTextWindow, ::testing::Values(kKinds[0], kKinds[3]),
                         [](const ::testing::TestParamInfo<WindowKind>& info) {
                             return info.param.name;
                         });

} // namespace
