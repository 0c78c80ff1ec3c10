#include "setup/default_directory.h"

#include "setup/path_join.h"
#include "setup/product.h"

namespace {

bool ReadStringValue(HKEY key, const char* name, char* result, size_t capacity)
{
    DWORD type = 0;
    // One byte is held back for a NUL that the stored value may lack.
    DWORD size = static_cast<DWORD>(capacity - 1);
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(result), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    result[size] = '\0';
    return true;
}

} // namespace

bool ReadProgramFilesDirectory(HKEY root, const char* keyPath, char* result, size_t capacity)
{
    result[0] = '\0';
    HKEY key = nullptr;
    // Opened, never created: a key that is not there gives no folder.
    if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    bool found = ReadStringValue(key, "ProgramFilesDir", result, capacity) ||
                 ReadStringValue(key, "ProgramFilesPath", result, capacity);
    RegCloseKey(key);
    if (!found)
        result[0] = '\0';
    return found;
}

void DefaultInstallDirectory(HKEY root, const char* keyPath, const char* sourceDir, char* result, size_t capacity)
{
    char base[kPathCapacity];
    if (ReadProgramFilesDirectory(root, keyPath, base, sizeof base) &&
        JoinPath(result, capacity, base, kProductName))
        return;
    JoinPath(result, capacity, sourceDir, kProductName);
}
