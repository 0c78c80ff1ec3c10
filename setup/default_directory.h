// The installation directory that the options page proposes.
#pragma once

#include <windows.h>

#include <cstddef>

// The program-files folder from the value "ProgramFilesDir", or failing
// that "ProgramFilesPath", of the key below root; only a REG_SZ value counts.
// False when neither gives one.
bool ReadProgramFilesDirectory(HKEY root, const char* keyPath, char* result, size_t capacity);

// The program-files folder named below root\keyPath (the machine's is
// HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion), or the
// source directory when there is none, joined with "Orvela".
void DefaultInstallDirectory(HKEY root, const char* keyPath, const char* sourceDir, char* result, size_t capacity);
