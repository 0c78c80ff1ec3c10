// The files that the installation puts into the installation directory, by
// plain name, in the order of its steps.
#pragma once

#include <cstddef>

inline constexpr const char* kHelpFiles[] = {"orvel.hlp", "orvel.cnt", "faq.txt", "standard.ovc"};
// Files that the help system creates beside its help file on first use.
inline constexpr const char* kLaterHelpFiles[] = {"orvel.gid", "orvel.fts", "orvel.ann"};
inline constexpr const char* kProgramFiles[] = {"orvel.exe", "readme.txt", "click.wav", "history.txt"};

// The longest path that the system's ANSI file functions take, without the
// terminating NUL (MAX_PATH - 1).
inline constexpr size_t kMaxFilePath = 259;

// True when every installed file fits the system's path limit inside the
// directory: the directory joined with the longest of their names (the
// copied files, the help system's, the uninstaller and the log) is at most
// kMaxFilePath characters long.
bool LeavesRoomForInstalledFiles(const char* directory);
