/*
 * Keeps one object per window handle, with the parent noted at binding time, so that a dying
 * dialog can clear m_hWnd in its children's objects.
 */
#include "HandleMap.h"
#include <unordered_map>
#include "Wnd.h"

namespace {

struct Binding {
    CWnd* object;
    HWND parent; // the parent at binding time; children are gone before the parent's last message
};

std::unordered_map<HWND, Binding>& Map() {
    static std::unordered_map<HWND, Binding> map;
    return map;
}

HWND ParentOfChild(HWND hWnd) {
    // For a top-level window GetParent can return the owner, which must not count as a parent
    // here.
    const bool isChild = (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) != 0;
    return isChild ? ::GetParent(hWnd) : nullptr;
}

} // namespace

namespace HandleMap {

bool Add(HWND hWnd, CWnd* object) {
    return Map().emplace(hWnd, Binding{object, ParentOfChild(hWnd)}).second;
}

void Remove(HWND hWnd) {
    Map().erase(hWnd);
}

CWnd* Find(HWND hWnd) {
    const auto found = Map().find(hWnd);
    return found == Map().end() ? nullptr : found->second.object;
}

void DetachChildrenOf(HWND parent) {
    auto& map = Map();
    for (auto it = map.begin(); it != map.end();) {
        // Top-level windows are stored with a null parent, so a null argument would match them
        // all.
        if (parent != nullptr && it->second.parent == parent) {
            it->second.object->m_hWnd = nullptr;
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace HandleMap
