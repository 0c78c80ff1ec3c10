// Finding the directory of the program file from its path or from the
// process command line. No window system here: builds natively too.
#pragma once

// The directory part of a full file path, as a heap copy (delete[]): cut at
// the last backslash, which is kept only when it ends a root ("D:\" stays
// "D:\", "\orvel.exe" gives "\"). Null when the path holds no backslash.
char* DirectoryOfPath(const char* path);

// The directory of the program file named by the quoted first element of a
// command line ("\"D:\Tools\orvel.exe\" ..." gives "D:\Tools"). A quote
// that is never closed runs to the end of the line. Null when the line does
// not start with a quote or the quoted path holds no backslash; the caller
// then asks the system for the module's file name.
char* ProgramDirectoryFromCommandLine(const char* commandLine);
