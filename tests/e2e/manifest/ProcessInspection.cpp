/*
 * Looks up facts about programs for the manifest tests, partly from a running process and partly
 * from the resources of a file on disk. The path that LoadedCommonControlsPath finds is meant for
 * CommonControlsAssemblyVersion, which judges by the folder name alone and opens no file. Lookups
 * report failure as an empty string or 0 and leave the verdict to the test; only
 * ExpectPerMonitorV2 records failures itself.
 */
#include "ProcessInspection.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string Lowered(std::string text) {
    // tolower is undefined for negative values, which a plain char outside ASCII can have, hence
    // the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return (char)std::tolower(c); });
    return text;
}

} // namespace

std::string LoadedCommonControlsPath(HANDLE process) {
    std::vector<HMODULE> modules(512);
    DWORD bytes = 0;
    if (!EnumProcessModulesEx(process, modules.data(), (DWORD)(modules.size() * sizeof(HMODULE)),
                              &bytes, LIST_MODULES_ALL))
        return std::string();
    // The call reports the bytes it needed, which can exceed the room given: with 600 modules only
    // the first 512 were stored.
    modules.resize(std::min<size_t>(modules.size(), bytes / sizeof(HMODULE)));
    for (HMODULE module : modules) {
        char path[MAX_PATH] = "";
        GetModuleFileNameExA(process, module, path, MAX_PATH);
        const std::string lowered = Lowered(path);
        // The name with its backslash has 13 characters, and the backslash rules out longer file
        // names with the same ending. The size test comes first so that the subtraction cannot
        // wrap.
        if (lowered.size() >= 13 && lowered.compare(lowered.size() - 13, 13, "\\comctl32.dll") == 0)
            return path;
    }
    return std::string();
}

int CommonControlsAssemblyVersion(const std::string& path) {
    // ...\<arch>_microsoft.windows.common-controls_<key token>_<version>_<language>_<hash>\...
    const std::string lowered = Lowered(path);
    const std::string assembly = "microsoft.windows.common-controls_";
    const size_t name = lowered.find(assembly);
    if (name == std::string::npos)
        return 0;
    const size_t version = lowered.find('_', name + assembly.size());
    if (version == std::string::npos)
        return 0;
    return std::atoi(lowered.c_str() + version + 1);
}

std::string EmbeddedManifest(const std::wstring& program) {
    // Mapped as data, so none of the program's code runs.
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (image == nullptr)
        return std::string();
    std::string text;
    if (HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
        // Resource data has no closing zero, so its size is passed along. The copy must be made
        // before FreeLibrary, which ends the mapping that bytes points into.
        text.assign(bytes, SizeofResource(image, found));
    }
    FreeLibrary(image);
    return text;
}

std::string FileVersion(const std::wstring& program) {
    DWORD ignored = 0;
    std::vector<char> block(GetFileVersionInfoSizeW(program.c_str(), &ignored));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    // The order matters: each test needs the one before it to have succeeded. On success fixed
    // points into block.
    if (block.empty() ||
        !GetFileVersionInfoW(program.c_str(), 0, (DWORD)block.size(), block.data()) ||
        !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size))
        return std::string();
    // Each half holds two numbers of 16 bits: 0x00050001 gives "5.1".
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionLS));
}

void ExpectPerMonitorV2(DPI_AWARENESS_CONTEXT context) {
    // Systems without the V2 context can only be held to plain per-monitor awareness. Contexts are
    // compared through the function because equal ones may have different handle values.
    if (IsValidDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        EXPECT_TRUE(
            AreDpiAwarenessContextsEqual(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    else
        EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(context), DPI_AWARENESS_PER_MONITOR_AWARE);
}
