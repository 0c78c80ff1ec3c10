#include "setup/folder_proposal.h"

#include <cstdio>
#include <cstring>

#include "setup/path_join.h"

const char* ProposedFolderName(const char* fieldText, const char* defaultName)
{
    const char* lastBackslash = std::strrchr(fieldText, '\\');
    if (lastBackslash && lastBackslash[1] != '\0')
        return lastBackslash + 1;
    return defaultName;
}

void ProposeFolderPath(const char* selectedPath, const char* fieldText, const char* defaultName, char* result,
                       size_t capacity)
{
    if (capacity == 0)
        return;
    const char* name = ProposedFolderName(fieldText, defaultName);
    size_t selectedLength = std::strlen(selectedPath);
    size_t nameLength = std::strlen(name);
    // The path's last characters are compared, not its last level: a
    // selected D:\MyOrvela is taken as it is.
    bool endsWithName =
        selectedLength > nameLength && std::strcmp(selectedPath + selectedLength - nameLength, name) == 0;
    if (endsWithName || !JoinPath(result, capacity, selectedPath, name))
        std::snprintf(result, capacity, "%s", selectedPath);
}
