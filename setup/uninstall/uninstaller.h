// The uninstaller "unwise.exe": reads the installation log that its command
// line names and takes back what the log lists (see command_line.h for how
// it is started).
#pragma once

// Exit codes.
enum UninstallResult {
    kUninstallDone = 0,        // everything removed, or handed over to the temporary copy
    kUninstallNothingDone = 1, // bad command line, unusable log, or the user said No
    kUninstallPartly = 2,      // some items could not be removed
};

int RunUninstaller(const char* commandLine);
