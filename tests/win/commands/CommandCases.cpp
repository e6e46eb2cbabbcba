/*
 * Holds the table that pairs a user action on the panel with the message expected for it and,
 * where the control has a visible state, a check of that state. A test calls a row's action first,
 * then compares what the player received, then runs the check. The actions set their own starting
 * values, so a row's numbers follow from its action alone: the spin starts at 40, and both the
 * message and the check expect 41.
 */
#include "CommandCases.h"

#include "QuaveraProtocol.h"
#include "UserInput.h"
#include "resource.h"

namespace {

// The id is a template argument so that each instance is a plain function that fits the table's
// act pointer.
template <int id> void ClickOn(PanelFixture& f) {
    Click(f.Item(id));
}

// Entry 2 counts from 0 while the message counts from 1, so the row expects 3.
void PickRepeatAll(PanelFixture& f) {
    PickEntry(f.Item(IDC_REPEAT), 2);
}
void PickNoRandom(PanelFixture& f) {
    PickEntry(f.Item(IDC_RANDOM), 0);
}
// The list is filled first so that entry 2 exists; the row expects track number 3.
void PickThirdTrack(PanelFixture& f) {
    FillTracks(f);
    PickEntry(f.Item(IDC_TRACKS), 2);
}
// Entry 1 is D, and the row expects the letter stored with the entry, not its number.
void PickDriveD(PanelFixture& f) {
    FillDrives(f);
    PickEntry(f.Item(IDC_DRIVES), 1);
}
void SpinUpFrom40(PanelFixture& f) {
    f.Panel().m_spinVolume.SetPos(40);
    ClickSpinUp(f.Item(IDC_VOLUME_SPIN));
}
// The range is set before the position, because a trackbar holds a position within its current
// range. One press of the right arrow then moves 42 to 43.
void SlideRightFrom42(PanelFixture& f) {
    f.Panel().m_sliderPosition.SetRange(0, 300);
    f.Panel().m_sliderPosition.SetPos(42);
    PressKey(f.Item(IDC_POSITION), VK_RIGHT);
}

bool MuteMarked(PanelFixture& f) {
    return f.Panel().m_checkMute.GetCheck() == BST_CHECKED;
}
// Looks at both buttons, so a click that marks one without clearing the other fails.
template <int chosen, int other> bool RadioChosen(PanelFixture& f) {
    const HWND panel = f.Panel().GetSafeHwnd();
    return IsDlgButtonChecked(panel, chosen) && !IsDlgButtonChecked(panel, other);
}
template <int id, int index> bool Selected(PanelFixture& f) {
    return SendMessageA(f.Item(id), CB_GETCURSEL, 0, 0) == index;
}
bool SpinAt41(PanelFixture& f) {
    return f.Panel().m_spinVolume.GetPos() == 41;
}
bool SliderAt43(PanelFixture& f) {
    return f.Panel().m_sliderPosition.GetPos() == 43;
}

// The code goes in the low 16 bits of lParam and the argument in the high 16 bits: an argument of
// 3 adds 0x30000 to the code.
constexpr RecordedMessage Command(WORD code, WORD argument) {
    return {WM_PLAYER_COMMAND, 0, MAKELONG(code, argument)};
}
// Unlike a command, a mode travels in wParam and lParam stays 0.
constexpr RecordedMessage Mode(WPARAM mode) {
    return {WM_PLAYER_SETMODE, mode, 0};
}

} // namespace

// Adds to what the list already holds, so a second call on the same panel would leave six tracks.
void FillTracks(PanelFixture& f) {
    for (const char* track : {"01 Intro", "02 Song", "03 Outro"})
        f.Panel().m_comboTracks.AddString(track);
}

void FillDrives(PanelFixture& f) {
    CComboBox& drives = f.Panel().m_comboDrives;
    for (char letter : {'C', 'D', 'E'}) {
        const char text[] = {letter, ':', 0};
        // AddString returns the place where the entry landed, so the letter stays with its own
        // text even if the list sorts its entries.
        drives.SetItemData(drives.AddString(text), (DWORD_PTR)letter);
    }
    drives.EnableWindow(TRUE);
}

// GoogleTest prints a failing row through this operator, as its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const CommandCase& c) {
    return out << c.name;
}

// clang-format off
const std::vector<CommandCase> kCommandCases = {
    {"Previous",         ClickOn<IDC_PREVIOUS>,         Command(PC_PREVIOUS, 0),         Sends::Once, 0, nullptr},
    {"Rewind",           ClickOn<IDC_REWIND>,           Command(PC_REWIND, 0),           Sends::Once, 0, nullptr},
    {"Stop",             ClickOn<IDC_STOP>,             Command(PC_STOP, 0),             Sends::Once, 0, nullptr},
    {"PlayPause",        ClickOn<IDC_PLAY_PAUSE>,       Command(PC_PLAY, 0),             Sends::Once, 0, nullptr},
    {"FastForward",      ClickOn<IDC_FAST_FORWARD>,     Command(PC_FAST_FORWARD, 0),     Sends::Once, 0, nullptr},
    {"Next",             ClickOn<IDC_NEXT>,             Command(PC_NEXT, 0),             Sends::Once, 0, nullptr},
    {"Mute",             ClickOn<IDC_MUTE>,             Command(PC_MUTE, 0),             Sends::Once, 0, MuteMarked},
    {"Open",             ClickOn<IDC_OPEN>,             Command(PC_OPEN, 0),             Sends::Once, 0, nullptr},
    {"Eject",            ClickOn<IDC_EJECT>,            Command(PC_EJECT, 0),            Sends::Once, 0, nullptr},
    {"RunPlayer",        ClickOn<IDC_RUN_PLAYER>,       {},                              Sends::Nothing, 0, nullptr},
    {"ClosePlayer",      ClickOn<IDC_CLOSE_PLAYER>,     Command(PC_CLOSE_PLAYER, 0),     Sends::Once, 0, nullptr},
    {"MinimizeRestore",  ClickOn<IDC_MINIMIZE_RESTORE>, Command(PC_MINIMIZE_RESTORE, 0), Sends::Once, 0, nullptr},
    {"TrayRestore",      ClickOn<IDC_TRAY_RESTORE>,     Command(PC_TRAY_RESTORE, 0),     Sends::Once, 0, nullptr},
    {"FileMode",         ClickOn<IDC_FILE_MODE>,        Mode(PM_FILE),                   Sends::Once, 0, RadioChosen<IDC_FILE_MODE, IDC_DISC_MODE>},
    {"DiscMode",         ClickOn<IDC_DISC_MODE>,        Mode(PM_DISC),                   Sends::Once, 0, RadioChosen<IDC_DISC_MODE, IDC_FILE_MODE>},
    {"RepeatAll",        PickRepeatAll,                 Command(PC_SET_REPEAT, 3),       Sends::Once, 0, Selected<IDC_REPEAT, 2>},
    {"NoRandom",         PickNoRandom,                  Command(PC_SET_RANDOM, 1),       Sends::Once, 0, Selected<IDC_RANDOM, 0>},
    {"ThirdTrack",       PickThirdTrack,                Command(PC_PLAY, 3),             Sends::Once, 0, Selected<IDC_TRACKS, 2>},
    {"DriveD",           PickDriveD,                    Command(PC_SELECT_DRIVE, 'D'),   Sends::Once, 0, Selected<IDC_DRIVES, 1>},
    {"VolumeSpinUp",     SpinUpFrom40,                  Command(PC_SET_VOLUME, 41),      Sends::PerScrollNotification, IDC_VOLUME_SPIN, SpinAt41},
    {"PositionSlider",   SlideRightFrom42,              Command(PC_SEEK, 43),            Sends::PerScrollNotification, IDC_POSITION, SliderAt43},
};
// clang-format on
