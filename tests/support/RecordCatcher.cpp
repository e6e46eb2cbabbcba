/*
 * Keeps an unshown top-level window whose procedure copies each WM_COPYDATA payload into records_.
 * The object's address travels through CreateWindowExW into the window's user data, where the
 * procedure finds it again. A record from another thread or process gets in only while this
 * window's thread handles messages or waits inside a send.
 */
#include "RecordCatcher.h"

namespace {

const wchar_t CATCHER_CLASS[] = L"QcTestRecordCatcher";

} // namespace

RecordCatcher::RecordCatcher() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = CATCHER_CLASS;
    RegisterClassW(&windowClass); // fails harmlessly when a previous catcher registered it
    hwnd_ = CreateWindowExW(0, CATCHER_CLASS, L"record catcher", WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
}

RecordCatcher::~RecordCatcher() {
    if (hwnd_ != nullptr)
        DestroyWindow(hwnd_);
}

// The pointer leads into records_, so it is good only until the next record arrives or Clear runs.
const std::string* RecordCatcher::Last(ULONG_PTR kind) const {
    for (auto record = records_.rbegin(); record != records_.rend(); ++record)
        if (record->kind == kind)
            return &record->payload;
    return nullptr;
}

LRESULT CALLBACK RecordCatcher::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    // Still null for a message that comes before WM_NCCREATE, which then goes to the default
    // handling.
    auto* self = reinterpret_cast<RecordCatcher*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_COPYDATA && self != nullptr) {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const char* bytes = static_cast<const char*>(data->lpData);
        // The sender's memory is readable only during this message, hence the copy. It goes by
        // length, so null bytes inside the payload are kept.
        self->records_.push_back(
            {data->dwData, bytes ? std::string(bytes, data->cbData) : std::string()});
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
