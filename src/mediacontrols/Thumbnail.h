// The cover as the controls take it: a stream reference over the picture's bytes, made with the
// runtime's own classes (an in-memory stream, a buffer, a reference over the stream), each
// reached by activation, so a runtime without them fails softly.
#pragma once

#include "StreamApi.h"

#include <wrl/client.h>

#include <string>

// Null, with the reason in `failure`, when the runtime cannot make one.
Microsoft::WRL::ComPtr<ABI::Windows::Storage::Streams::IRandomAccessStreamReference>
MakeThumbnail(const std::string& bytes, std::wstring& failure);
