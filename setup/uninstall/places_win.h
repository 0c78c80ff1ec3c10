// Where this installation's things are on this machine.
#pragma once

#include <string>

#include "setup/uninstall/installation_scope.h"

// The absolute, long form of a path as the setup wrote it (the command line
// may give it relative or in short names).
std::string FullPath(const std::string& path);
// The running program's own file.
std::string OwnProgramPath();
// The installation directory is the folder of the log; the program group
// and the shortcut folders are the current user's shell folders.
InstallationPlaces FindInstallationPlaces(const std::string& logPath);
// Makes the temporary folder the current directory, so that this process
// holds no folder that is to be removed.
void LeaveCurrentDirectory();
