// quavera-sim: a simulated Quavera player that speaks the player's side of the
// remote-control protocol, for trying the panel and for end-to-end tests.
#include "SimCommandLine.h"
#include "MainWindow.h"
#include "MessageLog.h"
#include "PlayListFile.h"
#include "PlayerModel.h"
#include "RemoteWindow.h"
#include "TextFormat.h"

#include <windows.h>

namespace {

// The sample list is put in place first, so a run without a play list file still has a list to
// start from.
PlayList LoadPlayList(const SimOptions& options, MessageLog& log) {
    PlayList list = SamplePlayList();
    if (options.playListPath.empty())
        return list;
    if (!ReadPlayListFile(options.playListPath, list))
        log.Report("play list file cannot be read; using the built-in sample");
    return list;
}

void RunMessageLoop() {
    MSG message;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error, so comparing with 0 ends the loop on
    // both.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    uint64_t start = GetTickCount64();
    SimOptions options = ParseCommandLine(ProcessArguments());
    MessageLog log(start);
    if (!options.logPath.empty() && !log.OpenFile(options.logPath))
        return 2;
    PlayerModel model(LoadPlayList(options, log), options.drives, options.version, start);

    MainWindow mainWindow(model);
    POINT position{options.x, options.y};
    if (!mainWindow.Create(instance, !options.hidden, options.hasPosition ? &position : nullptr))
        return 1;
    // Lines go to the window only once it exists, so a play list problem reported above came too
    // early for it. The lambda holds a reference to mainWindow and must be detached before that
    // window goes.
    log.SetScreen([&mainWindow](const std::string& line) { mainWindow.AddLogLine(line); });
    RemoteWindow remote(model, log, mainWindow.Handle());
    if (!remote.Create(instance))
        return 1;

    const PlayerVersion& v = options.version;
    log.Report(Format("started: version %d.%d.%d, %d tracks, drives %s", v.major, v.minor, v.build,
                      model.TrackCount(), options.drives.c_str()));
    for (const std::string& problem : options.problems)
        log.Report(problem);
    if (options.hangAtStartMs > 0) {
        log.Report(Format("not answering for %u ms", options.hangAtStartMs));
        // This thread owns both windows, so sleeping before the message loop leaves them findable
        // but silent: messages sent from other threads wait until the loop runs.
        Sleep(options.hangAtStartMs);
    }
    RunMessageLoop();

    log.Write("ending");
    // Detached before the windows are destroyed, so that no later log line is added to a window
    // that is gone.
    log.SetScreen(nullptr);
    remote.Destroy();
    mainWindow.Destroy();
    return 0;
}
