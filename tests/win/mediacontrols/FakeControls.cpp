// A stand-in for Windows.Media.SystemMediaTransportControls and its timeline properties, after
// their published contract, registered in the test prefix (Wine 8 has no such class): it logs
// every call a program makes and raises button presses and seek requests from a thread of its
// own. Loaded by the runtime through DllGetActivationFactory.
#include "FakeControlsLog.h"
#include "FakeControlsRemote.h"
#include "FakeObject.h"
#include "FakeStreams.h"
#include "TransportControlsApi.h"

#include <activation.h>
#include <winstring.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace ABI::Windows::Media;
using Span = ABI::Windows::Foundation::TimeSpan;

// Guards the call list and both thumbnail variables, which the exported functions read while a
// program may be calling the controls on another thread.
static std::mutex logMutex;
static std::vector<std::wstring> calls;
// The bytes of the thumbnail last set.
static std::string thumbnail;
// Tells an empty thumbnail from none: FakeControlsThumbnail answers 0 for the first and -1 for the
// second.
static bool thumbnailSet = false;

// One lock covers both the list and the file, so the two keep the same order. A caller must not
// hold logMutex, since it is not recursive.
void Log(const std::wstring& call) {
    std::lock_guard<std::mutex> lock(logMutex);
    calls.push_back(call);
    AppendToLogFile(call);
}

namespace {

// A null HSTRING is the empty string. The length comes from the call, so null characters inside
// the text are kept.
std::wstring TextOf(HSTRING text) {
    UINT32 length = 0;
    const wchar_t* raw = WindowsGetStringRawBuffer(text, &length);
    return std::wstring(raw ? raw : L"", length);
}

// A TimeSpan counts units of 100 ns, 10000 to the millisecond; the rest is cut off, so 25000 gives
// 2.
std::wstring Milliseconds(Span time) {
    return std::to_wstring(time.Duration / 10000);
}

// Defines a getter and setter pair for a switch. The getter answers false whatever was put, so the
// log is the only place where a put value shows: put_IsEnabled(true) logs "IsEnabled=1".
#define LOG_FLAG(Name)                                                                             \
    HRESULT STDMETHODCALLTYPE get_##Name(boolean* value) override {                                \
        *value = false;                                                                            \
        return S_OK;                                                                               \
    }                                                                                              \
    HRESULT STDMETHODCALLTYPE put_##Name(boolean value) override {                                 \
        Log(L"" #Name L"=" + std::to_wstring(value ? 1 : 0));                                      \
        return S_OK;                                                                               \
    }

// The same for a text property: the getter answers a null HSTRING, which is a valid empty string
// the caller need not free. Putting the title "Song" logs "Title=Song".
#define LOG_TEXT(Name)                                                                             \
    HRESULT STDMETHODCALLTYPE get_##Name(HSTRING* value) override {                                \
        *value = nullptr;                                                                          \
        return S_OK;                                                                               \
    }                                                                                              \
    HRESULT STDMETHODCALLTYPE put_##Name(HSTRING value) override {                                 \
        Log(L"" #Name L"=" + TextOf(value));                                                       \
        return S_OK;                                                                               \
    }

// Track details reached through three interfaces of one object. Texts and numbers that are put go
// straight to the log and are not stored.
class MusicProperties : public Object<IMusicDisplayProperties>,
                        public IMusicDisplayProperties2,
                        public IMusicDisplayProperties3 {
public:
    LOG_TEXT(Title)
    LOG_TEXT(AlbumArtist)
    LOG_TEXT(Artist)

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // The two further bases declare the IInspectable methods anew. One override here serves
        // all three bases, so they share one identity and one reference count.
        return Object::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Object::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Object::Release(); }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) override {
        return Object::GetIids(count, iids);
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) override {
        return Object::GetRuntimeClassName(name);
    }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) override {
        return Object::GetTrustLevel(level);
    }

    LOG_TEXT(AlbumTitle)
    HRESULT STDMETHODCALLTYPE get_TrackNumber(UINT32* value) override {
        *value = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_TrackNumber(UINT32 value) override {
        Log(L"TrackNumber=" + std::to_wstring(value));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_Genres(ABI::Windows::Foundation::Collections::IVector<HSTRING>** value) override {
        *value = nullptr;
        // The out pointer is null by now, so a caller that overlooks the failure does not go on
        // with a stray pointer.
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_AlbumTrackCount(UINT32* value) override {
        *value = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_AlbumTrackCount(UINT32 value) override {
        Log(L"AlbumTrackCount=" + std::to_wstring(value));
        return S_OK;
    }

protected:
    // The casts matter: each base has its own vtable pointer at its own address, and a plain this
    // turned into void* would give the caller the wrong one.
    void* Extra(REFIID iid) override {
        if (iid == __uuidof(IMusicDisplayProperties2))
            return static_cast<IMusicDisplayProperties2*>(this);
        if (iid == __uuidof(IMusicDisplayProperties3))
            return static_cast<IMusicDisplayProperties3*>(this);
        return nullptr;
    }
};

// Notes display changes at once as they are put; nothing is held back until Update, which is just
// one more entry in the log. A test can therefore check whether Update came after the changes.
class DisplayUpdater : public Object<ISystemMediaTransportControlsDisplayUpdater> {
public:
    HRESULT STDMETHODCALLTYPE get_Type(MediaPlaybackType* value) override {
        *value = MediaPlaybackType_Unknown;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Type(MediaPlaybackType value) override {
        // Enum values are logged as numbers, so music appears as "Type=1".
        Log(L"Type=" + std::to_wstring(value));
        return S_OK;
    }
    LOG_TEXT(AppMediaId)
    HRESULT STDMETHODCALLTYPE
    get_Thumbnail(ABI::Windows::Storage::Streams::IRandomAccessStreamReference** value) override {
        *value = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    put_Thumbnail(ABI::Windows::Storage::Streams::IRandomAccessStreamReference* value) override {
        std::string bytes;
        // A null value is not read and leaves the bytes empty. The read runs before the lock is
        // taken, so a stream that logs on the way does not deadlock.
        const bool read = value && ReadThroughReference(value, bytes);
        {
            // The block ends before Log is called, because Log takes the same mutex.
            std::lock_guard<std::mutex> lock(logMutex);
            thumbnail = bytes;
            thumbnailSet = read;
        }
        // A null pointer stands for both no thumbnail and one that could not be read; only the log
        // line below tells them apart.
        WriteThumbnailFile(read ? &bytes : nullptr);
        Log(!value ? L"Thumbnail=none"
            : read ? L"Thumbnail=" + std::to_wstring(bytes.size()) + L" bytes"
                   : L"Thumbnail=unreadable");
        // Success even for an unreadable stream, so the program goes on and the failure shows in
        // the log.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_MusicProperties(IMusicDisplayProperties** value) override {
        // The caller gets a reference of its own to release. Without this its Release would free
        // the object while music_ still points to it.
        music_->AddRef();
        *value = music_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_VideoProperties(IVideoDisplayProperties** value) override {
        *value = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_ImageProperties(IImageDisplayProperties** value) override {
        *value = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    CopyFromFileAsync(MediaPlaybackType, ABI::Windows::Storage::IStorageFile*,
                      ABI::Windows::Foundation::IAsyncOperation<boolean>** operation) override {
        *operation = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearAll() override {
        // Just an entry in the log: the thumbnail bytes kept for FakeControlsThumbnail stay as
        // they are.
        Log(L"ClearAll");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Update() override {
        Log(L"Update");
        return S_OK;
    }
    ~DisplayUpdater() override { music_->Release(); }

private:
    // The updater's own reference, held from creation and given back in the destructor. A program
    // that still holds one keeps the object alive beyond that.
    IMusicDisplayProperties* music_ = new MusicProperties;
};

// Carries the button number of one press to the handler. The number is cast unchecked, so a test
// can also send one outside the enum.
class ButtonPressedArgs : public Object<ISystemMediaTransportControlsButtonPressedEventArgs> {
public:
    explicit ButtonPressedArgs(int button) : button_(button) {}
    HRESULT STDMETHODCALLTYPE get_Button(SystemMediaTransportControlsButton* value) override {
        *value = static_cast<SystemMediaTransportControlsButton>(button_);
        return S_OK;
    }

private:
    int button_;
};

class SeekArgs : public Object<IPlaybackPositionChangeRequestedEventArgs> {
public:
    explicit SeekArgs(long long ticks) : ticks_(ticks) {}
    HRESULT STDMETHODCALLTYPE get_RequestedPlaybackPosition(Span* value) override {
        value->Duration = ticks_;
        return S_OK;
    }

private:
    // In units of 100 ns, passed on unchanged: a seek to 30 seconds is 300000000.
    long long ticks_;
};

// The registered handlers, taken by the raising thread under the lock.
std::mutex handlerMutex;
// Each slot is null or owns one reference to its handler. The pointers are read and changed only
// inside Keep and Take, under handlerMutex.
IButtonPressedHandler* buttonHandler = nullptr;
IPositionRequestedHandler* seekHandler = nullptr;
// Fixed tokens are enough, as each event holds one handler at a time. They are nonzero and differ,
// so a zeroed token or the other event's token removes nothing.
const INT64 kButtonToken = 1;
const INT64 kSeekToken = 2;

// As the system does before it keeps a handler: it must answer its own interface and be
// callable from any thread.
bool AnswersAsTheSystemNeeds(IUnknown* handler, const IID& iid) {
    // IAgileObject marks an object that may be called from any thread, which RaiseOnOwnThread
    // relies on when it invokes the handler from a new one.
    for (const IID& wanted : {iid, __uuidof(IAgileObject)}) {
        IUnknown* answer = nullptr;
        if (FAILED(handler->QueryInterface(wanted, reinterpret_cast<void**>(&answer))))
            return false;
        // A successful QueryInterface added a reference; only the answer mattered, so it is given
        // back.
        answer->Release();
    }
    return true;
}

// Puts a handler into the slot in place of the old one; null just empties the slot. The new one is
// referenced before the old one is released, so that registering the same handler again cannot
// destroy it in between.
template <typename Handler> void Keep(Handler*& slot, Handler* handler) {
    std::lock_guard<std::mutex> lock(handlerMutex);
    if (handler)
        handler->AddRef();
    if (slot)
        slot->Release();
    slot = handler;
}

// Returns the handler with an extra reference, or null when none is registered. The reference is
// added under the lock, so a removal on another thread cannot free the handler while it is being
// invoked; the caller must release it.
template <typename Handler> Handler* Take(Handler*& slot) {
    std::lock_guard<std::mutex> lock(handlerMutex);
    if (slot)
        slot->AddRef();
    return slot;
}

// The controls a program drives. Playback state, switches and the timeline are logged but not
// stored, and the getters for them answer fixed values. The two event handlers live outside the
// object, in the slots above.
class Controls : public Object<ISystemMediaTransportControls>,
                 public ISystemMediaTransportControls2 {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return Object::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Object::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Object::Release(); }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) override {
        return Object::GetIids(count, iids);
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) override {
        return Object::GetRuntimeClassName(name);
    }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) override {
        return Object::GetTrustLevel(level);
    }

    HRESULT STDMETHODCALLTYPE get_PlaybackStatus(MediaPlaybackStatus* value) override {
        *value = MediaPlaybackStatus_Closed;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_PlaybackStatus(MediaPlaybackStatus value) override {
        // Logged as its number: playing is 3 and paused is 4.
        Log(L"PlaybackStatus=" + std::to_wstring(value));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_DisplayUpdater(ISystemMediaTransportControlsDisplayUpdater** value) override {
        // The same updater is handed out on each call, with a reference for the caller to release.
        updater_->AddRef();
        *value = updater_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_SoundLevel(SoundLevel* value) override {
        *value = SoundLevel_Full;
        return S_OK;
    }
    LOG_FLAG(IsEnabled)
    LOG_FLAG(IsPlayEnabled)
    LOG_FLAG(IsStopEnabled)
    LOG_FLAG(IsPauseEnabled)
    LOG_FLAG(IsRecordEnabled)
    LOG_FLAG(IsFastForwardEnabled)
    LOG_FLAG(IsRewindEnabled)
    LOG_FLAG(IsPreviousEnabled)
    LOG_FLAG(IsNextEnabled)
    LOG_FLAG(IsChannelUpEnabled)
    LOG_FLAG(IsChannelDownEnabled)
    HRESULT STDMETHODCALLTYPE add_ButtonPressed(IButtonPressedHandler* handler,
                                                EventRegistrationToken* token) override {
        // Checked before anything is logged, so "ButtonPressed+" in the log means the handler was
        // accepted. A refused one leaves an earlier handler in place.
        if (!handler || !AnswersAsTheSystemNeeds(handler, __uuidof(IButtonPressedHandler)))
            return E_NOINTERFACE;
        Log(L"ButtonPressed+");
        // A second registration replaces the first instead of joining it, and both get the same
        // token.
        Keep(buttonHandler, handler);
        token->value = kButtonToken;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE remove_ButtonPressed(EventRegistrationToken token) override {
        // Logged whether or not the token fits, so the entry alone does not prove that a handler
        // was removed.
        Log(L"ButtonPressed-");
        if (token.value == kButtonToken)
            Keep<IButtonPressedHandler>(buttonHandler, nullptr);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_PropertyChanged(
        ABI::Windows::Foundation::ITypedEventHandler<
            SystemMediaTransportControls*, SystemMediaTransportControlsPropertyChangedEventArgs*>*,
        EventRegistrationToken* token) override {
        // The event is not offered. The zero token equals neither of the tokens given out above,
        // so it cannot remove another handler by mistake.
        token->value = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_PropertyChanged(EventRegistrationToken) override {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_AutoRepeatMode(INT32* value) override {
        *value = 0;
        return S_OK;
    }
    // Repeat, shuffle and rate are accepted without an entry in the log, so a test cannot see them
    // there.
    HRESULT STDMETHODCALLTYPE put_AutoRepeatMode(INT32) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_ShuffleEnabled(boolean* value) override {
        *value = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ShuffleEnabled(boolean) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_PlaybackRate(DOUBLE* value) override {
        *value = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_PlaybackRate(DOUBLE) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE
    UpdateTimelineProperties(ISystemMediaTransportControlsTimelineProperties* timeline) override {
        // Zeroed first, so a getter that fails without writing shows up as 0.
        Span start{}, end{}, minimum{}, maximum{}, position{};
        timeline->get_StartTime(&start);
        timeline->get_EndTime(&end);
        timeline->get_MinSeekTime(&minimum);
        timeline->get_MaxSeekTime(&maximum);
        timeline->get_Position(&position);
        // The values are copied into one entry now and the object is not kept; later changes to it
        // need another call to show. A 3 minute track at 5 seconds that can be sought throughout
        // logs "Timeline=0,180000,0,180000,5000".
        Log(L"Timeline=" + Milliseconds(start) + L"," + Milliseconds(end) + L"," +
            Milliseconds(minimum) + L"," + Milliseconds(maximum) + L"," + Milliseconds(position));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_PlaybackPositionChangeRequested(
        IPositionRequestedHandler* handler, EventRegistrationToken* token) override {
        // Same test as for button presses, but against the id held in kPositionRequestedHandlerId.
        if (!handler || !AnswersAsTheSystemNeeds(handler, ToGuid(kPositionRequestedHandlerId)))
            return E_NOINTERFACE;
        Log(L"PositionRequested+");
        Keep(seekHandler, handler);
        token->value = kSeekToken;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    remove_PlaybackPositionChangeRequested(EventRegistrationToken token) override {
        Log(L"PositionRequested-");
        // Only the token of this event empties the slot; the button token, 1, leaves the seek
        // handler registered.
        if (token.value == kSeekToken)
            Keep<IPositionRequestedHandler>(seekHandler, nullptr);
        return S_OK;
    }
    // The rate, shuffle and repeat requests below are refused in the same way: nothing is logged
    // or kept, and the token is left unwritten.
    HRESULT STDMETHODCALLTYPE add_PlaybackRateChangeRequested(IUnknown*,
                                                              EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_PlaybackRateChangeRequested(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_ShuffleEnabledChangeRequested(IUnknown*,
                                                                EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    remove_ShuffleEnabledChangeRequested(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_AutoRepeatModeChangeRequested(IUnknown*,
                                                                EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    remove_AutoRepeatModeChangeRequested(EventRegistrationToken) override {
        return E_NOTIMPL;
    }

    ~Controls() override { updater_->Release(); }

protected:
    void* Extra(REFIID iid) override {
        return iid == __uuidof(ISystemMediaTransportControls2)
                   ? static_cast<ISystemMediaTransportControls2*>(this)
                   : nullptr;
    }

private:
    // Held until the controls are destroyed, which keeps the pointer from get_DisplayUpdater valid
    // between a program's calls.
    ISystemMediaTransportControlsDisplayUpdater* updater_ = new DisplayUpdater;
};

// The one set of controls of the process, as Windows keeps one per window.
Controls* TheControls() {
    // Created on first use, which the language makes safe against two threads arriving at once.
    // This first reference is never released, so the object outlives whatever references programs
    // give back.
    static Controls* controls = new Controls;
    return controls;
}

// Holds the five times a program puts and, unlike the controls, gives them back. Nothing is logged
// here; the values reach the log when the object is passed to UpdateTimelineProperties.
class TimelineProperties : public Object<ISystemMediaTransportControlsTimelineProperties> {
public:
#define TIME_PROPERTY(Name, field)                                                                 \
    HRESULT STDMETHODCALLTYPE get_##Name(Span* value) override {                                   \
        *value = field;                                                                            \
        return S_OK;                                                                               \
    }                                                                                              \
    HRESULT STDMETHODCALLTYPE put_##Name(Span value) override {                                    \
        field = value;                                                                             \
        return S_OK;                                                                               \
    }
    TIME_PROPERTY(StartTime, start_)
    TIME_PROPERTY(EndTime, end_)
    TIME_PROPERTY(MinSeekTime, minimum_)
    TIME_PROPERTY(MaxSeekTime, maximum_)
    TIME_PROPERTY(Position, position_)
#undef TIME_PROPERTY

private:
    // All zero at first, so a time that was never put is logged as 0.
    Span start_{}, end_{}, minimum_{}, maximum_{}, position_{};
};

// Hands out the controls by window through the interop interface. Plain activation is refused, so
// a program has to come through GetForWindow.
class ControlsFactory : public Object<IActivationFactory>,
                        public ISystemMediaTransportControlsInterop {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return Object::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Object::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Object::Release(); }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) override {
        return Object::GetIids(count, iids);
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) override {
        return Object::GetRuntimeClassName(name);
    }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) override {
        return Object::GetTrustLevel(level);
    }

    HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** instance) override {
        *instance = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetForWindow(HWND window, REFIID iid, void** controls) override {
        *controls = nullptr;
        // Only an existing top-level window is its own root ancestor. A child window or a
        // destroyed one is refused before anything is logged.
        if (!IsWindow(window) || GetAncestor(window, GA_ROOT) != window)
            return E_INVALIDARG;
        Log(L"GetForWindow");
        // Any accepted window gets the same controls. The query adds the caller's reference, or
        // fails for an interface the object does not have.
        return TheControls()->QueryInterface(iid, controls);
    }

protected:
    void* Extra(REFIID iid) override {
        return iid == __uuidof(ISystemMediaTransportControlsInterop)
                   ? static_cast<ISystemMediaTransportControlsInterop*>(this)
                   : nullptr;
    }
};

// Makes a new, independent set of times on each activation, and the caller owns its reference.
class TimelineFactory : public Object<IActivationFactory> {
public:
    HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** instance) override {
        *instance = new TimelineProperties;
        return S_OK;
    }
};

// Raises an event and returns true once the handler has run, or false when none is registered. It
// takes over the caller's reference to args and releases it on both paths. The result of the
// handler itself is not looked at.
template <typename Handler, typename Args> bool RaiseOnOwnThread(Handler*& slot, Args* args) {
    Handler* handler = Take(slot);
    if (!handler) {
        args->Release();
        return false;
    }
    // The handler runs on a thread other than the caller's, so code that relies on its own thread
    // shows itself. The join keeps the captured references valid, but a handler that waits for the
    // calling thread will hang.
    std::thread raising([&] { handler->Invoke(TheControls(), args); });
    raising.join();
    // Gives back the reference added by Take. If the handler was removed during the call, this may
    // be the last one.
    handler->Release();
    args->Release();
    return true;
}

} // namespace

extern "C" {

// Declared ahead because DllGetActivationFactory passes both to StartRemote before they are
// defined.
__declspec(dllexport) bool __cdecl FakeControlsPress(int button);
__declspec(dllexport) bool __cdecl FakeControlsRequestSeek(long long ticks);

__declspec(dllexport) HRESULT WINAPI
    DllGetActivationFactory(HSTRING className, IActivationFactory** factory) {
    const std::wstring name = TextOf(className);
    *factory = nullptr;
    // Reached on each request for a factory, before the name is looked at, so StartRemote has to
    // bear repeated calls.
    StartRemote(FakeControlsPress, FakeControlsRequestSeek);
    if (name == L"Windows.Media.SystemMediaTransportControls")
        *factory = new ControlsFactory;
    else if (name == L"Windows.Media.SystemMediaTransportControlsTimelineProperties")
        *factory = new TimelineFactory;
    else
        *factory = MakeStreamFactory(name);
    // Null at this point means that MakeStreamFactory did not know the name either. Otherwise the
    // new factory's reference passes to the caller.
    return *factory ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
}

__declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() {
    // Never ready to unload: the controls, the handlers and the log live in this module, and
    // programs may still hold pointers into its code.
    return S_FALSE;
}

__declspec(dllexport) int __cdecl FakeControlsCallCount() {
    std::lock_guard<std::mutex> lock(logMutex);
    return static_cast<int>(calls.size());
}

// Copies one entry, cut to fit and always terminated, and returns its full length so that the
// caller can see a cut: "Type=1" with size 4 gives "Typ" and 6. A bad index or a buffer without
// room for the terminator gives -1.
__declspec(dllexport) int __cdecl FakeControlsCall(int index, wchar_t* text, int size) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (index < 0 || index >= static_cast<int>(calls.size()) || size < 1)
        return -1;
    const std::wstring& call = calls[index];
    const int copied = std::min<int>(size - 1, static_cast<int>(call.size()));
    call.copy(text, copied);
    // Needed because copy writes no terminator; the size - 1 above left room for it.
    text[copied] = L'\0';
    return static_cast<int>(call.size());
}

// Empties the list in memory only. The log file and the thumbnail stay, and indexes start again at
// 0.
__declspec(dllexport) void __cdecl FakeControlsClear() {
    std::lock_guard<std::mutex> lock(logMutex);
    calls.clear();
}

// Returns after the handler has finished, so a test can check its effects at once; false means
// nobody was registered.
__declspec(dllexport) bool __cdecl FakeControlsPress(int button) {
    return RaiseOnOwnThread(buttonHandler, new ButtonPressedArgs(button));
}

__declspec(dllexport) bool __cdecl FakeControlsRequestSeek(long long ticks) {
    return RaiseOnOwnThread(seekHandler, new SeekArgs(ticks));
}

// Returns the full size whatever was copied, so a call with size 0 asks for the length and a
// second one fetches the bytes. Gives -1 when the last thumbnail was null or unreadable, or none
// was set.
__declspec(dllexport) int __cdecl FakeControlsThumbnail(unsigned char* bytes, int size) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (!thumbnailSet)
        return -1;
    const int copied = std::min<int>(size, static_cast<int>(thumbnail.size()));
    // With nothing to copy the buffer is not touched, so it may be null when size is 0.
    if (copied > 0)
        std::memcpy(bytes, thumbnail.data(), copied);
    return static_cast<int>(thumbnail.size());
}
}
