// How the uninstaller is started:
//   unwise.exe "<log>"          from the uninstall entry or the program
//                               group's shortcut: asks, removes, reports
//   unwise.exe /r0 "<log>"      the setup's rollback: silent
// and, internally, the temporary copy that carries on for a program that
// has to remove its own file (see relocation.h):
//   <copy> /continue=<handle> [/r0] "<log>"
#pragma once

#include <cstdint>
#include <string>

struct UninstallCommand {
    bool valid = false;
    bool silent = false;
    // The first process, which the copy waits for; 0 when not a copy.
    uintptr_t firstProcess = 0;
    std::string logPath;
};

// The whole command line, starting with the program (quoted or not). The
// log path may stand in double quotes or, without blanks, without them.
UninstallCommand ParseUninstallCommand(const std::string& commandLine);

// The arguments that start the temporary copy.
std::string ContinuationArguments(uintptr_t firstProcess, bool silent, const std::string& logPath);
