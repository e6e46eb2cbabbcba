#include "WinApp.h"

// The program entry: the application object, constructed during static initialisation, runs
// the program from InitInstance. The process's exit code carries no meaning.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    AfxGetApp()->InitInstance();
    return 0;
}
