// The settings folder follows APPDATA as the process finds it at the time of asking.
#include "SettingsFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Puts the process's own APPDATA back after each test, because the cases below overwrite it for
// the whole process.
class SettingsFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // 32767 characters is the most an environment variable can hold, so the call returns the
        // length copied and not a larger size to ask for.
        wchar_t value[32767];
        const DWORD length = GetEnvironmentVariableW(L"APPDATA", value, 32767);
        hadAppData_ = length > 0;
        appData_.assign(value, length);
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"APPDATA", hadAppData_ ? appData_.c_str() : nullptr);
    }

private:
    bool hadAppData_ = false;
    std::wstring appData_;
};

TEST_F(SettingsFolderTest, IsTheProgramsFolderInAppDataOrNothingWithoutOne) {
    // 259 characters, the most that fit in MAX_PATH with the ending null; tooLong has 260. The
    // cases keep pointers into both strings, so both must outlive them.
    const std::wstring longest(MAX_PATH - 1, L'x');
    const std::wstring tooLong = longest + L"y";
    const struct {
        const wchar_t* what;
        const wchar_t* appData; // null: not set
        std::wstring folder;
    } cases[] = {
        {L"set", L"C:\\Users\\someone\\AppData\\Roaming",
         L"C:\\Users\\someone\\AppData\\Roaming\\QuaveraControl"},
        {L"not set", nullptr, L""},
        {L"set to nothing", L"", L""},
        {L"as long as a path can be", longest.c_str(), longest + L"\\QuaveraControl"},
        {L"longer than a path can be", tooLong.c_str(), L""},
    };
    for (const auto& c : cases) {
        // Removing a variable that is already absent may report failure, so the result counts only
        // when there is a value to set.
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", c.appData) || !c.appData) << c.what;
        EXPECT_EQ(SettingsFolder(), c.folder) << c.what;
    }
}

} // namespace
