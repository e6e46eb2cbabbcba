/*
 * Implements in memory the stream classes a thumbnail is built with, and reads the result back.
 * MakeStreamFactory picks a factory by class name; the factories make a MemoryStream, a ByteBuffer
 * or a StreamReference. Data is written from a buffer into the stream, the reference holds that
 * stream, and ReadThroughReference follows the chain back to the bytes. Asynchronous calls do
 * their work before returning and hand out a FinishedOperation. New objects leave here with one
 * reference, which the receiver must release.
 */
#include "FakeStreams.h"

#include "FakeObject.h"

#include <asyncinfo.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

using namespace ABI::Windows::Storage::Streams;

// The stand-ins' own ways in: what a finished operation gave, and a stream's whole content.
MIDL_INTERFACE("f310b2b1-baaa-495a-8871-1f861c90ac6f")
IFakeOperationResult : public IUnknown {
    virtual IUnknown* STDMETHODCALLTYPE Result() = 0;
};
// Returning a std::string through an interface works here because both the caller and the
// implementation are in this source file.
MIDL_INTERFACE("bb32e6be-a4ed-4570-b89a-78311072e378")
IFakeStreamBytes : public IUnknown {
    virtual std::string STDMETHODCALLTYPE Bytes() = 0;
};
// Supplies the IDs that __uuidof returns with MinGW's headers; they repeat the MIDL_INTERFACE
// strings above and must stay equal to them.
__CRT_UUID_DECL(IFakeOperationResult, 0xf310b2b1, 0xbaaa, 0x495a, 0x88, 0x71, 0x1f, 0x86, 0x1c,
                0x90, 0xac, 0x6f)
__CRT_UUID_DECL(IFakeStreamBytes, 0xbb32e6be, 0xa4ed, 0x4570, 0xb8, 0x9a, 0x78, 0x31, 0x10, 0x72,
                0xe3, 0x78)

namespace {

// An operation finished when made, holding what it gave.
class FinishedOperation : public Object<IAsyncInfo>, public IFakeOperationResult {
public:
    // Holds its own reference to the result until destroyed. Null is allowed and means there is
    // nothing to give, as for a write or a flush.
    explicit FinishedOperation(IUnknown* result) : result_(result) {
        if (result_)
            result_->AddRef();
    }
    ~FinishedOperation() override {
        if (result_)
            result_->Release();
    }
    // Both bases bring their own IUnknown methods. Overriding them here sends calls through either
    // interface to Object's single reference count; without that the class would stay abstract.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return Object::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Object::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Object::Release(); }

    HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) override {
        *id = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) override {
        *status = Completed;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* error) override {
        *error = S_OK;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
    // The pointer is borrowed: no reference is added, so it is only good while the operation
    // lives, unless the caller adds one.
    IUnknown* STDMETHODCALLTYPE Result() override { return result_; }

protected:
    void* Extra(REFIID iid) override {
        return iid == __uuidof(IFakeOperationResult) ? static_cast<IFakeOperationResult*>(this)
                                                     : nullptr;
    }

private:
    IUnknown* result_;
};

// Capacity is fixed at construction, while the length starts at 0 and is set separately. Whoever
// fills the bytes must also call put_Length: with a capacity of 100 and 60 bytes copied in, only
// put_Length(60) makes those 60 count when the buffer is written to a stream.
class ByteBuffer : public Object<IBuffer>, public IBufferByteAccess {
public:
    explicit ByteBuffer(UINT32 capacity) : bytes_(capacity) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return Object::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Object::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Object::Release(); }

    HRESULT STDMETHODCALLTYPE get_Capacity(UINT32* value) override {
        *value = static_cast<UINT32>(bytes_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Length(UINT32* value) override {
        *value = length_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Length(UINT32 value) override {
        if (value > bytes_.size())
            return E_INVALIDARG;
        length_ = value;
        return S_OK;
    }
    // The vector is never resized, so this pointer stays valid for as long as the buffer object
    // does.
    HRESULT STDMETHODCALLTYPE Buffer(byte** value) override {
        *value = bytes_.data();
        return S_OK;
    }

protected:
    void* Extra(REFIID iid) override {
        return iid == __uuidof(IBufferByteAccess) ? static_cast<IBufferByteAccess*>(this) : nullptr;
    }

private:
    std::vector<byte> bytes_;
    UINT32 length_ = 0;
};

// The bytes written through its buffer interface's bytes and length, as the runtime's does.
bool BufferBytes(IBuffer* buffer, std::string& bytes) {
    IBufferByteAccess* access = nullptr;
    if (FAILED(
            buffer->QueryInterface(__uuidof(IBufferByteAccess), reinterpret_cast<void**>(&access))))
        return false;
    byte* data = nullptr;
    UINT32 length = 0;
    const bool read = SUCCEEDED(access->Buffer(&data)) && SUCCEEDED(buffer->get_Length(&length));
    // This drops only the reference QueryInterface added; the caller's own keeps the buffer, and
    // so `data`, alive for the copy below.
    access->Release();
    if (read)
        bytes.assign(reinterpret_cast<const char*>(data), length);
    return read;
}

// One object seen through three interfaces: the random access stream, the output stream for
// writing and the private way to its content. All of them share one position and one byte string,
// and every access to either takes `mutex_`.
class MemoryStream : public Object<IRandomAccessStream>,
                     public IOutputStream,
                     public IFakeStreamBytes {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return Object<IRandomAccessStream>::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Object::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Object::Release(); }
    // IRandomAccessStream and IOutputStream each derive from IInspectable, so its three methods
    // need overriding here as well to serve both.
    HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) override {
        return Object::GetIids(count, iids);
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) override {
        return Object::GetRuntimeClassName(name);
    }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) override {
        return Object::GetTrustLevel(level);
    }

    HRESULT STDMETHODCALLTYPE get_Size(UINT64* value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        *value = bytes_.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Size(UINT64 value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Growing fills with zero bytes and shrinking cuts the end off; the position stays where
        // it was, even if it is now past the end.
        bytes_.resize(value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetInputStreamAt(UINT64, IInputStream** stream) override {
        *stream = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetOutputStreamAt(UINT64, IOutputStream** stream) override {
        *stream = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_Position(UINT64* value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        *value = position_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(UINT64 position) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Positions past the end are accepted; the gap is filled with zero bytes by the next
        // write.
        position_ = position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CloneStream(IRandomAccessStream** stream) override {
        *stream = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_CanRead(boolean* value) override {
        *value = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CanWrite(boolean* value) override {
        *value = true;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE WriteAsync(IBuffer* buffer, IInspectable** operation) override {
        std::string written;
        // The bytes are copied out before the lock is taken, so no call into the caller's buffer
        // happens while it is held.
        if (!buffer || !BufferBytes(buffer, written))
            return E_INVALIDARG;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Growing first keeps `replace` within the string, which would throw for a position
            // past the end. With 10 bytes, position 8 and 5 bytes to write, the string grows to
            // 13, bytes 8 to 12 are replaced and the position becomes 13.
            if (bytes_.size() < position_ + written.size())
                bytes_.resize(position_ + written.size());
            bytes_.replace(position_, written.size(), written);
            position_ += written.size();
        }
        *operation = new FinishedOperation(nullptr);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FlushAsync(IInspectable** operation) override {
        *operation = new FinishedOperation(nullptr);
        return S_OK;
    }

    std::string STDMETHODCALLTYPE Bytes() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }

protected:
    // The casts matter: each base has its own address within the object, and the caller uses the
    // returned void pointer as exactly the interface it asked for.
    void* Extra(REFIID iid) override {
        if (iid == __uuidof(IOutputStream))
            return static_cast<IOutputStream*>(this);
        if (iid == __uuidof(IFakeStreamBytes))
            return static_cast<IFakeStreamBytes*>(this);
        return nullptr;
    }

private:
    std::mutex mutex_;
    std::string bytes_;
    UINT64 position_ = 0;
};

// Keeps the stream itself alive rather than a copy of its content, so bytes written after the
// reference was made are seen when it is read. The stream must not be null; CreateFromStream
// checks that.
class StreamReference : public Object<IRandomAccessStreamReference> {
public:
    explicit StreamReference(IRandomAccessStream* stream) : stream_(stream) { stream_->AddRef(); }
    ~StreamReference() override { stream_->Release(); }

    HRESULT STDMETHODCALLTYPE OpenReadAsync(IInspectable** operation) override {
        *operation = new FinishedOperation(stream_);
        return S_OK;
    }

private:
    IRandomAccessStream* stream_;
};

class StreamFactory : public Object<IActivationFactory> {
public:
    // MemoryStream contains IInspectable twice, so the cast names the branch to convert through.
    HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** instance) override {
        *instance = static_cast<IRandomAccessStream*>(new MemoryStream);
        return S_OK;
    }
};

// Buffers need a capacity, so they come only from IBufferFactory's Create; plain activation is
// refused.
class BufferFactory : public Object<IActivationFactory>, public IBufferFactory {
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
    HRESULT STDMETHODCALLTYPE Create(UINT32 capacity, IBuffer** buffer) override {
        *buffer = new ByteBuffer(capacity);
        return S_OK;
    }

protected:
    void* Extra(REFIID iid) override {
        return iid == __uuidof(IBufferFactory) ? static_cast<IBufferFactory*>(this) : nullptr;
    }
};

// Only CreateFromStream makes a reference; files, URIs and plain activation answer E_NOTIMPL with
// a null result.
class ReferenceFactory : public Object<IActivationFactory>,
                         public IRandomAccessStreamReferenceStatics {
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
    HRESULT STDMETHODCALLTYPE CreateFromFile(IInspectable*,
                                             IRandomAccessStreamReference** reference) override {
        *reference = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateFromUri(IInspectable*,
                                            IRandomAccessStreamReference** reference) override {
        *reference = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateFromStream(IRandomAccessStream* stream,
                                               IRandomAccessStreamReference** reference) override {
        *reference = stream ? new StreamReference(stream) : nullptr;
        return stream ? S_OK : E_INVALIDARG;
    }

protected:
    void* Extra(REFIID iid) override {
        return iid == __uuidof(IRandomAccessStreamReferenceStatics)
                   ? static_cast<IRandomAccessStreamReferenceStatics*>(this)
                   : nullptr;
    }
};

// Gives null when the object is null or lacks the interface; otherwise the caller owns a reference
// and must release it.
template <typename Interface> Interface* Query(IUnknown* object) {
    Interface* answer = nullptr;
    if (object)
        object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&answer));
    return answer;
}

} // namespace

// The caller owns the returned factory's one reference. Null means the name is none of the three
// stream classes.
IActivationFactory* MakeStreamFactory(const std::wstring& className) {
    if (className == L"Windows.Storage.Streams.InMemoryRandomAccessStream")
        return new StreamFactory;
    if (className == L"Windows.Storage.Streams.Buffer")
        return static_cast<Object<IActivationFactory>*>(new BufferFactory);
    if (className == L"Windows.Storage.Streams.RandomAccessStreamReference")
        return static_cast<Object<IActivationFactory>*>(new ReferenceFactory);
    return nullptr;
}

// Works only for references whose operation and stream answer this file's private interfaces;
// otherwise it returns false and leaves `bytes` unchanged. An empty stream still counts as read
// and gives true. `reference` must not be null.
bool ReadThroughReference(IRandomAccessStreamReference* reference, std::string& bytes) {
    IInspectable* opening = nullptr;
    if (FAILED(reference->OpenReadAsync(&opening)) || !opening)
        return false;
    IFakeOperationResult* result = Query<IFakeOperationResult>(opening);
    // Result lends its pointer, so Query takes a reference of its own to the stream while the
    // operation is still held; the operation is released only afterwards.
    IFakeStreamBytes* stream = result ? Query<IFakeStreamBytes>(result->Result()) : nullptr;
    if (stream) {
        bytes = stream->Bytes();
        stream->Release();
    }
    if (result)
        result->Release();
    opening->Release();
    return stream != nullptr;
}
