// The dialog template of the built program, field by field.
#include <gtest/gtest.h>
#include "ProgramResources.h"
#include "resource.h"

namespace {

// One expected control of the template. Rows are compared by position in the array and not looked
// up by id, so their order must be that of the template.
struct ControlRow {
    uint32_t id;
    const char* windowClass; // "#<ordinal>" for a predefined class
    const char* caption;
    // Dialog units, held as signed 16-bit values as in the template itself.
    short x, y, cx, cy;
    uint32_t style;
};

constexpr uint32_t kStatic = 0xFFFFFFFF; // IDC_STATIC as the extended template stores it
// NameOrOrdinal() turns the word pair 0xFFFF, 0x0080 into "#128", so the predefined classes are
// written here in that form and compare as plain strings.
const char* const kButton = "#128";
const char* const kEdit = "#129";
const char* const kLabel = "#130";
const char* const kCombo = "#133";

// clang-format off
const ControlRow kControls[] = {
    {IDC_FILENAME,         kEdit,   "",                  75,   7, 272,  14, 0x50810880},
    {IDC_TRACK_NUMBER,     kEdit,   "",                  75,  23,  40,  14, 0x50812881},
    {IDC_TRACK_COUNT,      kEdit,   "",                 134,  23,  40,  14, 0x50812881},
    {IDC_TITLE,            kEdit,   "",                  75,  46, 272,  14, 0x50810880},
    {IDC_ARTIST,           kEdit,   "",                  75,  64, 272,  14, 0x50810880},
    {IDC_TIME,             kEdit,   "",                  75,  84,  69,  14, 0x50810881},
    {IDC_POSITION,         "msctls_trackbar32", "Slider1", 153, 84, 194, 12, 0x50010001},
    {IDC_PREVIOUS,         kButton, "Previous",          14, 111,  50,  14, 0x50010000},
    {IDC_REWIND,           kButton, "Rewind",            67, 111,  50,  14, 0x50010000},
    {IDC_STOP,             kButton, "Stop",             126, 111,  50,  14, 0x50010000},
    {IDC_PLAY_PAUSE,       kButton, "Play/Pause",       178, 111,  50,  14, 0x50010000},
    {IDC_FAST_FORWARD,     kButton, "FF",               237, 111,  50,  14, 0x50010000},
    {IDC_NEXT,             kButton, "Next",             290, 111,  50,  14, 0x50010000},
    {IDC_VOLUME,           kEdit,   "",                  66, 140,  40,  14, 0x50812881},
    {IDC_VOLUME_SPIN,      "msctls_updown32", "Spin1",  110, 139,  10,  14, 0x500000B6},
    {IDC_MUTE,             kButton, "Mute",             132, 143,  32,  10, 0x50010003},
    {IDC_OPEN,             kButton, "Open...",          237, 141,  50,  14, 0x50010000},
    {IDC_EJECT,            kButton, "Eject",            290, 141,  50,  14, 0x50010000},
    {IDC_REPEAT,           kCombo,  "",                  18, 174,  66, 116, 0x50010003},
    {IDC_RANDOM,           kCombo,  "",                  87, 174,  66, 116, 0x50010003},
    {IDC_RUN_PLAYER,       kButton, "Run Quavera",        7, 223,  80,  14, 0x50010000},
    {IDC_CLOSE_PLAYER,     kButton, "Close Quavera",     94, 223,  80,  14, 0x50010000},
    {IDC_TRACKS,           kCombo,  "",                  63, 202, 256, 188, 0x50210003},
    {IDC_FILE_MODE,        kButton, "File Mode",        171, 174,  50,  14, 0x50021009},
    {IDC_DISC_MODE,        kButton, "Disc Mode",        225, 174,  50,  14, 0x50001009},
    {kStatic,              kLabel,  "",                   7, 104, 340,   1, 0x50020010},
    {kStatic,              kLabel,  "",                   7, 194, 340,   1, 0x50000010},
    {kStatic,              kLabel,  "File Name/Track:",  13,  10,  59,   8, 0x50020000},
    {kStatic,              kLabel,  "Title:",            13,  49,  59,   8, 0x50020000},
    {kStatic,              kLabel,  "Artist:",           13,  67,  59,   8, 0x50020000},
    {kStatic,              kLabel,  "Time:",             13,  87,  59,   8, 0x50020000},
    {kStatic,              kLabel,  "Volume:",           35, 143,  28,   8, 0x50020000},
    {kStatic,              kLabel,  "",                   7, 166, 340,   1, 0x50000010},
    {kStatic,              kLabel,  "of",               120,  25,  10,   8, 0x50020000},
    {kStatic,              kLabel,  "Tracks:",           29, 203,  29,   8, 0x50020000},
    {IDC_DRIVES,           kCombo,  "",                 282, 175,  52,  79, 0x50210003},
    {IDC_MINIMIZE_RESTORE, kButton, "Minimize/Restore", 181, 223,  80,  14, 0x50010000},
    {IDC_TRAY_RESTORE,     kButton, "Goto tray/Restore", 267, 223, 80,  14, 0x50010000},
    {IDC_STATUS,           kEdit,   "",                 262,  23,  85,  14, 0x50810881},
};
// clang-format on

class DialogTemplate : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can count on a non-empty
    // template.
    void SetUp() override {
        ASSERT_TRUE(m_program.Loaded()) << ProgramPath("QuaveraControl.exe");
        m_bytes = m_program.Bytes(RT_DIALOG, MAKEINTRESOURCEA(IDD_CONTROL_DIALOG));
        ASSERT_FALSE(m_bytes.empty());
    }
    ProgramResources m_program;
    // ResourceReader keeps a reference to its bytes and no copy, so they live in the fixture,
    // which outlasts the readers local to each test.
    std::vector<uint8_t> m_bytes;
};

// The reads follow the layout of the extended template with no gaps. Each one moves the reader on,
// so leaving one out or changing its width shifts all the fields after it.
TEST_F(DialogTemplate, HeaderAndFontAreThePanels) {
    ResourceReader in(m_bytes);
    EXPECT_EQ(in.Word(), 1);      // version of the extended form
    EXPECT_EQ(in.Word(), 0xFFFF); // its signature
    EXPECT_EQ(in.Dword(), 0u);    // help id
    EXPECT_EQ(in.Dword(), 0x00040000u);
    EXPECT_EQ(in.Dword(), 0x90C800C0u);
    // Ties the control count of the template to the table: a control added to only one of them
    // fails here.
    EXPECT_EQ(in.Word(), std::size(kControls));
    EXPECT_EQ(in.Short(), 0);
    EXPECT_EQ(in.Short(), 0);
    // Width and height are in dialog units, so the font checked below also decides how large the
    // panel is in pixels.
    EXPECT_EQ(in.Short(), 354);
    EXPECT_EQ(in.Short(), 244);
    // An absent menu or class is a single zero word. NameOrOrdinal() reads it, steps back and then
    // takes it as an empty text, so exactly two bytes are used up.
    EXPECT_EQ(in.NameOrOrdinal(), ""); // no menu
    EXPECT_EQ(in.NameOrOrdinal(), ""); // the system's dialog class
    EXPECT_EQ(in.Text(), "Quavera Control");
    EXPECT_EQ(in.Word(), 8); // points
    EXPECT_EQ(in.Word(), 0); // weight: FW_DONTCARE
    EXPECT_EQ(in.Byte(), 0); // not italic
    EXPECT_EQ(in.Byte(), 1); // DEFAULT_CHARSET
    EXPECT_EQ(in.Text(), "MS Sans Serif");
    // A read past the end gives 0, which would satisfy the checks for 0 above; the flag tells a
    // real zero from a missing one.
    EXPECT_FALSE(in.Failed());
}

// Class names and captions vary in length, so a control's offset is known only after the ones
// before it are read. A control inserted in the middle therefore makes the later rows fail as
// well.
TEST_F(DialogTemplate, EveryControlInTemplateOrder) {
    ResourceReader in(m_bytes);
    // 2 + 2 + 4 + 4 + 4 bytes up to the style, 2 for the control count and 4 * 2 for the rectangle
    // make 26.
    in.Seek(26); // past the fixed part of the header
    // Menu, window class and title, in that order. They have to be read, not skipped by a fixed
    // amount, because their lengths vary.
    for (int field = 0; field < 3; ++field)
        in.NameOrOrdinal();
    // Point size and weight take 2 bytes each, italic and character set 1 each: 6 bytes before the
    // typeface name.
    in.Seek(in.Offset() + 6);
    in.Text();
    for (size_t i = 0; i < std::size(kControls); ++i) {
        const ControlRow& row = kControls[i];
        // The number tells apart controls with an empty caption, such as the edit fields and the
        // separator lines.
        SCOPED_TRACE(testing::Message() << "control #" << i + 1 << " (" << row.caption << ")");
        // Every control record starts on a 4-byte boundary. A text ending at offset 90, for
        // example, is followed by two bytes of padding, and the record starts at 92.
        in.AlignTo4();
        EXPECT_EQ(in.Dword(), 0u); // help id
        EXPECT_EQ(in.Dword(), 0u); // extended style
        EXPECT_EQ(in.Dword(), row.style);
        EXPECT_EQ(in.Short(), row.x);
        EXPECT_EQ(in.Short(), row.y);
        EXPECT_EQ(in.Short(), row.cx);
        EXPECT_EQ(in.Short(), row.cy);
        EXPECT_EQ(in.Dword(), row.id);
        // GNU windres stores a class name upper-cased; window classes match regardless of case.
        EXPECT_STRCASEEQ(in.NameOrOrdinal().c_str(), row.windowClass);
        EXPECT_EQ(in.NameOrOrdinal(), row.caption);
        // With a count of zero no extra bytes follow, so the next record is only the alignment
        // away.
        EXPECT_EQ(in.Word(), 0); // no creation data
    }
    // The flag stays set once a read fails, so one check after the loop covers all the controls.
    EXPECT_FALSE(in.Failed());
    // The resource size includes the padding after the last control, so the offset is rounded up
    // before it is compared.
    in.AlignTo4();
    EXPECT_EQ(in.Offset(), m_bytes.size()) << "bytes after the last control";
}

} // namespace
