#include "FaultingEditClass.h"

WNDPROC FaultingEditClass::s_original = nullptr;
int FaultingEditClass::s_faults = 0;

namespace {

// A read through a bad pointer inside ntdll, outside the program's own code.
void FaultInSystemLibrary() {
    using MoveMemory = void(WINAPI*)(void*, const void*, SIZE_T);
    auto move = reinterpret_cast<MoveMemory>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlMoveMemory")));
    char sink[8];
    move(sink, (const void*)(ULONG_PTR)0x10, sizeof sink);
}

} // namespace

FaultingEditClass::FaultingEditClass() {
    s_faults = 0;
    s_original = SwapClassProcedure(&Proc);
}

FaultingEditClass::~FaultingEditClass() {
    SwapClassProcedure(s_original);
}

// The class procedure is reached through any window of the class: a throwaway edit box.
WNDPROC FaultingEditClass::SwapClassProcedure(WNDPROC procedure) {
    HWND any = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto previous = (WNDPROC)SetClassLongPtrA(any, GCLP_WNDPROC, (LONG_PTR)procedure);
    DestroyWindow(any);
    return previous;
}

LRESULT CALLBACK FaultingEditClass::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcA(s_original, hwnd, message, wParam, lParam);
    if (message == WM_SETTEXT && Faults((const char*)lParam)) {
        ++s_faults;
        FaultInSystemLibrary();
    }
    return result;
}
