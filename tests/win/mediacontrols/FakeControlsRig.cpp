#include "FakeControlsRig.h"

#include "ProgramPath.h"

#include <gtest/gtest.h>

namespace {

const wchar_t kClassesKey[] = L"Software\\Microsoft\\WindowsRuntime\\ActivatableClassId\\";
const wchar_t* const kControlClasses[] = {
    L"Windows.Media.SystemMediaTransportControls",
    L"Windows.Media.SystemMediaTransportControlsTimelineProperties"};
const wchar_t* const kStreamClasses[] = {L"Windows.Storage.Streams.InMemoryRandomAccessStream",
                                         L"Windows.Storage.Streams.Buffer",
                                         L"Windows.Storage.Streams.RandomAccessStreamReference"};
const wchar_t kDll[] = L"qc-fake-media-controls.dll";

void SetNumber(HKEY key, const wchar_t* name, DWORD value) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// A missing export is reported by name but doesn't stop the test, so Attach goes on to look up the
// others.
template <typename Function> Function Export(HMODULE module, const char* name) {
    Function function =
        reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    EXPECT_NE(function, nullptr) << name;
    return function;
}

void RegisterOneClass(const wchar_t* name, const std::wstring& dll) {
    HKEY key = nullptr;
    // A failed assertion returns from this function only; Register still goes on to the next
    // class.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kClassesKey) + name).c_str(), 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << "registering " << std::string(name, name + wcslen(name));
    // The size of a REG_SZ value is given in bytes and includes the terminator, hence the extra
    // character.
    RegSetValueExW(key, L"DllPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                   static_cast<DWORD>((dll.size() + 1) * sizeof(wchar_t)));
    SetNumber(key, L"ActivationType", 0); // in the process
    SetNumber(key, L"Threading", 0);      // either apartment
    RegCloseKey(key);
}

} // namespace

void FakeControlsRig::Register(bool withStreams) {
    const std::wstring dll = ProgramPath(kDll);
    for (const wchar_t* name : kControlClasses)
        RegisterOneClass(name, dll);
    // Passing false leaves stream classes from an earlier registration in place; call Unregister
    // first to be without them.
    if (withStreams)
        for (const wchar_t* name : kStreamClasses)
            RegisterOneClass(name, dll);
}

void FakeControlsRig::Unregister() {
    // Results are ignored, so keys that were never created do no harm and this can be called at
    // any time.
    for (const wchar_t* name : kControlClasses)
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, (std::wstring(kClassesKey) + name).c_str());
    for (const wchar_t* name : kStreamClasses)
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, (std::wstring(kClassesKey) + name).c_str());
}

void FakeControlsRig::Attach() {
    // GetModuleHandleW neither loads the DLL nor adds a reference to it. The full path makes sure
    // it is the copy that was registered.
    HMODULE module = GetModuleHandleW(ProgramPath(kDll).c_str());
    ASSERT_NE(module, nullptr) << "the runtime did not load the stand-in";
    callCount_ = Export<FakeControlsCallCountFunction>(module, "FakeControlsCallCount");
    call_ = Export<FakeControlsCallFunction>(module, "FakeControlsCall");
    clear_ = Export<FakeControlsClearFunction>(module, "FakeControlsClear");
    press_ = Export<FakeControlsPressFunction>(module, "FakeControlsPress");
    requestSeek_ = Export<FakeControlsRequestSeekFunction>(module, "FakeControlsRequestSeek");
    thumbnail_ = Export<FakeControlsThumbnailFunction>(module, "FakeControlsThumbnail");
}

std::vector<std::wstring> FakeControlsRig::Calls() const {
    std::vector<std::wstring> calls;
    const int count = callCount_();
    for (int i = 0; i < count; ++i) {
        wchar_t probe[1];
        // The first call only learns the length, the second fetches the text. "Update" gives 6, so
        // the buffer holds 7 characters with the terminator, and the resize cuts it back to 6.
        const int length = call_(i, probe, 1);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        call_(i, &text[0], length + 1);
        text.resize(length);
        calls.push_back(text);
    }
    return calls;
}

void FakeControlsRig::Clear() const {
    clear_();
}

bool FakeControlsRig::Press(int button) const {
    return press_(button);
}

bool FakeControlsRig::RequestSeek(long long ticks) const {
    return requestSeek_(ticks);
}

bool FakeControlsRig::Thumbnail(std::string& bytes) const {
    const int size = thumbnail_(nullptr, 0);
    // A negative size leaves `bytes` untouched, while an empty thumbnail gives an empty string and
    // true.
    if (size < 0)
        return false;
    bytes.assign(static_cast<std::size_t>(size), '\0');
    thumbnail_(reinterpret_cast<unsigned char*>(&bytes[0]), size);
    return true;
}
