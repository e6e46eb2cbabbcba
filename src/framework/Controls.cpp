#include "Controls.h"

int CComboBox::SetCurSel(int index) {
    const int result = (int)SendMessage(CB_SETCURSEL, (WPARAM)index);
    // Windows clears the selection for an index that names no item; Wine keeps the old one.
    if (result == CB_ERR && index != -1)
        SendMessage(CB_SETCURSEL, (WPARAM)-1);
    return result;
}
