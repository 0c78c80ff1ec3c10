// The viewer's settings as the registry holds them: the value "userdata"
// under the program's key in HKEY_CURRENT_USER, written before a viewer
// starts and read after it has closed.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "viewer/base/settings.h"

namespace testsupport {

inline const char kSettingsKeyPath[] = "Software\\Tallowind\\Orvela\\Version1.00";

inline void DeleteSettingsKey()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKeyPath);
}

inline void WriteSettingsValue(DWORD type, const void* data, DWORD size)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "userdata", 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

inline void WriteSettings(const Settings& settings)
{
    uint8_t block[kSettingsBlockSize];
    EncodeSettings(settings, block);
    WriteSettingsValue(REG_BINARY, block, sizeof block);
}

// The stored value: its type and bytes, or type REG_NONE when missing.
inline std::vector<uint8_t> ReadSettingsValue(DWORD* type)
{
    std::vector<uint8_t> bytes(512);
    DWORD size = static_cast<DWORD>(bytes.size());
    *type = REG_NONE;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    if (RegQueryValueExA(key, "userdata", nullptr, type, bytes.data(), &size) != ERROR_SUCCESS)
        size = 0;
    RegCloseKey(key);
    bytes.resize(size);
    return bytes;
}

// False when the value is missing or is no settings block.
inline bool ReadSettings(Settings* settings)
{
    DWORD type;
    std::vector<uint8_t> bytes = ReadSettingsValue(&type);
    return !bytes.empty() && DecodeSettings(bytes.data(), bytes.size(), settings);
}

} // namespace testsupport
