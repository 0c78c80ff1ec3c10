#include "setup/source_directory.h"

#include <cstring>

namespace {

bool CopyDirectoryPart(const char* path, size_t length, char* result, size_t capacity)
{
    size_t cut = length;
    while (cut > 0 && path[cut - 1] != '\\')
        --cut;
    if (cut == 0 || cut + 1 > capacity)
        return false;
    std::memcpy(result, path, cut);
    result[cut] = '\0';
    return true;
}

} // namespace

bool SourceDirectoryFromCommandLine(const char* commandLine, char* result, size_t capacity)
{
    if (capacity > 0)
        result[0] = '\0';
    if (commandLine[0] != '"')
        return false;
    const char* path = commandLine + 1;
    const char* closingQuote = std::strchr(path, '"');
    if (!closingQuote)
        return false;
    return CopyDirectoryPart(path, static_cast<size_t>(closingQuote - path), result, capacity);
}

bool DirectoryOfFile(const char* filePath, char* result, size_t capacity)
{
    if (capacity > 0)
        result[0] = '\0';
    return CopyDirectoryPart(filePath, std::strlen(filePath), result, capacity);
}
