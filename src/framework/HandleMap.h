// The handle -> object map behind CWnd::FromHandlePermanent. Internal to the framework.
#pragma once
#include <windows.h>

class CWnd;

namespace HandleMap {

// Records the object for the handle; false when the handle already has one.
bool Add(HWND hWnd, CWnd* object);
void Remove(HWND hWnd);
CWnd* Find(HWND hWnd);
// Unbinds every object whose child window was bound under `parent` (a dialog being destroyed).
void DetachChildrenOf(HWND parent);

} // namespace HandleMap
