#include "setup/uninstall/installation_scope.h"

#include <cstring>

#include "setup/log_lines.h"
#include "setup/product.h"

namespace {

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string WithoutTrailingBackslash(const std::string& path)
{
    if (!path.empty() && path.back() == '\\')
        return path.substr(0, path.size() - 1);
    return path;
}

// A name that stays inside its folder: no separators, no drive or stream
// colon, no wildcards, not a reference to this or the parent folder.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

struct ProductKey {
    uint32_t root;
    const char* parent;
    const char* subkey;
};

// Every key that the setup creates or records, as its key lines name them.
const ProductKey kProductKeys[] = {
    {LogClassesRoot, "", ".ovc"},
    {LogClassesRoot, "", kFileTypeClass},
    {LogClassesRoot, kFileTypeClass, "DefaultIcon"},
    {LogCurrentUser, kViewerSettingsParent, kViewerSettingsKey},
    {LogLocalMachine, kAppPathsKey, kProgramFileName},
    {LogLocalMachine, kUninstallKey, kUninstallEntryName},
};

std::string FullKey(const char* parent, const char* subkey)
{
    return parent[0] ? std::string(parent) + "\\" + subkey : std::string(subkey);
}

bool IsProductKeyLine(const LogRecord& record)
{
    for (const ProductKey& key : kProductKeys)
        if (record.root == key.root && SameText(record.path, key.parent) && SameText(record.name, key.subkey))
            return true;
    return false;
}

bool IsProductKey(uint32_t root, const std::string& keyPath)
{
    for (const ProductKey& key : kProductKeys)
        if (root == key.root && SameText(keyPath, FullKey(key.parent, key.subkey)))
            return true;
    return false;
}

bool IsInside(const LogRecord& record, const InstallationPlaces& places)
{
    // The viewer's shortcut is the only file of ours in these shared folders.
    const std::string shortcut = std::string(kProgramFileName) + ".lnk";
    switch (record.kind) {
    case RecordKind::File:
        return IsFileIn(record.path, places.installDir) || IsFileIn(record.path, places.programGroup) ||
               (IsFileIn(record.path, places.startMenu) && SamePath(record.path, places.startMenu + "\\" + shortcut)) ||
               (IsFileIn(record.path, places.desktop) && SamePath(record.path, places.desktop + "\\" + shortcut));
    case RecordKind::Directory:
        return SamePath(record.path, places.installDir) || SamePath(record.path, places.programGroup);
    case RecordKind::RegistryKey:
        return IsProductKeyLine(record);
    case RecordKind::RegistryValue:
        return IsProductKey(record.root, record.path);
    }
    return false;
}

} // namespace

bool SamePath(const std::string& a, const std::string& b)
{
    return SameText(WithoutTrailingBackslash(a), WithoutTrailingBackslash(b));
}

bool IsFileIn(const std::string& path, const std::string& folder)
{
    std::string base = WithoutTrailingBackslash(folder);
    if (base.empty() || path.size() <= base.size() + 1 || path[base.size()] != '\\')
        return false;
    return SameText(path.substr(0, base.size()), base) && IsPlainName(path.substr(base.size() + 1));
}

const LogRecord* FindRecordOutside(const std::vector<LogRecord>& records, const InstallationPlaces& places)
{
    for (const LogRecord& record : records)
        if (!IsInside(record, places))
            return &record;
    return nullptr;
}

void RefuseRecordsOutside(LogDecoding& decoding, const InstallationPlaces& places)
{
    if (decoding.problem != LogProblem::None)
        return;
    if (const LogRecord* outside = FindRecordOutside(decoding.records, places)) {
        decoding.problem = LogProblem::Outside;
        decoding.problemLine = outside->line;
        decoding.records.clear();
    }
}
