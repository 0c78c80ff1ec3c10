#include "viewer/frame/settings_win.h"

#include <windows.h>

#include "common/list.h"
#include "viewer/frame/program_directory.h"

const char kSettingsKey[] = "Software\\Tallowind\\Orvela\\Version1.00";
const char kSettingsValue[] = "userdata";

namespace {

HKEY CreateSettingsKey(REGSAM access, DWORD* disposition)
{
    HKEY key = nullptr;
    char noClass[] = "";
    LONG status = RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, noClass, REG_OPTION_NON_VOLATILE, access,
                                  nullptr, &key, disposition);
    return status == ERROR_SUCCESS ? key : nullptr;
}

} // namespace

void LoadSettings(Settings* settings)
{
    *settings = DefaultSettings();
    DWORD disposition = 0;
    HKEY key = CreateSettingsKey(KEY_READ, &disposition);
    if (key == nullptr)
        return;
    if (disposition == REG_CREATED_NEW_KEY) {
        RegCloseKey(key);
        return;
    }
    // Read into a buffer of its own and decode only a complete value, so a
    // partly read or oversized value never reaches the settings.
    BYTE block[kSettingsBlockSize];
    DWORD type = 0;
    DWORD size = sizeof block;
    LONG status = RegQueryValueExA(key, kSettingsValue, nullptr, &type, block, &size);
    RegCloseKey(key);
    if (status == ERROR_SUCCESS && type == REG_BINARY)
        DecodeSettings(block, size, settings);
}

void SaveSettings(const Settings& settings)
{
    DWORD disposition = 0;
    HKEY key = CreateSettingsKey(KEY_WRITE, &disposition);
    if (key == nullptr)
        return;
    BYTE block[kSettingsBlockSize];
    EncodeSettings(settings, block);
    RegSetValueExA(key, kSettingsValue, 0, REG_BINARY, block, sizeof block);
    RegCloseKey(key);
}

char* DeriveProgramDirectory(const char* commandLine)
{
    char* directory = ProgramDirectoryFromCommandLine(commandLine);
    if (directory != nullptr)
        return directory;
    char moduleName[2000];
    DWORD length = GetModuleFileNameA(nullptr, moduleName, sizeof moduleName);
    // A full buffer means the name was cut short and names no real file.
    if (length != 0 && length < sizeof moduleName)
        directory = DirectoryOfPath(moduleName);
    return directory != nullptr ? directory : DupString("");
}
