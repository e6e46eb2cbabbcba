// The handlers the media controls call on a thread of the system for a button press and a seek
// request: each turns the event into a MediaRequest and hands it to the owner's handler, which
// must return at once. After Disconnect no request reaches the owner any more, even from a
// press already on its way.
#pragma once

#include "MediaControls.h"
#include "TransportControlsApi.h"

#include <wrl/client.h>

#include <memory>
#include <mutex>

class RequestSink {
public:
    explicit RequestSink(MediaRequestHandler handler) : handler_(std::move(handler)) {}

    void Deliver(const MediaRequest& request);
    void Disconnect();

private:
    std::mutex mutex_;
    MediaRequestHandler handler_;
};

Microsoft::WRL::ComPtr<IButtonPressedHandler>
MakeButtonPressedHandler(std::shared_ptr<RequestSink> sink);

Microsoft::WRL::ComPtr<ABI::Windows::Media::IPositionRequestedHandler>
MakePositionRequestedHandler(std::shared_ptr<RequestSink> sink);
