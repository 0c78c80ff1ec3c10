#include "setup/uninstall/removal_win.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

StepResult Done()
{
    return {StepOutcome::Done, LeftReason::Failed};
}

StepResult Absent()
{
    return {StepOutcome::Absent, LeftReason::Failed};
}

StepResult Left(LeftReason reason)
{
    return {StepOutcome::Left, reason};
}

bool IsMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

StepResult LeftFor(DWORD error)
{
    switch (error) {
    case ERROR_DIR_NOT_EMPTY:
        return Left(LeftReason::NotEmpty);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Left(LeftReason::InUse);
    case ERROR_ACCESS_DENIED:
        return Left(LeftReason::AccessDenied);
    default:
        return Left(LeftReason::Failed);
    }
}

StepResult RemoveFile(const char* path)
{
    if (DeleteFileA(path))
        return Done();
    DWORD error = GetLastError();
    if (IsMissing(error))
        return Absent();
    // A copy of a file from a read-only medium is read-only itself.
    DWORD attributes = GetFileAttributesA(path);
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
        if (DeleteFileA(path))
            return Done();
        error = GetLastError();
        SetFileAttributesA(path, attributes);
    }
    return LeftFor(error);
}

StepResult RemoveFolder(const char* path)
{
    if (RemoveDirectoryA(path))
        return Done();
    DWORD error = GetLastError();
    return IsMissing(error) ? Absent() : LeftFor(error);
}

HKEY RootKey(uint32_t root)
{
    return reinterpret_cast<HKEY>(static_cast<uintptr_t>(root));
}

StepResult RemoveValue(HKEY root, const char* keyPath, const char* name)
{
    HKEY key;
    LONG status = RegOpenKeyExA(root, keyPath, 0, KEY_SET_VALUE, &key);
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
    if (status == ERROR_SUCCESS)
        return Done();
    return IsMissing(static_cast<DWORD>(status)) ? Absent() : LeftFor(static_cast<DWORD>(status));
}

struct KeyContents {
    bool exists = false;
    DWORD subkeys = 0;
    DWORD values = 0;
};

KeyContents Inspect(HKEY root, const std::string& path)
{
    KeyContents contents;
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, &key) != ERROR_SUCCESS)
        return contents;
    contents.exists = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &contents.subkeys, nullptr, nullptr,
                                       &contents.values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return contents;
}

StepResult RemoveKey(HKEY root, const std::string& parent, const std::string& subkey)
{
    std::vector<std::string> levels = KeyLevels(parent, subkey);
    if (levels.empty())
        return Absent();
    StepResult result = Absent();
    KeyContents named = Inspect(root, levels[0]);
    if (named.exists) {
        // The named key goes with its values; keys below it are not ours.
        if (named.subkeys)
            return Left(LeftReason::HasSubkeys);
        LONG status = RegDeleteKeyA(root, levels[0].c_str());
        if (status != ERROR_SUCCESS)
            return LeftFor(static_cast<DWORD>(status));
        result = Done();
    }
    for (size_t i = 1; i < levels.size(); ++i) {
        KeyContents level = Inspect(root, levels[i]);
        if (!level.exists)
            continue;
        if (level.subkeys || level.values || RegDeleteKeyA(root, levels[i].c_str()) != ERROR_SUCCESS)
            break;
    }
    return result;
}

} // namespace

StepResult CarryOut(const RemovalStep& step)
{
    switch (step.kind) {
    case RecordKind::File:
        return RemoveFile(step.path.c_str());
    case RecordKind::Directory:
        return RemoveFolder(step.path.c_str());
    case RecordKind::RegistryValue:
        return RemoveValue(RootKey(step.root), step.path.c_str(), step.name.c_str());
    case RecordKind::RegistryKey:
        return RemoveKey(RootKey(step.root), step.path, step.name);
    }
    return Left(LeftReason::Failed);
}
