#include "setup/installed_files.h"

#include <algorithm>
#include <cstring>

#include "setup/product.h"

namespace {

template <size_t N>
size_t LongestOf(const char* const (&names)[N], size_t longest)
{
    for (const char* name : names)
        longest = std::max(longest, std::strlen(name));
    return longest;
}

size_t LongestName()
{
    size_t longest = std::max(std::strlen(kUninstallerFileName), std::strlen(kLogFileName));
    longest = LongestOf(kHelpFiles, longest);
    longest = LongestOf(kLaterHelpFiles, longest);
    return LongestOf(kProgramFiles, longest);
}

} // namespace

bool LeavesRoomForInstalledFiles(const char* directory)
{
    size_t length = std::strlen(directory);
    size_t separator = length != 0 && directory[length - 1] != '\\' ? 1 : 0;
    return length + separator + LongestName() <= kMaxFilePath;
}
