// How the installation directory is checked and created level by level:
// the path's cleaning and its split into a root and the levels below it.
#pragma once

#include <string>
#include <vector>

enum class DirectoryPathKind {
    Invalid,   // empty, without a drive letter, or with an empty level
    BareDrive, // a drive letter and colon without any backslash, as X:
    Rooted,    // a root up to the first backslash, then the levels
};

struct DirectoryPlan {
    DirectoryPathKind kind = DirectoryPathKind::Invalid;
    std::string root;               // up to and including the first backslash
    std::vector<std::string> parts; // the levels below the root, in order
};

// Removes leading and trailing blanks in place.
void TrimSpaces(char* path);

// Splits a trimmed path. Paths that do not start with a drive letter and a
// colon (relative or network paths) are not accepted as an installation
// directory. A doubled backslash makes the whole path invalid before any
// level is created; a single trailing backslash adds no level.
DirectoryPlan PlanDirectory(const char* path);
