// Makes every edit box created while it lives fault the way Wine's text layout does with some
// fonts: a text that starts with byte 0x98 (U+02DC SMALL TILDE) is stored, then laying it out
// reads memory that is not there. The fault is raised inside a system library by the edit
// class's own procedure, as Wine's is in gdi32 beneath the built-in edit procedure.
#pragma once
#include <windows.h>

class FaultingEditClass {
public:
    FaultingEditClass();
    ~FaultingEditClass();
    FaultingEditClass(const FaultingEditClass&) = delete;
    FaultingEditClass& operator=(const FaultingEditClass&) = delete;

    static bool Faults(const char* text) { return text != nullptr && (BYTE)text[0] == 0x98; }
    static int FaultCount() { return s_faults; }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    static WNDPROC SwapClassProcedure(WNDPROC procedure);
    static WNDPROC s_original;
    static int s_faults;
};
