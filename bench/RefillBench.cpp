// Refilling the track list with 100 000 items (several MB) through the panel's copy-data
// handler, beside the floor measured in the same run: the same strings added raw to an
// identical combo box (the same template's) with storage reserved and redraw off.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchPlayer.h"
#include "BenchTiming.h"
#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "RecordParsing.h"
#include "XDoubleZeroString.h"
#include "resource.h"

namespace {

const int kItems = 100000;

// Builds the payload as zero-terminated items with one more zero at the end, and fills `items`
// with pointers into it. The caller must keep the returned string alive and unchanged while it
// uses them.
std::string TrackListPayload(std::vector<const char*>& items) {
    std::string payload;
    char item[128];
    for (int i = 1; i <= kItems; ++i) {
        // Each item is 62 characters and its zero, so the payload comes to 100 000 * 63 + 1 = 6
        // 300 001 bytes.
        snprintf(item, sizeof item, "%06d - Artist number %03d - A title of an ordinary length.mp3",
                 i, i % 997);
        payload.append(item).push_back('\0');
    }
    payload.push_back('\0');
    // The pointers are taken only after the last append, because a growing string moves its
    // buffer. The walk steps 0, 63, 126 and so on, and stops at the empty item.
    for (size_t at = 0; payload[at] != '\0'; at += strlen(&payload[at]) + 1)
        items.push_back(&payload[at]);
    return payload;
}

// Takes the same steps as ListRefill but adds ready-made pointers, so the difference from the
// panel's time is the cost of parsing and of the handler.
void RawRefill(HWND combo, const std::vector<const char*>& items, size_t bytes) {
    SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    SendMessageA(combo, CB_INITSTORAGE, items.size(), bytes);
    for (const char* item : items)
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)item);
    SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(combo, nullptr, TRUE);
}

} // namespace

int main() {
    if (!CreateBenchPlayerWindow()) // answers the panel's version check
        return 1;
    CQuaveraControlDlg panel, floorPanel;
    if (!panel.Create() || !floorPanel.Create())
        return 1;
    // A live timer would fire in DrainMessages, and a refresh that takes the player's list key
    // would replace the big list with the player's two items.
    KillTimer(panel.GetSafeHwnd(), REFRESH_TIMER_ID);
    KillTimer(floorPanel.GetSafeHwnd(), REFRESH_TIMER_ID);

    std::vector<const char*> items;
    const std::string payload = TrackListPayload(items);
    COPYDATASTRUCT record{CD_TRACKLIST, (DWORD)payload.size(), (void*)payload.data()};
    const HWND panelTracks = GetDlgItem(panel.GetSafeHwnd(), IDC_TRACKS);
    const HWND floorTracks = GetDlgItem(floorPanel.GetSafeHwnd(), IDC_TRACKS);

    const int kRounds = 9;
    std::vector<double> refill, floor;
    for (int round = 0; round < kRounds; ++round) {
        // The panel belongs to this thread, so the send runs the handler directly and the time
        // covers all of it. The repaint it leaves pending is handled by the drain that follows,
        // untimed.
        refill.push_back(MillisecondsFor(
            [&] { SendMessageA(panel.GetSafeHwnd(), WM_COPYDATA, 0, (LPARAM)&record); }));
        DrainMessages();
        floor.push_back(MillisecondsFor([&] { RawRefill(floorTracks, items, payload.size()); }));
        DrainMessages();
    }
    // The handler's first part on its own: reading the payload into the list object.
    const double readMs = MillisecondsFor([&] {
        // This is a single run, not a median, and it includes freeing the list.
        XDoubleZeroString list;
        ReadTrackList(payload.data(), payload.size(), list);
    });
    const long panelCount = (long)SendMessageA(panelTracks, CB_GETCOUNT, 0, 0);
    const long floorCount = (long)SendMessageA(floorTracks, CB_GETCOUNT, 0, 0);
    const double refillMs = Median(refill), floorMs = Median(floor);
    printf("track-list refill, %d items, %.1f MB payload (median of %d rounds)\n", kItems,
           payload.size() / 1e6, kRounds);
    printf("  through OnCopyData:  %8.1f ms (%ld items shown)\n", refillMs, panelCount);
    printf("    of which reading the payload into the list: %.1f ms\n", readMs);
    printf("  floor (raw adds):    %8.1f ms (%ld items shown)\n", floorMs, floorCount);
    printf("  ratio refill / floor: %7.3f (goal <= 1.2)\n", refillMs / floorMs);
    // The run fails if either list came out short, since its time would then mean nothing.
    return panelCount == kItems && floorCount == kItems ? 0 : 1;
}
