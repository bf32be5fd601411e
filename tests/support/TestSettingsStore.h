#pragma once
// A settings store of the running test's own, empty when the test starts, in the platform's real
// kind of store: on Linux a settings file in the process's temporary folder (TestMain removes it),
// on Windows a registry key of its own beside the product's key, removed with the store.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/SettingsStore.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/RegistrySettingsStore.h"
#include "platform/win32/Utf16.h"
#else
#include <cstdlib>
#include <filesystem>

#include "platform/linux/FileSettingsStore.h"
#endif

namespace velunor::test {

#ifdef _WIN32
class ScratchRegistryStore final : public SettingsStore {
public:
    explicit ScratchRegistryStore(std::wstring subKey) : store_(std::move(subKey)) { remove(); }
    ~ScratchRegistryStore() override { remove(); }
    std::unique_ptr<SettingsKey> openForReading() override { return store_.openForReading(); }
    std::unique_ptr<SettingsKey> createForWriting() override { return store_.createForWriting(); }

private:
    void remove() { RegDeleteTreeW(HKEY_CURRENT_USER, store_.subKey().c_str()); }
    RegistrySettingsStore store_;
};
#endif

// `group` keeps the stores of different fixtures apart.
inline std::unique_ptr<SettingsStore> freshTestSettingsStore(const char* group) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
#ifdef _WIN32
    const std::string name = " test " + std::to_string(GetCurrentProcessId()) + " " + group + " " + test;
    return std::make_unique<ScratchRegistryStore>(RegistrySettingsStore::kProductKey + *platform::toUtf16(name));
#else
    const std::filesystem::path folder = std::filesystem::path(std::getenv("VELUNOR_TEST_TMP")) / group / test;
    std::filesystem::remove_all(folder);
    return std::make_unique<FileSettingsStore>(folder / "QVXVELUNOR300.reg");
#endif
}

}  // namespace velunor::test
