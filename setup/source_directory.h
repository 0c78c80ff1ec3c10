// The setup's source directory: the folder it was started from, where it
// finds the files it installs.
#pragma once

#include <cstddef>

// From a command line that starts with the program path in double quotes:
// the path up to and including its last backslash. False, with the result
// empty, when the line does not start that way, the quoted path has no
// backslash or the result does not fit.
bool SourceDirectoryFromCommandLine(const char* commandLine, char* result, size_t capacity);

// The part of a program path up to and including its last backslash.
bool DirectoryOfFile(const char* filePath, char* result, size_t capacity);
