/*
 * Implements the settings store on one key below HKEY_CURRENT_USER. openForReading opens an
 * existing key for queries only, and createForWriting creates the key when needed. Either way the
 * open HKEY goes into a RegistryKey, which closes it on close() or destruction. Values are read
 * whole through query, capped at kMaxValueBytes, and written through set. Text is converted
 * between UTF-8 and UTF-16.
 */
#include "platform/win32/RegistrySettingsStore.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/win32/Utf16.h"

namespace velunor {
namespace {

using platform::toUtf16;
using platform::toUtf8;

// A value name as the registry takes it; nothing for an empty name (the key's unnamed default
// value, which this store never uses) or one that is not UTF-8.
std::optional<std::wstring> valueName(const char* name) {
    if (!name || !*name) return std::nullopt;
    return toUtf16(name);
}

bool isText(DWORD registryType) { return registryType == REG_SZ || registryType == REG_EXPAND_SZ; }

class RegistryKey final : public SettingsKey {
public:
    RegistryKey(HKEY key, bool writable) : key_(key), writable_(writable) {}
    ~RegistryKey() override { close(); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Returns the size a full read needs: for text, the UTF-8 length plus its terminator, whatever
    // the buffer's size. Example: "héllo" is 6 bytes and returns 7; a 4-byte buffer gets 3 bytes
    // and a zero.
    std::size_t readValue(const char* name, void* buffer, std::size_t size, SettingsValueType* type) override {
        if (type) *type = SettingsValueType::None;
        DWORD registryType = REG_NONE;
        std::optional<std::vector<BYTE>> data = query(name, registryType);
        if (!data) return 0;
        if (isText(registryType)) {
            // The text ends at its first zero, or where the data ends when it has none.
            std::wstring_view wide(reinterpret_cast<const wchar_t*>(data->data()), data->size() / sizeof(wchar_t));
            wide = wide.substr(0, wide.find(L'\0'));
            const std::string text = toUtf8(wide);
            if (type) *type = SettingsValueType::String;
            if (buffer && size > 0) {
                // size - 1 keeps room for the terminator.
                const std::size_t n = std::min(text.size(), size - 1);
                std::memcpy(buffer, text.data(), n);
                static_cast<char*>(buffer)[n] = '\0';
            }
            return text.size() + 1;
        }
        // An empty non-text value reads as missing: 0, with type None.
        if (data->empty()) return 0;
        if (type) *type = SettingsValueType::Binary;
        if (buffer && size > 0) std::memcpy(buffer, data->data(), std::min(data->size(), size));
        return data->size();
    }

    bool setBinary(const char* name, const void* data, std::size_t size) override {
        // Null data is allowed only for an empty value.
        if (!data && size > 0) return false;
        if (size > RegistrySettingsStore::kMaxValueBytes) return false;
        return set(name, REG_BINARY, data, size);
    }

    bool setString(const char* name, const char* text) override {
        if (!text) return false;
        const std::optional<std::wstring> wide = toUtf16(text);
        if (!wide) return false;
        // The size counts the terminating zero.
        return set(name, REG_SZ, wide->c_str(), (wide->size() + 1) * sizeof(wchar_t));
    }

    bool deleteValue(const char* name) override {
        const std::optional<std::wstring> wide = valueName(name);
        if (!key_ || !writable_ || !wide) return false;
        const LSTATUS status = RegDeleteValueW(key_, wide->c_str());
        // Deleting a value that is already gone counts as success.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }

    // Repeatable; after it every read and write fails, since key_ is null.
    bool close() override {
        if (key_) RegCloseKey(key_);
        key_ = nullptr;
        writable_ = false;
        return true;
    }

private:
    // The whole value; nothing when it is missing, unreadable or larger than the store reads.
    std::optional<std::vector<BYTE>> query(const char* name, DWORD& registryType) const {
        const std::optional<std::wstring> wide = valueName(name);
        if (!key_ || !wide) return std::nullopt;
        // The first call passes no buffer, so the registry only reports the size.
        DWORD bytes = 0;
        if (RegQueryValueExW(key_, wide->c_str(), nullptr, &registryType, nullptr, &bytes) != ERROR_SUCCESS)
            return std::nullopt;
        std::vector<BYTE> data;
        // Another process may make the value longer between the two calls: then ask again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (bytes > RegistrySettingsStore::kMaxValueBytes) return std::nullopt;
            data.resize(bytes);
            const LSTATUS status =
                RegQueryValueExW(key_, wide->c_str(), nullptr, &registryType, data.data(), &bytes);
            if (status == ERROR_SUCCESS) {
                // On success, `bytes` can be smaller than the buffer.
                data.resize(std::min<std::size_t>(bytes, data.size()));
                return data;
            }
            if (status != ERROR_MORE_DATA) return std::nullopt;
        }
        return std::nullopt;
    }

    bool set(const char* name, DWORD registryType, const void* data, std::size_t size) {
        const std::optional<std::wstring> wide = valueName(name);
        // A key opened for reading refuses every write.
        if (!key_ || !writable_ || !wide) return false;
        return RegSetValueExW(key_, wide->c_str(), 0, registryType, static_cast<const BYTE*>(data),
                              static_cast<DWORD>(size)) == ERROR_SUCCESS;
    }

    HKEY key_;
    bool writable_;
};

}  // namespace

RegistrySettingsStore::RegistrySettingsStore(std::wstring subKey) : subKey_(std::move(subKey)) {}

std::unique_ptr<SettingsKey> RegistrySettingsStore::openForReading() {
    HKEY key = nullptr;
    // A missing key gives null, so readers keep their defaults.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey_.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<RegistryKey>(key, false);
}

std::unique_ptr<SettingsKey> RegistrySettingsStore::createForWriting() {
    HKEY key = nullptr;
    // Creates missing keys along the path; non-volatile keys persist across restarts.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return std::make_unique<RegistryKey>(key, true);
}

SettingsStore& installProcessSettingsStore() {
    // A function-local static, created once; each call installs it again.
    static RegistrySettingsStore store;
    setSettingsStore(&store);
    return store;
}

}  // namespace velunor
