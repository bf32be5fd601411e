// The Windows platform layer on its own: the settings store on the real registry, the module's
// PNG resources behind findResource, and the clock.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/BlockClock.h"
#include "platform/win32/RegistrySettingsStore.h"
#include "platform/win32/Win32Platform.h"
#include "resources/ResourceLookup.h"

namespace velunor {
namespace {

// A key of the test's own below HKEY_CURRENT_USER, removed before and after.
class RegistryStoreTest : public testing::Test {
protected:
    void SetUp() override {
        subKey_ = std::wstring(RegistrySettingsStore::kProductKey) + L" test " + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, subKey_.c_str());
        store_ = std::make_unique<RegistrySettingsStore>(subKey_);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, subKey_.c_str()); }

    // The value as another program sees it through the registry itself.
    std::wstring rawValue(const wchar_t* name, DWORD& type) {
        wchar_t data[256] = {};
        DWORD size = sizeof data;
        type = REG_NONE;
        if (RegGetValueW(HKEY_CURRENT_USER, subKey_.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, data, &size) !=
            ERROR_SUCCESS)
            return L"(missing)";
        return std::wstring(data, size / sizeof(wchar_t));
    }
    void setRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, subKey_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }

    std::wstring subKey_;
    std::unique_ptr<RegistrySettingsStore> store_;
};

TEST_F(RegistryStoreTest, MissingKeyReadsAsNoKeyAndWritingCreatesItWithTheRegistrysTypes) {
    EXPECT_EQ(store_->openForReading(), nullptr);
    {
        auto key = store_->createForWriting();
        ASSERT_TRUE(key);
        const float reference = 0.25f;
        ASSERT_TRUE(key->setBinary("Avureference", &reference, sizeof reference));
        ASSERT_TRUE(key->setString("ManualPath", "C:\\Manuals\\caf\xc3\xa9 \xe2\x82\xac.html"));
        EXPECT_TRUE(key->close());
        EXPECT_FALSE(key->setString("Late", "after close"));
    }
    DWORD type = REG_NONE;
    const std::wstring reference = rawValue(L"Avureference", type);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(reference.size() * sizeof(wchar_t), 4u);
    EXPECT_EQ(std::memcmp(reference.data(), "\x00\x00\x80\x3e", 4), 0);
    // UTF-8 in the code, UTF-16 in the registry.
    EXPECT_EQ(rawValue(L"ManualPath", type), std::wstring(L"C:\\Manuals\\caf\u00e9 \u20ac.html") + L'\0');
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
}

TEST_F(RegistryStoreTest, ReadsIntoSizedBuffersAlwaysTerminated) {
    {
        auto key = store_->createForWriting();
        ASSERT_TRUE(key->setString("ManualPath", "C:\\caf\xc3\xa9.pdf"));
        ASSERT_TRUE(key->setBinary("Blob", "\x01\x02\x03", 3));
    }  // the destructor closes
    auto key = store_->openForReading();
    ASSERT_TRUE(key);
    char small[5];
    std::memset(small, 'x', sizeof small);
    SettingsValueType type = SettingsValueType::None;
    EXPECT_EQ(key->readValue("ManualPath", small, sizeof small, &type), 13u);  // 12 UTF-8 bytes and the zero
    EXPECT_EQ(type, SettingsValueType::String);
    EXPECT_STREQ(small, "C:\\c");
    char big[64];
    EXPECT_EQ(key->readValue("manualpath", big, sizeof big), 13u);  // names compare without case
    EXPECT_STREQ(big, "C:\\caf\xc3\xa9.pdf");
    EXPECT_EQ(key->readValue("ManualPath", nullptr, 0), 13u);

    unsigned char bytes[8] = {};
    EXPECT_EQ(key->readValue("Blob", bytes, 2, &type), 3u);
    EXPECT_EQ(type, SettingsValueType::Binary);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 0);  // not written past the size given
    EXPECT_EQ(key->readValue("Missing", bytes, sizeof bytes, &type), 0u);
    EXPECT_EQ(type, SettingsValueType::None);
    EXPECT_EQ(key->readValue("", bytes, sizeof bytes), 0u);  // never the key's unnamed value
    EXPECT_FALSE(key->setBinary("ReadOnly", "x", 1));
    EXPECT_FALSE(key->deleteValue("Blob"));
}

// Values another program left: any 4-byte value reads as the float's bits (the calibration load
// takes it), texts of both text types read as UTF-8, and a text that is not UTF-8 is refused
// rather than stored as something else.
TEST_F(RegistryStoreTest, ValuesOfOtherTypesAndUnusableTexts) {
    const DWORD word = 0x3f800000;  // 1.0f
    setRaw(L"Avuoverled", REG_DWORD, &word, sizeof word);
    const wchar_t expandable[] = L"%USERPROFILE%\\m.html";
    setRaw(L"ManualPath", REG_EXPAND_SZ, expandable, sizeof expandable);
    const wchar_t unterminated[] = {L'a', L'b'};
    setRaw(L"CurrDir", REG_SZ, unterminated, sizeof unterminated);
    auto key = store_->openForReading();
    ASSERT_TRUE(key);
    float value = 0.0f;
    EXPECT_EQ(key->readValue("Avuoverled", &value, sizeof value), 4u);
    EXPECT_EQ(value, 1.0f);
    char text[64];
    SettingsValueType type = SettingsValueType::None;
    EXPECT_EQ(key->readValue("ManualPath", text, sizeof text, &type), sizeof expandable / sizeof(wchar_t));
    EXPECT_EQ(type, SettingsValueType::String);
    EXPECT_STREQ(text, "%USERPROFILE%\\m.html");
    EXPECT_EQ(key->readValue("CurrDir", text, sizeof text), 3u);
    EXPECT_STREQ(text, "ab");

    auto writer = store_->createForWriting();
    ASSERT_TRUE(writer);
    EXPECT_FALSE(writer->setString("Broken", "caf\xe9"));
    EXPECT_FALSE(writer->setString("", "unnamed"));
    EXPECT_EQ(writer->readValue("Broken", text, sizeof text), 0u);
}

TEST_F(RegistryStoreTest, DeletingRemovesOnlyThatValue) {
    {
        auto key = store_->createForWriting();
        const float v = 0.25f;
        ASSERT_TRUE(key->setBinary("Avureference", &v, sizeof v));
        ASSERT_TRUE(key->setString("ManualPath", "C:\\manual.html"));
    }
    {
        auto key = store_->createForWriting();
        EXPECT_TRUE(key->deleteValue("manualpath"));
        EXPECT_TRUE(key->deleteValue("NeverThere"));
    }
    auto key = store_->openForReading();
    EXPECT_EQ(key->readValue("ManualPath", nullptr, 0), 0u);
    float v = 0.0f;
    EXPECT_EQ(key->readValue("Avureference", &v, sizeof v), 4u);
    EXPECT_EQ(v, 0.25f);
}

// The program's own resources (the resource script linked in) through the same lookup the
// plug-in uses.
TEST(ModuleResources, FindResourceGivesTheDrawnPngByNumber) {
    std::ifstream png(VELUNOR_PNG_DIR "/10000_vu_front.png", std::ios::binary);
    ASSERT_TRUE(png);
    const std::string expected{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
    const ResourceBlob blob = findResource(10000);
    ASSERT_TRUE(blob);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data), blob.size), expected);
    for (int id : {0, -1, 1, 9999, 65536, 10000 + 65536}) EXPECT_FALSE(findResource(id)) << id;
    // The drawings for the editor's zooms, under their own resource types.
    std::ifstream png2x(VELUNOR_PNG_DIR "/10000_vu_front@2x.png", std::ios::binary);
    ASSERT_TRUE(png2x);
    const std::string expected2x{std::istreambuf_iterator<char>(png2x), std::istreambuf_iterator<char>()};
    const ResourceBlob blob2x = findResource(10000, 200);
    ASSERT_TRUE(blob2x);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob2x.data), blob2x.size), expected2x);
    EXPECT_TRUE(findResource(10000, 150));
    EXPECT_FALSE(findResource(10000, 300));
}

TEST(PerformanceClock, CountsMilliseconds) {
    platform::installPerformanceClock();
    const std::uint32_t before = tickCountMs();
    Sleep(50);
    const std::uint32_t elapsed = tickCountMs() - before;
    EXPECT_GE(elapsed, 45u);
    EXPECT_LT(elapsed, 5000u);
}

}  // namespace
}  // namespace velunor
