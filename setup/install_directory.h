// Checking, and where needed creating, the installation directory.
#pragma once

// Trims the path in place and walks it level by level from its root,
// creating the levels that are missing. True when the path is valid; then
// it is the current directory, and created says whether any level was made.
// A path that the installed files would not fit is not valid (see
// LeavesRoomForInstalledFiles) and creates nothing. An invalid path leaves
// no level behind that this call created and the current directory where it
// was.
bool ensureDirectory(char* path, bool* created);
