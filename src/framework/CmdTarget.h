// Base of everything that owns an event table.
#pragma once
#include "MessageMap.h"

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Runs the handler that this object's table holds for the event; false when none.
    bool DispatchEvent(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};
