// Replaces a list's items without a repaint after each one. An open list redraws its scroll bar
// for every item added while it may repaint, which took a list of a few hundred drives seconds
// under Wine; with repainting paused the whole list costs about as much as one item did.
#pragma once
#include "Framework.h"

class ListRefill {
public:
    // Empties the list and reserves room for `items` items of `bytes` text in all.
    ListRefill(CComboBox& list, int items, UINT bytes);
    // Lets the list repaint again, whole.
    ~ListRefill();

    ListRefill(const ListRefill&) = delete;
    ListRefill& operator=(const ListRefill&) = delete;

private:
    CComboBox& m_list;
};
