// A secret sealed with DPAPI in its own file beside the settings: it reads back as it was
// kept, the file holds none of its bytes in the clear, a damaged file reads as no secret (or,
// where the change is in bytes DPAPI does not check, as the same one), and without an
// application-data folder nothing is kept.
#include "AnsiText.h"
#include "SecretFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

const std::string kToken = "5f0e8c1d-7a2b-4c3d-9e8f-a1b2c3d4e5f6";

class SecretFileTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t value[32767];
        const DWORD length = GetEnvironmentVariableW(L"APPDATA", value, 32767);
        hadAppData_ = length > 0;
        appData_.assign(value, length);
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        root_ =
            std::filesystem::path(temp) / (L"qc-secret-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(root_);
        ASSERT_TRUE(std::filesystem::create_directory(root_));
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", root_.c_str()));
        path_ = SecretPath(kListenBrainzTokenFile);
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"APPDATA", hadAppData_ ? appData_.c_str() : nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string FileBytes() const {
        std::ifstream file(std::filesystem::path(path_), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    void WriteFileBytes(const std::string& bytes) const {
        std::ofstream file(std::filesystem::path(path_), std::ios::binary | std::ios::trunc);
        file << bytes;
    }

    std::filesystem::path root_;
    std::wstring path_;

private:
    bool hadAppData_ = false;
    std::wstring appData_;
};

TEST_F(SecretFileTest, ASecretReadsBackAndItsFileHoldsNoneOfItInTheClear) {
    EXPECT_EQ(path_, (root_ / L"QuaveraControl" / L"listenbrainz.token").wstring());
    EXPECT_EQ(ReadSecret(path_), ""); // none kept yet
    std::string error;
    ASSERT_TRUE(KeepSecret(path_, kToken, error)) << error;
    EXPECT_EQ(ReadSecret(path_), kToken);
    const std::string bytes = FileBytes();
    ASSERT_FALSE(bytes.empty());
    const std::wstring wide = Utf8ToWide(kToken);
    const std::string wideBytes(reinterpret_cast<const char*>(wide.data()),
                                wide.size() * sizeof(wchar_t));
    for (const std::string& part : {kToken, kToken.substr(0, 8), kToken.substr(24), wideBytes})
        EXPECT_EQ(bytes.find(part), std::string::npos) << part;

    ASSERT_TRUE(KeepSecret(path_, "another", error)) << error;
    EXPECT_EQ(ReadSecret(path_), "another");
    EXPECT_TRUE(ForgetSecret(path_));
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_EQ(ReadSecret(path_), "");
    EXPECT_TRUE(ForgetSecret(path_)); // nothing left to forget
}

TEST_F(SecretFileTest, ADamagedFileReadsAsNoSecret) {
    const struct {
        const char* what;
        std::function<std::string(std::string)> damage;
    } cases[] = {
        {"the last byte changed",
         [](std::string bytes) {
             bytes.back() ^= 0x01;
             return bytes;
         }},
        {"cut in half", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"empty", [](std::string) { return std::string(); }},
        {"the token in the clear", [](std::string) { return kToken; }},
    };
    std::string error;
    ASSERT_TRUE(KeepSecret(path_, kToken, error)) << error;
    const std::string sealed = FileBytes();
    for (const auto& c : cases) {
        WriteFileBytes(c.damage(sealed));
        EXPECT_EQ(ReadSecret(path_), "") << c.what;
    }
}

// Some of a sealed file's bytes are not checked (Wine leaves more of them so than Windows);
// a change anywhere gives the secret as it was or none, never other bytes as the token.
TEST_F(SecretFileTest, AChangedByteNeverGivesAnotherSecret) {
    std::string error;
    ASSERT_TRUE(KeepSecret(path_, kToken, error)) << error;
    const std::string sealed = FileBytes();
    for (size_t i = 0; i < sealed.size(); ++i) {
        std::string damaged = sealed;
        damaged[i] ^= 0x5a;
        WriteFileBytes(damaged);
        const std::string read = ReadSecret(path_);
        EXPECT_TRUE(read.empty() || read == kToken) << "byte " << i;
    }
}

TEST_F(SecretFileTest, WithoutApplicationDataNothingIsKept) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", nullptr));
    const std::wstring path = SecretPath(kListenBrainzTokenFile);
    EXPECT_EQ(path, L"");
    std::string error;
    EXPECT_FALSE(KeepSecret(path, kToken, error));
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadSecret(path), "");
}

} // namespace
