#include "viewer/frame/program_directory.h"

#include <cstring>

namespace {

char* CopyPrefix(const char* text, size_t length)
{
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* DirectoryOfRange(const char* path, size_t length)
{
    const char* cut = nullptr;
    for (const char* p = path; p != path + length; ++p) {
        if (*p == '\\')
            cut = p;
    }
    if (cut == nullptr)
        return nullptr;
    // A root directory keeps its backslash so that it still names the root;
    // a backslash at the very start has no drive before it but is a root too.
    bool root = cut == path || cut[-1] == ':';
    return CopyPrefix(path, size_t(cut - path) + (root ? 1 : 0));
}

} // namespace

char* DirectoryOfPath(const char* path)
{
    return DirectoryOfRange(path, std::strlen(path));
}

char* ProgramDirectoryFromCommandLine(const char* commandLine)
{
    if (commandLine == nullptr || commandLine[0] != '"')
        return nullptr;
    const char* path = commandLine + 1;
    const char* closing = std::strchr(path, '"');
    size_t length = closing ? size_t(closing - path) : std::strlen(path);
    return DirectoryOfRange(path, length);
}
