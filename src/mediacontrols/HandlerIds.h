// The IDs of the two event handlers the media controls call back: TypedEventHandler<
// SystemMediaTransportControls, X>, a parameterised interface whose ID Windows derives from its
// type signature (the host test derives them again and compares).
#pragma once

#include "InterfaceId.h"

// X = SystemMediaTransportControlsButtonPressedEventArgs
constexpr InterfaceId kButtonPressedHandlerId = {
    0x0557e996, 0x7b23, 0x5bae, {0xaa, 0x81, 0xea, 0x0d, 0x67, 0x11, 0x43, 0xa4}};
// X = PlaybackPositionChangeRequestedEventArgs
constexpr InterfaceId kPositionRequestedHandlerId = {
    0x44e34f15, 0xbdc0, 0x50a7, {0xac, 0xe4, 0x39, 0xe9, 0x1f, 0xb7, 0x53, 0xf1}};
