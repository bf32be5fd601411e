// The second process of the registry test (PluginDllTest.cpp): it loads the plug-in as a host
// started later would, so the library reads the registry afresh, and prints one line per meter
// setting: index, the value's registry type, its size, its first 4 bytes as a little-endian
// word, and what a new instance answers for that index, as float bits.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "meters/MeterSettings.h"
#include "platform/win32/RegistrySettingsStore.h"
#include "tests/windows/PluginDll.h"

int main() {
    velunor::wintest::PluginDll dll;
    auto instance = dll ? velunor::wintest::Instance::create(dll) : nullptr;
    if (!instance) return 2;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, velunor::RegistrySettingsStore::kProductKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        key = nullptr;
    for (const velunor::MeterSetting& setting : velunor::kMeterSettings) {
        DWORD type = REG_NONE;
        unsigned char data[64] = {};
        DWORD size = sizeof data;
        if (!key || RegQueryValueExA(key, setting.registryName, nullptr, &type, data, &size) != ERROR_SUCCESS) size = 0;
        const std::uint32_t stored = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                                     static_cast<std::uint32_t>(data[2]) << 16 |
                                     static_cast<std::uint32_t>(data[3]) << 24;
        const float value = instance->getParameter(setting.index);
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        std::printf("%d %lu %lu %08lx %08lx\n", static_cast<int>(setting.index), static_cast<unsigned long>(type),
                    static_cast<unsigned long>(size), static_cast<unsigned long>(stored),
                    static_cast<unsigned long>(bits));
    }
    if (key) RegCloseKey(key);
    return 0;
}
