// The Windows Runtime interfaces of the media controls: those of the toolchain's headers
// (Debian 13's mingw-w64), and, declared here once, those they lack: the timeline and seeking
// part of the controls, its timeline properties and the seek request's arguments, with the
// handler of that request, and the music properties' album track count. IIDs and method orders as
// Windows' metadata gives them.
#pragma once

#include "HandlerIds.h"

#include <windows.h>

#include <roapi.h>
#include <systemmediatransportcontrolsinterop.h>
#include <windows.media.h>
#include <windows.storage.streams.h>

namespace ABI {
namespace Windows {
namespace Media {

class PlaybackPositionChangeRequestedEventArgs;

MIDL_INTERFACE("5125316a-c3a2-475b-8507-93534dc88f15")
ISystemMediaTransportControlsTimelineProperties : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_StartTime(Foundation::TimeSpan * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StartTime(Foundation::TimeSpan value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_EndTime(Foundation::TimeSpan * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_EndTime(Foundation::TimeSpan value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MinSeekTime(Foundation::TimeSpan * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MinSeekTime(Foundation::TimeSpan value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MaxSeekTime(Foundation::TimeSpan * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MaxSeekTime(Foundation::TimeSpan value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Position(Foundation::TimeSpan * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Position(Foundation::TimeSpan value) = 0;
};

MIDL_INTERFACE("b4493f88-eb28-4961-9c14-335e44f3e125")
IPlaybackPositionChangeRequestedEventArgs : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_RequestedPlaybackPosition(Foundation::TimeSpan *
                                                                    value) = 0;
};

// TypedEventHandler<SystemMediaTransportControls, PlaybackPositionChangeRequestedEventArgs>;
// its ID is kPositionRequestedHandlerId.
struct IPositionRequestedHandler : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ISystemMediaTransportControls* sender,
                                             IPlaybackPositionChangeRequestedEventArgs* args) = 0;
};

// The toolchain's headers name it but leave it undeclared.
MIDL_INTERFACE("4db51ac1-0681-4e8c-9401-b8159d9eefc7")
IMusicDisplayProperties3 : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_AlbumTrackCount(UINT32 * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AlbumTrackCount(UINT32 value) = 0;
};

// The handlers of the requests this program does not take (rate, shuffle, repeat) stay opaque.
MIDL_INTERFACE("ea98d2f6-7f3c-4af2-a586-72889808efb1")
ISystemMediaTransportControls2 : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_AutoRepeatMode(INT32 * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AutoRepeatMode(INT32 value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ShuffleEnabled(boolean * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ShuffleEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PlaybackRate(DOUBLE * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PlaybackRate(DOUBLE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateTimelineProperties(
        ISystemMediaTransportControlsTimelineProperties * timelineProperties) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_PlaybackPositionChangeRequested(
        IPositionRequestedHandler * handler, EventRegistrationToken * token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_PlaybackPositionChangeRequested(
        EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_PlaybackRateChangeRequested(
        IUnknown * handler, EventRegistrationToken * token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_PlaybackRateChangeRequested(
        EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ShuffleEnabledChangeRequested(
        IUnknown * handler, EventRegistrationToken * token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ShuffleEnabledChangeRequested(
        EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_AutoRepeatModeChangeRequested(
        IUnknown * handler, EventRegistrationToken * token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_AutoRepeatModeChangeRequested(
        EventRegistrationToken token) = 0;
};

} // namespace Media
} // namespace Windows
} // namespace ABI

__CRT_UUID_DECL(ABI::Windows::Media::ISystemMediaTransportControlsTimelineProperties, 0x5125316a,
                0xc3a2, 0x475b, 0x85, 0x07, 0x93, 0x53, 0x4d, 0xc8, 0x8f, 0x15)
__CRT_UUID_DECL(ABI::Windows::Media::IPlaybackPositionChangeRequestedEventArgs, 0xb4493f88, 0xeb28,
                0x4961, 0x9c, 0x14, 0x33, 0x5e, 0x44, 0xf3, 0xe1, 0x25)
__CRT_UUID_DECL(ABI::Windows::Media::IMusicDisplayProperties3, 0x4db51ac1, 0x0681, 0x4e8c, 0x94,
                0x01, 0xb8, 0x15, 0x9d, 0x9e, 0xef, 0xc7)
__CRT_UUID_DECL(ABI::Windows::Media::ISystemMediaTransportControls2, 0xea98d2f6, 0x7f3c, 0x4af2,
                0xa5, 0x86, 0x72, 0x88, 0x98, 0x08, 0xef, 0xb1)

// The button handler of the toolchain's headers, under a short name.
using IButtonPressedHandler = ABI::Windows::Foundation::ITypedEventHandler<
    ABI::Windows::Media::SystemMediaTransportControls*,
    ABI::Windows::Media::SystemMediaTransportControlsButtonPressedEventArgs*>;

inline GUID ToGuid(const InterfaceId& id) {
    GUID guid{id.data1, id.data2, id.data3, {}};
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = id.data4[i];
    return guid;
}
