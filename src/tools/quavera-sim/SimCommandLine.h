// The simulator's command line:
//   quavera-sim.exe [options] [PLAYLIST]
//   --hidden              do not show the main window (tests)
//   --log FILE            write every message received to FILE, one line each
//   --playlist FILE       play list file (a bare argument means the same)
//   --version X.Y.Z       version to report (default 5.1.10)
//   --drives LETTERS      drive letters (default CDE; "" for none)
//   --hang-at-start MS    create the windows, then answer nothing for MS ms
//   --pos X Y             place the main window's top-left corner there
// Anything it does not understand is reported in the log and otherwise ignored.
#pragma once

#include "PlayerModel.h"

#include <string>
#include <vector>

struct SimOptions {
    bool hidden = false;
    std::wstring logPath;
    std::wstring playListPath;
    PlayerVersion version;
    std::string drives = "CDE";
    unsigned hangAtStartMs = 0;
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    std::vector<std::string> problems;
};

// args excludes the program name.
SimOptions ParseCommandLine(const std::vector<std::wstring>& args);

// The process's own arguments, without the program name.
std::vector<std::wstring> ProcessArguments();
