/*
 * Sorts a control by window class and style, then measures its text and the space it has. TextRoom
 * takes the kind that KindOf returned and uses it to choose what to cut from the client area,
 * while TextExtent depends only on the text and the control's font. Both results are in pixels, so
 * a caller can compare them directly.
 */
#include "ControlText.h"

#include <cstring>

namespace {

std::string ClassOf(HWND control) {
    char name[64] = "";
    GetClassNameA(control, name, sizeof name);
    return name;
}

} // namespace

TextControlKind KindOf(HWND control) {
    const std::string name = ClassOf(control);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (_stricmp(name.c_str(), "Edit") == 0)
        return TextControlKind::Edit;
    // SS_LEFT, SS_CENTER and SS_RIGHT are the types 0 to 2; a higher one, such as an etched line,
    // counts as None.
    if (_stricmp(name.c_str(), "Static") == 0)
        return (style & SS_TYPEMASK) <= SS_RIGHT ? TextControlKind::Label : TextControlKind::None;
    if (_stricmp(name.c_str(), "Button") != 0)
        return TextControlKind::None;
    const LONG type = style & BS_TYPEMASK;
    const bool checkLike = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ||
                           type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
                           type == BS_3STATE || type == BS_AUTO3STATE;
    // A check box or radio button with BS_PUSHLIKE is drawn as a button, so TextRoom must take off
    // the border for it and not the check mark.
    return checkLike && !(style & BS_PUSHLIKE) ? TextControlKind::CheckBox
                                               : TextControlKind::PushButton;
}

SIZE TextExtent(HWND control, const std::string& text) {
    HDC dc = GetDC(control);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a control that draws in the system font.
    HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    RECT box{};
    DrawTextA(dc, text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    // The height comes from the font, not from the box, so it does not depend on the text.
    return SIZE{box.right - box.left, metrics.tmHeight};
}

RECT TextRoom(HWND control, TextControlKind kind) {
    RECT room{};
    GetClientRect(control, &room);
    const UINT dpi = GetDpiForWindow(control);
    const int edgeX = GetSystemMetricsForDpi(SM_CXEDGE, dpi);
    const int edgeY = GetSystemMetricsForDpi(SM_CYEDGE, dpi);
    switch (kind) {
    case TextControlKind::Edit: {
        // The edit's own formatting rectangle leaves out its margins; where it reaches past the
        // client area (Wine keeps it when a spin narrows its buddy), the client area decides.
        RECT formatting{};
        SendMessageA(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting));
        IntersectRect(&room, &room, &formatting);
        break;
    }
    case TextControlKind::PushButton:
        // Inside the raised border.
        InflateRect(&room, -edgeX, -edgeY);
        break;
    case TextControlKind::CheckBox:
        // Right of the check mark's box and a gap.
        room.left += GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + edgeX;
        break;
    case TextControlKind::Label:
    case TextControlKind::None:
        break;
    }
    return room;
}
