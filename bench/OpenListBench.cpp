// Refilling the drive list while it is open (dropped down), as a user may leave it: a record of
// 250 drives through the panel's copy-data handler, beside the same items added one by one to an
// identical open list that repaints after each, as the handler once did.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchPlayer.h"
#include "BenchTiming.h"
#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "resource.h"

namespace {

const int kDrives = 250;

HWND OpenDriveList(CQuaveraControlDlg& panel) {
    KillTimer(panel.GetSafeHwnd(), REFRESH_TIMER_ID);
    ShowWindow(panel.GetSafeHwnd(), SW_SHOWNOACTIVATE);
    const HWND drives = GetDlgItem(panel.GetSafeHwnd(), IDC_DRIVES);
    EnableWindow(drives, TRUE);
    SendMessageA(drives, CB_SHOWDROPDOWN, TRUE, 0);
    DrainMessages();
    return drives;
}

void RefillItemByItem(HWND combo, const std::string& letters) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (char letter : letters) {
        const char text[] = {letter, ':', '\0'};
        const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)text);
        SendMessageA(combo, CB_SETITEMDATA, index, (LPARAM)(signed char)letter);
    }
}

} // namespace

int main() {
    if (!CreateBenchPlayerWindow()) // answers the panel's version check
        return 1;
    CQuaveraControlDlg panel, itemByItemPanel;
    if (!panel.Create() || !itemByItemPanel.Create())
        return 1;
    const HWND panelDrives = OpenDriveList(panel);
    const HWND itemByItemDrives = OpenDriveList(itemByItemPanel);

    std::string letters;
    for (int i = 0; i < kDrives; ++i)
        letters += (char)('A' + i % 26);
    COPYDATASTRUCT record{CD_DRIVES, (DWORD)letters.size(), (void*)letters.data()};

    const int kRounds = 9;
    std::vector<double> refill, itemByItem;
    for (int round = 0; round < kRounds; ++round) {
        refill.push_back(MillisecondsFor(
            [&] { SendMessageA(panel.GetSafeHwnd(), WM_COPYDATA, 0, (LPARAM)&record); }));
        DrainMessages();
        itemByItem.push_back(MillisecondsFor([&] { RefillItemByItem(itemByItemDrives, letters); }));
        DrainMessages();
    }
    const long panelCount = (long)SendMessageA(panelDrives, CB_GETCOUNT, 0, 0);
    const long itemByItemCount = (long)SendMessageA(itemByItemDrives, CB_GETCOUNT, 0, 0);
    const double refillMs = Median(refill), itemByItemMs = Median(itemByItem);
    printf("open drive-list refill, %d drives (median of %d rounds)\n", kDrives, kRounds);
    printf("  through OnCopyData:          %8.1f ms (%ld items shown)\n", refillMs, panelCount);
    printf("  item by item, repainting:    %8.1f ms (%ld items shown)\n", itemByItemMs,
           itemByItemCount);
    printf("  ratio item by item / refill: %8.1f\n", itemByItemMs / refillMs);
    return panelCount == kDrives && itemByItemCount == kDrives ? 0 : 1;
}
