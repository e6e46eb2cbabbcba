/*
 * Creates a message-only window whose procedure copies WM_COPYDATA payloads of the known kinds
 * into a map, from which Payload answers later. The procedure finds its object through
 * GWLP_USERDATA and tells the link of a record before looking at its kind.
 */
#include "RecordInbox.h"

#include "QuaveraProtocol.h"

namespace {

const char kClassName[] = "QuaveraClientRecordInbox";

} // namespace

RecordInbox::RecordInbox(PlayerLink& link) : link_(link) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    // For a second inbox this fails because the class already exists; its window then uses the
    // earlier registration.
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                            nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, (LONG_PTR)this);
}

RecordInbox::~RecordInbox() {
    DestroyWindow(hwnd_);
}

std::string RecordInbox::Payload(ULONG_PTR kind) const {
    const auto found = payloads_.find(kind);
    return found == payloads_.end() ? std::string() : found->second;
}

LRESULT CALLBACK RecordInbox::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* inbox = (RecordInbox*)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    // Messages sent during CreateWindowExA come before the pointer is stored, so they take the
    // default path.
    if (message != WM_COPYDATA || inbox == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    inbox->link_.RecordArrived();
    const auto* record = (const COPYDATASTRUCT*)lParam;
    if (record->dwData < CD_FILENAME || record->dwData > CD_DRIVES)
        return FALSE;
    const char* bytes = (const char*)record->lpData;
    // The length comes from cbData, so NULs inside the payload are kept.
    inbox->payloads_[record->dwData] =
        record->cbData > 0 && bytes ? std::string(bytes, record->cbData) : std::string();
    return TRUE;
}
