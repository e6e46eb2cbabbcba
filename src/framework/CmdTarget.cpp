/*
 * Finds and runs the handler for a message by searching an object's event table and then those of
 * its bases. DispatchEvent starts at the virtual GetMessageMap, so the most derived table is
 * searched first and its entry wins.
 */
#include "CmdTarget.h"

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                            UINT id) {
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // An entry with message 0 ends each table; without it the loop would run past the array.
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nMessage != 0; ++entry) {
            if (entry->nMessage == message && entry->nCode == code && entry->nID == id)
                return entry;
        }
    }
    return nullptr;
}

// The root of the chain: no entries, and a null base pointer that ends the search.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

bool CCmdTarget::DispatchEvent(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Only commands are told apart by notification code and id; other events match on message.
    const bool command = message == WM_COMMAND;
    // A WM_COMMAND wParam of 0x00010064 gives code 1 and id 100. Entries for other messages must
    // hold 0 in both to match.
    const UINT code = command ? HIWORD(wParam) : 0;
    const UINT id = command ? LOWORD(wParam) : 0;
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message, code, id);
    // The caller's result is left untouched when there is no handler.
    if (entry == nullptr)
        return false;
    result = entry->pfnDispatch(this, wParam, lParam);
    return true;
}
