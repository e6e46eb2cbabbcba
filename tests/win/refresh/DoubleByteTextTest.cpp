// Texts compared in code page 932, where a lead byte and the byte after it are one character.
// The rows are chosen so that folding byte by byte would give the opposite answer.
#include <gtest/gtest.h>

#include "PanelHarness.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

TEST(DoubleByteText, DoubleByteCharacterIsComparedAsOneUnit) {
    ASSERT_EQ(GetACP(), 932u) << "this suite must run with LC_ALL=ja_JP.UTF-8";
    ScriptedPlayer player;
    PanelUnderTest panel;
    ASSERT_NE(panel.hwnd(), nullptr);

    struct Case {
        const char* shown;
        const char* received;
        bool written;
    };
    const Case cases[] = {
        // Katakana A (83 41) and katakana DI (83 61): their trail bytes are 'A' and 'a'.
        {"\x83\x61", "\x83\x41", true},
        // Full-width A (82 60) and full-width a (82 81): one letter in two cases.
        {"\x82\x60", "\x82\x81", false},
        {"title", "TITLE", false},
    };
    for (const Case& c : cases) {
        panel.ShowText(IDC_TITLE, c.shown);
        ASSERT_EQ(panel.Text(IDC_TITLE), c.shown);
        ControlWriteRecorder recorder(panel.hwnd());
        ScriptedPlayer::SendRecord(panel.hwnd(), CD_TITLE, std::string(c.received) + '\0',
                                   player.hwnd());
        EXPECT_EQ(recorder.Writes().size(), c.written ? 1u : 0u) << c.received << "\n"
                                                                 << Describe(recorder.Writes());
        EXPECT_EQ(panel.Text(IDC_TITLE), c.written ? c.received : c.shown) << c.received;
    }
}

} // namespace
