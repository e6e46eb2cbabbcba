// The few functions of the Windows Runtime the media controls use, looked up in combase.dll when
// first needed rather than imported, so that the program still starts on a Windows or a runtime
// without them (Windows 7, an old Wine); there Available() is false.
#pragma once

#include <windows.h>

#include <roapi.h>
#include <winstring.h>

#include <string>

class WindowsRuntime {
public:
    // The one table of the process, filled on first use.
    static const WindowsRuntime& Get();

    bool Available() const { return available_; }

    // The activation factory of a runtime class, asking for `iid`.
    HRESULT Factory(const wchar_t* className, REFIID iid, void** factory) const;
    // A new instance of a runtime class.
    HRESULT Activate(const wchar_t* className, IInspectable** instance) const;
    // A new HSTRING of `text`; the caller deletes it with Delete. Null for an empty text.
    HRESULT Create(const std::wstring& text, HSTRING* string) const;
    void Delete(HSTRING string) const;

private:
    WindowsRuntime();

    using GetFactoryFunction = HRESULT(WINAPI*)(HSTRING, REFIID, void**);
    using ActivateFunction = HRESULT(WINAPI*)(HSTRING, IInspectable**);
    using CreateStringFunction = HRESULT(WINAPI*)(LPCWSTR, UINT32, HSTRING*);
    using DeleteStringFunction = HRESULT(WINAPI*)(HSTRING);

    bool available_ = false;
    GetFactoryFunction getFactory_ = nullptr;
    ActivateFunction activate_ = nullptr;
    CreateStringFunction createString_ = nullptr;
    DeleteStringFunction deleteString_ = nullptr;
};

// An HSTRING owned for its scope.
class RuntimeString {
public:
    explicit RuntimeString(const std::wstring& text);
    ~RuntimeString();
    RuntimeString(const RuntimeString&) = delete;
    RuntimeString& operator=(const RuntimeString&) = delete;

    bool Made() const { return made_; }
    HSTRING Get() const { return string_; }

private:
    HSTRING string_ = nullptr;
    bool made_ = false;
};
