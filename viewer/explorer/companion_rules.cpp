#include "viewer/explorer/companion_rules.h"

#include <cstring>

const char kExplorerClassName[] = "CabinetWClass";

namespace {

const char kExplorerProgram[] = "explorer.exe";
const char kExplorerSwitch[] = " /n,";
const uint32_t kViewCommandBase = 28712;

size_t Append(char* out, size_t at, const char* text, size_t length)
{
    std::memcpy(out + at, text, length);
    return at + length;
}

} // namespace

bool IsExplorerClassName(const char* className)
{
    return std::strcmp(className, kExplorerClassName) == 0;
}

bool TakeLaunchTick(int32_t* triesLeft)
{
    if (*triesLeft <= 0)
        return false;
    --*triesLeft;
    return true;
}

char* MakeCommandPrefix(const char* windowsDirectory, int32_t* length)
{
    size_t directoryLength = std::strlen(windowsDirectory);
    bool quoted = std::strchr(windowsDirectory, ' ') != nullptr;
    bool backslash = directoryLength > 0 && windowsDirectory[directoryLength - 1] != '\\';
    size_t size = directoryLength + backslash + sizeof kExplorerProgram - 1 + sizeof kExplorerSwitch - 1 + 2 * quoted;
    char* prefix = new char[size + 1];
    size_t at = 0;
    if (quoted)
        prefix[at++] = '"';
    at = Append(prefix, at, windowsDirectory, directoryLength);
    if (backslash)
        prefix[at++] = '\\';
    at = Append(prefix, at, kExplorerProgram, sizeof kExplorerProgram - 1);
    if (quoted)
        prefix[at++] = '"';
    at = Append(prefix, at, kExplorerSwitch, sizeof kExplorerSwitch - 1);
    prefix[at] = '\0';
    *length = static_cast<int32_t>(at);
    return prefix;
}

char* MakeCommandLine(const char* prefix, int32_t prefixLength, const char* folder)
{
    size_t folderLength = std::strlen(folder);
    bool quoted = std::strpbrk(folder, " ,") != nullptr;
    char* line = new char[static_cast<size_t>(prefixLength) + folderLength + 2 * quoted + 1];
    size_t at = Append(line, 0, prefix, static_cast<size_t>(prefixLength));
    if (quoted)
        line[at++] = '"';
    at = Append(line, at, folder, folderLength);
    if (quoted)
        line[at++] = '"';
    line[at] = '\0';
    return line;
}

uint32_t ViewModeCommand(int32_t mode)
{
    if (mode <= 0 || mode >= kViewModeCount)
        return 0;
    return kViewCommandBase + static_cast<uint32_t>(mode);
}

WindowBox ScreenEdgeBox(const Rect32& main, int32_t screenWidth)
{
    int32_t width = screenWidth - main.right;
    if (width < kMinimumCompanionWidth)
        width = kMinimumCompanionWidth;
    return {main.right, main.top, width, main.bottom - main.top};
}

WindowBox SavedWidthBox(const Rect32& main, int32_t savedWidth)
{
    return {main.right, main.top, savedWidth, main.bottom - main.top};
}

WindowBox FollowingBox(const Rect32& main, const Rect32& companion)
{
    return {main.right, main.top, companion.right - companion.left, main.bottom - main.top};
}

int32_t WidthToStore(bool viewExplorer, bool synchronize, bool companionNormal, int32_t companionWidth,
                     int32_t storedWidth)
{
    if (!viewExplorer || !synchronize)
        return kNoExplorerWidth;
    return companionNormal ? companionWidth : storedWidth;
}
