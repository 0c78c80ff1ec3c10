#include "setup/install_directory.h"

#include <windows.h>

#include <string>
#include <vector>

#include "setup/directory_plan.h"
#include "setup/installed_files.h"

namespace {

// Takes back the levels that a failed check created, deepest first.
void RemoveCreatedLevels(const std::vector<std::string>& levels, const char* previousDirectory)
{
    SetCurrentDirectoryA(previousDirectory);
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        RemoveDirectoryA(level->c_str());
}

} // namespace

bool ensureDirectory(char* path, bool* created)
{
    *created = false;
    char previousDirectory[MAX_PATH * 2];
    if (!GetCurrentDirectoryA(sizeof previousDirectory, previousDirectory))
        previousDirectory[0] = '\0';

    TrimSpaces(path);
    // Checked before any level is made: a directory that the files would
    // not fit could be created but never filled.
    if (!LeavesRoomForInstalledFiles(path))
        return false;
    DirectoryPlan plan = PlanDirectory(path);
    if (plan.kind == DirectoryPathKind::Invalid)
        return false;
    if (plan.kind == DirectoryPathKind::BareDrive)
        return SetCurrentDirectoryA(path) != FALSE;
    if (!SetCurrentDirectoryA(plan.root.c_str()))
        return false;

    std::string reached = plan.root;
    std::vector<std::string> createdLevels;
    auto fail = [&] {
        RemoveCreatedLevels(createdLevels, previousDirectory);
        *created = false;
        return false;
    };
    for (const std::string& part : plan.parts) {
        if (reached.back() != '\\')
            reached += '\\';
        reached += part;
        if (SetCurrentDirectoryA(part.c_str()))
            continue;
        if (!CreateDirectoryA(part.c_str(), nullptr))
            return fail();
        createdLevels.push_back(reached);
        *created = true;
        if (!SetCurrentDirectoryA(part.c_str()))
            return fail();
    }

    SetCurrentDirectoryA(previousDirectory);
    if (!SetCurrentDirectoryA(path))
        return fail();
    return true;
}
