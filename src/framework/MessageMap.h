// Static event tables: one entry per event, matched by message, notification
// code and control id, dispatched through a typed thunk to a member function.
#pragma once
#include <windows.h>

class CCmdTarget;
class CWnd;

// A notification offered back to the control that sent it arrives as this base plus its message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// One row of a table. The handler is reached through a plain function pointer, so rows for
// handlers with different signatures share one type.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message; 0 ends the table
    UINT nCode;    // WM_COMMAND: notification code; otherwise 0
    UINT nID;      // WM_COMMAND: control or command id; otherwise 0
    LRESULT (*pfnDispatch)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
};

// The base map is given by a function, not by a pointer to the map, because each map is a static
// local that only its own function can name.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The first entry of the chain of maps of `map` that matches the event, or null.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                            UINT id);

// Ends with public access, so members declared after it in the class are public until the next
// specifier.
#define DECLARE_MESSAGE_MAP()                                                                      \
public:                                                                                            \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// Leaves GetThisMessageMap and its array open; the ON_ rows follow and END_MESSAGE_MAP closes
// both. The handlers may be private, since the rows stand inside a member function.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        typedef theClass ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

// Each ON_ row brings its own trailing comma, so the zero row can follow directly, even in an
// empty table. The base class link lets a lookup go on to inherited handlers.
#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};                     \
    return &map;                                                                                   \
    }

// The lambda captures nothing, so it converts to the function pointer in the row. The cast is
// unchecked: a row may be run only on an object of the class whose table holds it. The body must
// return a value, and a comma outside parentheses would split the macro argument.
#define AFX_THUNK(body)                                                                            \
    [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                                             \
        (void)w;                                                                                   \
        (void)l;                                                                                   \
        ThisClass* self = static_cast<ThisClass*>(t);                                              \
        body;                                                                                      \
    }

// Code 0 is what a menu sends and also equals BN_CLICKED, so a row for IDOK catches a click on the
// OK button too. A call through a pointer to a virtual member runs the override: &CDialog::OnOK in
// the base table reaches a derived OnOK.
#define ON_COMMAND(id, memberFxn)                                                                  \
    { WM_COMMAND, 0, (UINT)(id), AFX_THUNK((self->*(memberFxn))(); return 0) }                     \
    ,
#define ON_CONTROL(code, id, memberFxn)                                                            \
    { WM_COMMAND, (UINT)(code), (UINT)(id), AFX_THUNK((self->*(memberFxn))(); return 0) }          \
    ,
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)

#define ON_WM_PAINT()                                                                              \
    { WM_PAINT, 0, 0, AFX_THUNK(self->OnPaint(); return 0) }                                       \
    ,
#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, AFX_THUNK(return (LRESULT)self->OnQueryDragIcon())},
#define ON_WM_TIMER()                                                                              \
    { WM_TIMER, 0, 0, AFX_THUNK(self->OnTimer((UINT_PTR)w); return 0) }                            \
    ,
// The sender is null when its window has no object here, as with a window of another process. The
// data is valid only until the handler returns.
#define ON_WM_COPYDATA()                                                                           \
    {WM_COPYDATA, 0, 0,                                                                            \
     AFX_THUNK(return self->OnCopyData(CWnd::FromHandlePermanent((HWND)w),                         \
                                       reinterpret_cast<COPYDATASTRUCT*>(l)))},
// The low word is the request, the high word the thumb position: 0x00320005 is SB_THUMBTRACK at
// 50. The position has only 16 bits, so 70000 arrives as 4464. A window's own scroll bar sends a
// null handle, hence a null source.
#define ON_WM_VSCROLL()                                                                            \
    {                                                                                              \
        WM_VSCROLL, 0, 0,                                                                          \
            AFX_THUNK(self->OnVScroll(LOWORD(w), HIWORD(w), CWnd::FromHandlePermanent((HWND)l));   \
                      return 0)                                                                    \
    }                                                                                              \
    ,
#define ON_WM_HSCROLL()                                                                            \
    {                                                                                              \
        WM_HSCROLL, 0, 0,                                                                          \
            AFX_THUNK(self->OnHScroll(LOWORD(w), HIWORD(w), CWnd::FromHandlePermanent((HWND)l));   \
                      return 0)                                                                    \
    }                                                                                              \
    ,
