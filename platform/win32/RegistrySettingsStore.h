#pragma once
// The plug-in's settings on Windows: the real registry, a key under HKEY_CURRENT_USER. Binary
// values are REG_BINARY; texts are REG_SZ, UTF-8 in the code and UTF-16 in the registry; value
// names are UTF-8 too. Reading REG_SZ and REG_EXPAND_SZ gives a text, every other type its bytes.
//
// The registry stores each value as it is set and shows it to other processes at once; closing a
// key only lets go of it. Failures answer as the SettingsStore interface says (a key that cannot
// be opened is null, a value that cannot be read reads as missing), so the callers keep their
// defaults without a word.

#include <memory>
#include <string>

#include "core/SettingsStore.h"

namespace velunor {

class RegistrySettingsStore final : public SettingsStore {
public:
    // HKEY_CURRENT_USER\SOFTWARE\Vantorell\QVXVELUNOR300.
    static constexpr const wchar_t* kProductKey = L"SOFTWARE\\Vantorell\\QVXVELUNOR300";

    // `subKey` is a path below HKEY_CURRENT_USER.
    explicit RegistrySettingsStore(std::wstring subKey = kProductKey);

    std::unique_ptr<SettingsKey> openForReading() override;
    std::unique_ptr<SettingsKey> createForWriting() override;

    const std::wstring& subKey() const { return subKey_; }

    // A value larger than this reads as missing: nothing the plug-in keeps comes near it.
    static constexpr std::size_t kMaxValueBytes = 1u << 20;

private:
    std::wstring subKey_;
};

// The one settings store of the process, on the product key. Creates it on the first call and
// installs it with setSettingsStore; later calls install the same store again.
SettingsStore& installProcessSettingsStore();

}  // namespace velunor
