/*
 * Drives the media controls Windows keeps for a window: play state, buttons, texts, cover and
 * timeline go out, while button presses and seeks come back through a RequestSink shared with the
 * registered handlers. The constructor joins a COM apartment and opens the controls; if they
 * cannot be had, the object still exists but its setters do nothing. Timeline and cover are
 * optional and can drop out separately while the rest keeps working. On destruction requests are
 * cut off first, then the handlers are removed, the interfaces released, and the apartment left
 * last.
 */
#include "WindowsMediaControls.h"

#include "AnsiText.h"
#include "RequestHandlers.h"
#include "Thumbnail.h"
#include "TransportControlsApi.h"
#include "WindowsRuntime.h"

#include <wrl/client.h>

#include <string>

using Microsoft::WRL::ComPtr;
using namespace ABI::Windows::Media;

namespace {

const wchar_t kControlsClass[] = L"Windows.Media.SystemMediaTransportControls";
const wchar_t kTimelineClass[] = L"Windows.Media.SystemMediaTransportControlsTimelineProperties";

// Keeps no record of what was said. That a line comes once rests on the callers: Open runs once
// per object, and a missing timeline or cover switches off the path that reported it.
void SayOnce(const std::wstring& line) {
    OutputDebugStringW((L"quavera media controls: " + line + L"\n").c_str());
}

std::wstring ErrorText(HRESULT error) {
    wchar_t text[16];
    swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(error));
    return text;
}

// A text set through a runtime string; an empty one clears the field.
template <typename Target, typename Setter>
void SetText(Target* target, Setter setter, const std::string& utf8) {
    const RuntimeString text(Utf8ToWide(utf8));
    // If the runtime string could not be made, the setter is not called and the field keeps its
    // earlier text.
    if (text.Made())
        (target->*setter)(text.Get());
}

ABI::Windows::Foundation::TimeSpan TimeSpanOf(std::chrono::milliseconds time) {
    // TimeSpan counts in units of 100 ns, 10,000 to the millisecond: 1500 ms becomes 15,000,000.
    return ABI::Windows::Foundation::TimeSpan{time.count() * 10000};
}

MediaPlaybackStatus StatusOf(MediaPlayState state) {
    switch (state) {
    case MediaPlayState::Stopped:
        return MediaPlaybackStatus_Stopped;
    case MediaPlayState::Playing:
        return MediaPlaybackStatus_Playing;
    case MediaPlayState::Paused:
        return MediaPlaybackStatus_Paused;
    // Closed shares the return below with values outside the enum. Without a default label the
    // compiler can warn about a state that has no case.
    case MediaPlayState::Closed:
        break;
    }
    return MediaPlaybackStatus_Closed;
}

// An instance must be destroyed on the thread that created it, because CoInitializeEx and
// CoUninitialize pair up per thread.
class WindowsMediaControls : public MediaControls {
public:
    WindowsMediaControls(HWND window, MediaRequestHandler onRequest);
    ~WindowsMediaControls() override;

    bool Supported() const override { return controls_ != nullptr; }
    void SetEnabled(bool enabled) override;
    void SetPlayState(MediaPlayState state) override;
    void SetButtons(const MediaButtons& buttons) override;
    void SetDisplay(const MediaDisplay& display) override;
    void SetTimeline(const MediaTimeline& timeline) override;

private:
    bool Open(HWND window);
    void ListenForSeeks();
    void SetMusic(const MediaDisplay& display);
    void SetThumbnail(const MediaDisplay& display);
    void TimelineMissing(const std::wstring& why);

    bool leaveApartment_ = false;
    // Shared, because the system may hold a handler object longer than this object lives.
    std::shared_ptr<RequestSink> sink_;
    ComPtr<ISystemMediaTransportControls> controls_;
    // Null when the controls have no timeline part or its properties could not be made;
    // SetTimeline then does nothing.
    ComPtr<ISystemMediaTransportControls2> timeline_;
    ComPtr<ISystemMediaTransportControlsDisplayUpdater> updater_;
    EventRegistrationToken buttonToken_{};
    EventRegistrationToken seekToken_{};
    bool thumbnailMissing_ = false;
};

WindowsMediaControls::WindowsMediaControls(HWND window, MediaRequestHandler onRequest)
    : sink_(std::make_shared<RequestSink>(std::move(onRequest))) {
    // S_FALSE: already in the MTA; RPC_E_CHANGED_MODE: in an STA, which serves as well.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Each successful CoInitializeEx, S_FALSE included, needs its own CoUninitialize.
    // RPC_E_CHANGED_MODE is a failure and leaves nothing to undo.
    leaveApartment_ = SUCCEEDED(joined);
    // Open can fail after controls_ was already filled, for instance when there is no display
    // updater. Supported() looks at this pointer alone, so it must be cleared.
    if (!Open(window))
        controls_.Reset();
}

bool WindowsMediaControls::Open(HWND window) {
    const WindowsRuntime& runtime = WindowsRuntime::Get();
    if (!runtime.Available()) {
        SayOnce(L"off: this system has no Windows Runtime");
        return false;
    }
    ComPtr<ISystemMediaTransportControlsInterop> interop;
    HRESULT result =
        runtime.Factory(kControlsClass, __uuidof(ISystemMediaTransportControlsInterop), &interop);
    if (FAILED(result)) {
        SayOnce(L"off: Windows.Media.SystemMediaTransportControls is not available here (" +
                ErrorText(result) + L")");
        return false;
    }
    // The interop factory ties the controls to a window handle, which is how a desktop program
    // without a CoreWindow gets them.
    result = interop->GetForWindow(window, __uuidof(ISystemMediaTransportControls), &controls_);
    if (FAILED(result) || !controls_) {
        SayOnce(L"off: the controls of the window could not be had (" + ErrorText(result) + L")");
        return false;
    }
    result = controls_->get_DisplayUpdater(&updater_);
    if (FAILED(result) || !updater_) {
        SayOnce(L"off: the controls have no display (" + ErrorText(result) + L")");
        return false;
    }
    // The temporary ComPtr lets go at the end of the statement; from then on the reference taken
    // by the event registration keeps the handler alive.
    controls_->add_ButtonPressed(MakeButtonPressedHandler(sink_).Get(), &buttonToken_);
    ListenForSeeks();
    return true;
}

void WindowsMediaControls::ListenForSeeks() {
    // The timeline part is a separate interface of the same object. A system without it loses the
    // timeline and seeking, but Open still succeeds.
    const HRESULT result = controls_.As(&timeline_);
    if (FAILED(result)) {
        TimelineMissing(L"the controls have no timeline part (" + ErrorText(result) + L")");
        return;
    }
    timeline_->add_PlaybackPositionChangeRequested(MakePositionRequestedHandler(sink_).Get(),
                                                   &seekToken_);
}

void WindowsMediaControls::TimelineMissing(const std::wstring& why) {
    SayOnce(L"no timeline: " + why);
    // With the pointer gone, later SetTimeline calls return at once, and the message is not
    // repeated.
    timeline_.Reset();
}

WindowsMediaControls::~WindowsMediaControls() {
    // No request reaches the owner once it lets go of the controls.
    sink_->Disconnect();
    // The tokens mean something only to the objects that issued them, so the handlers are removed
    // while those are still held.
    if (controls_) {
        controls_->remove_ButtonPressed(buttonToken_);
        if (timeline_)
            timeline_->remove_PlaybackPositionChangeRequested(seekToken_);
        controls_->put_IsEnabled(false);
    }
    // Released by hand, because the members' own destructors run after this body, and so after
    // CoUninitialize.
    timeline_.Reset();
    updater_.Reset();
    controls_.Reset();
    if (leaveApartment_)
        CoUninitialize();
}

void WindowsMediaControls::SetEnabled(bool enabled) {
    if (controls_)
        controls_->put_IsEnabled(enabled);
}

void WindowsMediaControls::SetPlayState(MediaPlayState state) {
    if (controls_)
        controls_->put_PlaybackStatus(StatusOf(state));
}

void WindowsMediaControls::SetButtons(const MediaButtons& buttons) {
    if (!controls_)
        return;
    controls_->put_IsPlayEnabled(buttons.play);
    controls_->put_IsPauseEnabled(buttons.pause);
    controls_->put_IsStopEnabled(buttons.stop);
    controls_->put_IsNextEnabled(buttons.next);
    controls_->put_IsPreviousEnabled(buttons.previous);
    controls_->put_IsFastForwardEnabled(buttons.fastForward);
    controls_->put_IsRewindEnabled(buttons.rewind);
}

void WindowsMediaControls::SetDisplay(const MediaDisplay& display) {
    if (!updater_)
        return;
    // The type comes first, since the music properties filled next belong to the Music type.
    updater_->put_Type(MediaPlaybackType_Music);
    SetMusic(display);
    SetThumbnail(display);
    // What was set on the updater shows only after Update, so texts and cover change together.
    updater_->Update();
}

void WindowsMediaControls::SetThumbnail(const MediaDisplay& display) {
    ComPtr<ABI::Windows::Storage::Streams::IRandomAccessStreamReference> thumbnail;
    if (display.thumbnail && !thumbnailMissing_) {
        std::wstring failure;
        thumbnail = MakeThumbnail(*display.thumbnail, failure);
        // A runtime without the stream classes lacks them for good: said once, not tried again.
        if (!thumbnail) {
            SayOnce(L"no cover: " + failure);
            thumbnailMissing_ = true;
        }
    }
    // Also called with null, which takes away the previous track's cover when the new one has
    // none.
    updater_->put_Thumbnail(thumbnail.Get());
}

void WindowsMediaControls::SetMusic(const MediaDisplay& display) {
    ComPtr<IMusicDisplayProperties> music;
    // Without music properties the texts are skipped, but SetDisplay still goes on to the cover
    // and the update.
    if (FAILED(updater_->get_MusicProperties(&music)) || !music)
        return;
    SetText(music.Get(), &IMusicDisplayProperties::put_Title, display.title);
    SetText(music.Get(), &IMusicDisplayProperties::put_Artist, display.artist);
    SetText(music.Get(), &IMusicDisplayProperties::put_AlbumArtist, display.albumArtist);
    // The album fields sit on two further interfaces, each queried separately, so a system that
    // lacks one still shows the rest.
    ComPtr<IMusicDisplayProperties2> more;
    if (SUCCEEDED(music.As(&more))) {
        SetText(more.Get(), &IMusicDisplayProperties2::put_AlbumTitle, display.album);
        more->put_TrackNumber(display.trackNumber);
    }
    ComPtr<IMusicDisplayProperties3> count;
    if (SUCCEEDED(music.As(&count)))
        count->put_AlbumTrackCount(display.albumTrackCount);
}

void WindowsMediaControls::SetTimeline(const MediaTimeline& timeline) {
    if (!timeline_)
        return;
    ComPtr<IInspectable> instance;
    HRESULT result = WindowsRuntime::Get().Activate(kTimelineClass, &instance);
    ComPtr<ISystemMediaTransportControlsTimelineProperties> properties;
    if (SUCCEEDED(result))
        result = instance.As(&properties);
    if (FAILED(result)) {
        TimelineMissing(L"no timeline properties (" + ErrorText(result) + L")");
        return;
    }
    // Start and lowest seek time are zero, end and highest seek time the track's length, so the
    // whole track can be sought: 200,000 ms gives a range of 0 to 2,000,000,000 ticks.
    properties->put_StartTime(TimeSpanOf(std::chrono::milliseconds(0)));
    properties->put_EndTime(TimeSpanOf(timeline.length));
    properties->put_MinSeekTime(TimeSpanOf(std::chrono::milliseconds(0)));
    properties->put_MaxSeekTime(TimeSpanOf(timeline.length));
    properties->put_Position(TimeSpanOf(timeline.position));
    // All five values go over in one call, so a new length arrives together with its position.
    timeline_->UpdateTimelineProperties(properties.Get());
}

} // namespace

// Gives an object even when the controls could not be opened; the caller learns that from
// Supported().
std::unique_ptr<MediaControls> MakeWindowsMediaControls(HWND window,
                                                        MediaRequestHandler onRequest) {
    return std::make_unique<WindowsMediaControls>(window, std::move(onRequest));
}
