/*
 * Copies a picture's bytes into an in-memory Windows Runtime stream and wraps that stream in a
 * reference the media controls can take. The bytes go into a runtime buffer, the buffer is written
 * to the stream asynchronously, and the calling thread polls until the write ends or its time is
 * up. Later steps depend on earlier ones, so the first failure stops the chain and is reported as
 * text beside a null result.
 */
#include "Thumbnail.h"

#include "WindowsRuntime.h"

#include <chrono>
#include <cstring>
#include <thread>

using Microsoft::WRL::ComPtr;
using namespace ABI::Windows::Storage::Streams;

namespace {

const wchar_t kStreamClass[] = L"Windows.Storage.Streams.InMemoryRandomAccessStream";
const wchar_t kBufferClass[] = L"Windows.Storage.Streams.Buffer";
const wchar_t kReferenceClass[] = L"Windows.Storage.Streams.RandomAccessStreamReference";
// An in-memory write finishes at once; the bound only keeps a broken runtime from holding the
// feed's thread.
constexpr std::chrono::milliseconds kWriteBound{2000};

// With E_FAIL and the step "the buffer" this gives "the buffer failed (0x80004005)".
std::wstring Failed(const wchar_t* step, HRESULT error) {
    wchar_t text[128];
    swprintf(text, 128, L"%ls failed (0x%08lX)", step, static_cast<unsigned long>(error));
    return text;
}

HRESULT FilledBuffer(const std::string& bytes, ComPtr<IBuffer>& buffer) {
    ComPtr<IBufferFactory> factory;
    HRESULT result =
        WindowsRuntime::Get().Factory(kBufferClass, __uuidof(IBufferFactory), &factory);
    if (SUCCEEDED(result))
        result = factory->Create(static_cast<UINT32>(bytes.size()), &buffer);
    ComPtr<IBufferByteAccess> access;
    if (SUCCEEDED(result))
        result = buffer.As(&access);
    // Points into memory the buffer owns, so it is not freed here and is good only while the
    // buffer lives.
    byte* data = nullptr;
    if (SUCCEEDED(result))
        result = access->Buffer(&data);
    if (FAILED(result))
        return result;
    std::memcpy(data, bytes.data(), bytes.size());
    // A new buffer has capacity but a length of zero; without this the write would find nothing to
    // take.
    return buffer->put_Length(static_cast<UINT32>(bytes.size()));
}

// Waits for an asynchronous operation by its status, within kWriteBound.
HRESULT Finished(IInspectable* operation) {
    ComPtr<IAsyncInfo> info;
    HRESULT result = operation->QueryInterface(__uuidof(IAsyncInfo), &info);
    if (FAILED(result))
        return result;
    const auto end = std::chrono::steady_clock::now() + kWriteBound;
    AsyncStatus status = Started;
    // The loop ends when the status cannot be read, when it is no longer Started, or when the
    // bound passes, so the code below must tell these cases apart.
    while (SUCCEEDED(result = info->get_Status(&status)) && status == Started &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (FAILED(result))
        return result;
    if (status == Completed)
        return S_OK;
    HRESULT error = E_FAIL;
    // Still Started means the bound passed: the operation is asked to cancel and the caller gets a
    // timeout. Otherwise it ended without completing, and its own error code is fetched.
    if (status == Started)
        info->Cancel();
    else
        info->get_ErrorCode(&error);
    return status == Started ? HRESULT_FROM_WIN32(ERROR_TIMEOUT) : error;
}

HRESULT WrittenStream(const std::string& bytes, ComPtr<IRandomAccessStream>& stream,
                      std::wstring& failure) {
    ComPtr<IInspectable> instance;
    HRESULT result = WindowsRuntime::Get().Activate(kStreamClass, &instance);
    if (SUCCEEDED(result))
        result = instance.As(&stream);
    // A second interface of the same object: bytes go in through output, while stream does the
    // seeking and is what the caller keeps.
    ComPtr<IOutputStream> output;
    if (SUCCEEDED(result))
        result = instance.As(&output);
    if (FAILED(result)) {
        failure = Failed(L"the in-memory stream", result);
        return result;
    }
    ComPtr<IBuffer> buffer;
    result = FilledBuffer(bytes, buffer);
    if (FAILED(result)) {
        failure = Failed(L"the buffer", result);
        return result;
    }
    ComPtr<IInspectable> writing;
    result = output->WriteAsync(buffer.Get(), &writing);
    if (SUCCEEDED(result))
        result = Finished(writing.Get());
    // Writing moves the position past the bytes, so the stream goes back to its start before a
    // reference is made over it.
    if (SUCCEEDED(result))
        result = stream->Seek(0);
    if (FAILED(result))
        failure = Failed(L"writing the picture", result);
    return result;
}

} // namespace

ComPtr<IRandomAccessStreamReference> MakeThumbnail(const std::string& bytes,
                                                   std::wstring& failure) {
    ComPtr<IRandomAccessStream> stream;
    if (FAILED(WrittenStream(bytes, stream, failure)))
        return nullptr;
    // CreateFromStream is a static method of the runtime class, so it is reached through the
    // class's factory and not through an instance.
    ComPtr<IRandomAccessStreamReferenceStatics> references;
    HRESULT result = WindowsRuntime::Get().Factory(
        kReferenceClass, __uuidof(IRandomAccessStreamReferenceStatics), &references);
    ComPtr<IRandomAccessStreamReference> reference;
    if (SUCCEEDED(result))
        result = references->CreateFromStream(stream.Get(), &reference);
    if (FAILED(result)) {
        failure = Failed(L"the stream reference", result);
        return nullptr;
    }
    return reference;
}
