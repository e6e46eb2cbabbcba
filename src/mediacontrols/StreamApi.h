// The Windows Runtime stream interfaces a thumbnail is made with: those of the toolchain's
// headers (the stream, the buffer), and, declared here, those they name but do not declare (the
// output side of a stream, the stream reference and its maker) and the buffer's bytes (declared
// there only for a Windows 8 target; this program's is older and looks the runtime up). IIDs and
// method orders as Windows' metadata gives them; the results of the asynchronous calls are taken as
// IInspectable, since only their IAsyncInfo is read.
#pragma once

#include <windows.h>

#include <asyncinfo.h>
#include <windows.storage.streams.h>

namespace ABI {
namespace Windows {
namespace Storage {
namespace Streams {

MIDL_INTERFACE("905a0fe6-bc53-11df-8c49-001e4fc686da")
IOutputStream : public IInspectable {
    // operation: IAsyncOperationWithProgress<UINT32, UINT32>
    virtual HRESULT STDMETHODCALLTYPE WriteAsync(IBuffer * buffer, IInspectable * *operation) = 0;
    // operation: IAsyncOperation<boolean>
    virtual HRESULT STDMETHODCALLTYPE FlushAsync(IInspectable * *operation) = 0;
};

MIDL_INTERFACE("33ee3134-1dd6-4e3a-8067-d1c162e8642b")
IRandomAccessStreamReference : public IInspectable {
    // operation: IAsyncOperation<IRandomAccessStreamWithContentType*>
    virtual HRESULT STDMETHODCALLTYPE OpenReadAsync(IInspectable * *operation) = 0;
};

MIDL_INTERFACE("905a0fef-bc53-11df-8c49-001e4fc686da")
IBufferByteAccess : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Buffer(byte * *value) = 0;
};

MIDL_INTERFACE("857309dc-3fbf-4e7d-986f-ef3b1a07a964")
IRandomAccessStreamReferenceStatics : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateFromFile(IInspectable * file,
                                                     IRandomAccessStreamReference * *reference) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFromUri(IInspectable * uri,
                                                    IRandomAccessStreamReference * *reference) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFromStream(
        IRandomAccessStream * stream, IRandomAccessStreamReference * *reference) = 0;
};

} // namespace Streams
} // namespace Storage
} // namespace Windows
} // namespace ABI

__CRT_UUID_DECL(ABI::Windows::Storage::Streams::IOutputStream, 0x905a0fe6, 0xbc53, 0x11df, 0x8c,
                0x49, 0x00, 0x1e, 0x4f, 0xc6, 0x86, 0xda)
__CRT_UUID_DECL(ABI::Windows::Storage::Streams::IRandomAccessStreamReference, 0x33ee3134, 0x1dd6,
                0x4e3a, 0x80, 0x67, 0xd1, 0xc1, 0x62, 0xe8, 0x64, 0x2b)
__CRT_UUID_DECL(ABI::Windows::Storage::Streams::IBufferByteAccess, 0x905a0fef, 0xbc53, 0x11df, 0x8c,
                0x49, 0x00, 0x1e, 0x4f, 0xc6, 0x86, 0xda)
__CRT_UUID_DECL(ABI::Windows::Storage::Streams::IRandomAccessStreamReferenceStatics, 0x857309dc,
                0x3fbf, 0x4e7d, 0x98, 0x6f, 0xef, 0x3b, 0x1a, 0x07, 0xa9, 0x64)
