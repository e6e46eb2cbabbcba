/*
 * Turns button presses and seek requests from the system's media controls into MediaRequest values
 * for the owner's handler. The COM objects made here share ownership of one RequestSink, so the
 * sink lasts as long as the system still holds a handler object. An event runs from Invoke through
 * Handler::Deliver to RequestSink::Deliver, where a mutex orders it against Disconnect. Events
 * that cannot be read or have no matching command are dropped, and the system gets S_OK all the
 * same.
 */
#include "RequestHandlers.h"

#include <atomic>
#include <chrono>

using namespace ABI::Windows::Media;

// The lock is held while the handler runs, so Disconnect waits for a request in progress. The
// handler must therefore not call back into the same sink: the mutex is not recursive.
void RequestSink::Deliver(const MediaRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handler_)
        handler_(request);
}

void RequestSink::Disconnect() {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = nullptr;
}

namespace {

// A free-threaded handler object: IUnknown, IAgileObject (the system may call it from any
// thread) and its own interface.
template <typename Interface> class Handler : public Interface {
public:
    Handler(const IID& iid, std::shared_ptr<RequestSink> sink)
        : iid_(iid), sink_(std::move(sink)) {}
    virtual ~Handler() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        // One pointer serves all three IDs, because IAgileObject adds no methods to IUnknown and
        // Interface derives from it.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IAgileObject) || iid == iid_) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is taken from the decrement itself; reading references_ again could see
        // another thread's change or touch a deleted object.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    void Deliver(const MediaRequest& request) { sink_->Deliver(request); }

private:
    // Passed in by the derived class, since IPositionRequestedHandler is declared without an ID
    // that __uuidof could find.
    const IID iid_;
    std::shared_ptr<RequestSink> sink_;
    std::atomic<ULONG> references_{1};
};

// False for buttons without a row, such as Record, and command then keeps its value.
bool CommandOf(SystemMediaTransportControlsButton button, MediaCommand& command) {
    struct Row {
        SystemMediaTransportControlsButton button;
        MediaCommand command;
    };
    static const Row rows[] = {
        {SystemMediaTransportControlsButton_Play, MediaCommand::Play},
        {SystemMediaTransportControlsButton_Pause, MediaCommand::Pause},
        {SystemMediaTransportControlsButton_Stop, MediaCommand::Stop},
        {SystemMediaTransportControlsButton_Next, MediaCommand::Next},
        {SystemMediaTransportControlsButton_Previous, MediaCommand::Previous},
        {SystemMediaTransportControlsButton_FastForward, MediaCommand::FastForward},
        {SystemMediaTransportControlsButton_Rewind, MediaCommand::Rewind},
    };
    for (const Row& row : rows)
        if (row.button == button) {
            command = row.command;
            return true;
        }
    return false;
}

class ButtonPressedHandler : public Handler<IButtonPressedHandler> {
public:
    explicit ButtonPressedHandler(std::shared_ptr<RequestSink> sink)
        : Handler(ToGuid(kButtonPressedHandlerId), std::move(sink)) {}

    HRESULT STDMETHODCALLTYPE
    Invoke(ISystemMediaTransportControls*,
           ISystemMediaTransportControlsButtonPressedEventArgs* args) override {
        SystemMediaTransportControlsButton button;
        if (!args || FAILED(args->get_Button(&button)))
            return S_OK;
        MediaRequest request;
        if (CommandOf(button, request.command))
            Deliver(request);
        return S_OK;
    }
};

// TimeSpan counts 100 ns.
constexpr long long kTicksPerMillisecond = 10000;

class PositionRequestedHandler : public Handler<IPositionRequestedHandler> {
public:
    explicit PositionRequestedHandler(std::shared_ptr<RequestSink> sink)
        : Handler(ToGuid(kPositionRequestedHandlerId), std::move(sink)) {}

    HRESULT STDMETHODCALLTYPE Invoke(ISystemMediaTransportControls*,
                                     IPlaybackPositionChangeRequestedEventArgs* args) override {
        ABI::Windows::Foundation::TimeSpan position{};
        if (!args || FAILED(args->get_RequestedPlaybackPosition(&position)))
            return S_OK;
        MediaRequest request;
        request.command = MediaCommand::Seek;
        // The division drops what is below a millisecond: 15,005,000 ticks become 1500 ms.
        request.position = std::chrono::milliseconds(position.Duration / kTicksPerMillisecond);
        Deliver(request);
        return S_OK;
    }
};

} // namespace

Microsoft::WRL::ComPtr<IButtonPressedHandler>
MakeButtonPressedHandler(std::shared_ptr<RequestSink> sink) {
    Microsoft::WRL::ComPtr<IButtonPressedHandler> handler;
    // A new handler already counts one reference, which Attach takes over; plain assignment would
    // add a second, and the object would never be freed.
    handler.Attach(new ButtonPressedHandler(std::move(sink)));
    return handler;
}

Microsoft::WRL::ComPtr<IPositionRequestedHandler>
MakePositionRequestedHandler(std::shared_ptr<RequestSink> sink) {
    Microsoft::WRL::ComPtr<IPositionRequestedHandler> handler;
    handler.Attach(new PositionRequestedHandler(std::move(sink)));
    return handler;
}
