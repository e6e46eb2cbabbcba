// Where the icon goes while the panel is minimised.
#pragma once

// The offset that centres an icon in a client extent; the division truncates toward zero.
constexpr int CentredIconOffset(int clientExtent, int iconExtent) {
    return (clientExtent - iconExtent + 1) / 2;
}
