/*
 * Fills one table of function pointers from combase.dll and sends strings, factories and instances
 * through it. Factory and Activate first make the class name as a RuntimeString, which goes back
 * to the same table through Get(). When the table is incomplete that step fails, so neither of
 * them reaches a null pointer.
 */
#include "WindowsRuntime.h"

namespace {

template <typename Function> Function Lookup(HMODULE module, const char* name) {
    // A name the module lacks gives null, which the constructor's last line turns into
    // unavailable.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

const WindowsRuntime& WindowsRuntime::Get() {
    static const WindowsRuntime runtime;
    return runtime;
}

WindowsRuntime::WindowsRuntime() {
    // Kept loaded for the life of the process, like an import would be.
    HMODULE combase = LoadLibraryExW(L"combase.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!combase)
        return;
    getFactory_ = Lookup<GetFactoryFunction>(combase, "RoGetActivationFactory");
    activate_ = Lookup<ActivateFunction>(combase, "RoActivateInstance");
    createString_ = Lookup<CreateStringFunction>(combase, "WindowsCreateString");
    deleteString_ = Lookup<DeleteStringFunction>(combase, "WindowsDeleteString");
    // All four or nothing: a single missing name makes the whole table unavailable.
    available_ = getFactory_ && activate_ && createString_ && deleteString_;
}

HRESULT WindowsRuntime::Factory(const wchar_t* className, REFIID iid, void** factory) const {
    *factory = nullptr;
    const RuntimeString name(className);
    if (!name.Made())
        return REGDB_E_CLASSNOTREG;
    return getFactory_(name.Get(), iid, factory);
}

HRESULT WindowsRuntime::Activate(const wchar_t* className, IInspectable** instance) const {
    *instance = nullptr;
    const RuntimeString name(className);
    if (!name.Made())
        return REGDB_E_CLASSNOTREG;
    return activate_(name.Get(), instance);
}

HRESULT WindowsRuntime::Create(const std::wstring& text, HSTRING* string) const {
    *string = nullptr;
    if (!available_)
        return E_NOTIMPL;
    return createString_(text.c_str(), static_cast<UINT32>(text.size()), string);
}

void WindowsRuntime::Delete(HSTRING string) const {
    if (available_ && string)
        deleteString_(string);
}

RuntimeString::RuntimeString(const std::wstring& text) {
    // Success is kept apart from the handle, since an empty text succeeds with a null HSTRING.
    made_ = SUCCEEDED(WindowsRuntime::Get().Create(text, &string_));
}

RuntimeString::~RuntimeString() {
    WindowsRuntime::Get().Delete(string_);
}
