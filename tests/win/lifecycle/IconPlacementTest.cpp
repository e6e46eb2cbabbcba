// Where the icon is drawn while the panel is minimised.
#include <gtest/gtest.h>
#include "IconPlacement.h"

namespace {

struct PlacementCase {
    int client, icon, offset;
};

TEST(IconPlacement, CentredWithDivisionTruncatingTowardZero) {
    const PlacementCase cases[] = {
        {36, 32, 2},  // the usual minimised client area
        {37, 32, 3},  // the odd pixel goes to the left/top
        {32, 32, 0},  // exactly the icon
        {20, 32, -5}, // narrower than the icon: -11 / 2 is -5, not -6
        {19, 32, -6},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(CentredIconOffset(c.client, c.icon), c.offset)
            << "client " << c.client << ", icon " << c.icon;
}

} // namespace
