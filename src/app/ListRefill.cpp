/*
 * Redraw goes off before the list is emptied, so the screen changes only with the destructor's
 * single repaint.
 */
#include "ListRefill.h"

ListRefill::ListRefill(CComboBox& list, int items, UINT bytes) : m_list(list) {
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    m_list.ResetContent();
    m_list.InitStorage(items, bytes);
}

ListRefill::~ListRefill() {
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    ::InvalidateRect(m_list.GetSafeHwnd(), nullptr, TRUE);
}
