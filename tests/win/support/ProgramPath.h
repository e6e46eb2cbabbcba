// Where the built QuaveraControl.exe is, for suites that open or start it.
#pragma once
#include <string>

// The program's path, found from this test's own folder (QC_PROGRAM_FROM_TEST is relative to
// it), so the path holds on Windows as under Wine.
std::string ProgramPath();
