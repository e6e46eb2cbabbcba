// What the stand-in's classes share: IUnknown and IInspectable for an object, and the log.
#pragma once

#include <windows.h>

#include <inspectable.h>
#include <objidl.h>

#include <atomic>
#include <string>

void Log(const std::wstring& call);

// IUnknown and IInspectable for one interface and any more that Extra answers.
template <typename Main> class Object : public Main {
public:
    virtual ~Object() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // IUnknown always yields the same pointer, as COM identity requires. IAgileObject has no
        // methods of its own, so the main interface can stand for it.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IInspectable) || iid == __uuidof(Main) ||
            iid == __uuidof(IAgileObject))
            *object = static_cast<Main*>(this);
        else
            *object = Extra(iid);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) override {
        *count = 0;
        *iids = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) override {
        *name = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) override {
        *level = BaseTrust;
        return S_OK;
    }

protected:
    virtual void* Extra(REFIID) { return nullptr; }

private:
    // Starts at one: whoever calls `new` owns that reference and passes it on without AddRef.
    std::atomic<ULONG> references_{1};
};
