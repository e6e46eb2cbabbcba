// Stand-ins for the runtime's stream classes a thumbnail is made with (the in-memory stream,
// the buffer, the stream reference), so that the test reads back the bytes a program wrote.
#pragma once

#include "StreamApi.h"

#include <activation.h>

#include <string>

// The factory of that stream class, or null when it is not one of them.
IActivationFactory* MakeStreamFactory(const std::wstring& className);

// The bytes of the stream behind a reference the stand-ins made, opened as a reader would open
// it; false for a reference they did not make.
bool ReadThroughReference(ABI::Windows::Storage::Streams::IRandomAccessStreamReference* reference,
                          std::string& bytes);
