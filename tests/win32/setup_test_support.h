// Helpers for the setup's tests under Wine: files and folders, the
// registry entries and shortcuts that an installation leaves, and the
// expected installation log.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace setuptest {

std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& contents);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Removes a folder and everything in it; true when it is gone.
bool DeleteTree(const std::string& path);
// A new, empty folder below the temporary folder.
std::string MakeScratchDirectory(const char* prefix);

std::string ShellFolder(int csidl);
std::string CurrentDirectory();

// A string value, or nullopt-like "missing" flag.
struct RegistryString {
    bool found = false;
    DWORD type = 0;
    std::string text;
};
RegistryString ReadRegistryString(HKEY root, const char* keyPath, const char* valueName);
bool RegistryKeyExists(HKEY root, const char* keyPath);

// Everything an installation leaves outside its installation directory:
// registry keys, the program group and the two program shortcuts.
void RemoveInstallationTraces();
// The traces that are there, described; empty when there is none.
std::string DescribeInstallationTraces();

struct Shortcut {
    bool loaded = false;
    std::string target;
    std::string arguments;
    std::string description;
};
// Loads a shell link back through IShellLinkA and IPersistFile.
Shortcut ReadShortcut(const std::string& path);

// The complete log of an installation with all options on, as lines without
// their CR LF, with the shell folders and directory filled in; the options
// drop their lines.
struct LogExpectation {
    std::string installDir;
    bool directoryCreated = true;
    bool programGroup = true;
    bool startMenu = true;
    bool desktop = true;
};
std::vector<std::string> ExpectedLogLines(const LogExpectation& expectation);
// Lines joined, each ending with CR LF.
std::string JoinLogLines(const std::vector<std::string>& lines);
// A log's lines without their CR LF; a line without CR LF is kept as it is
// with a marker so that a comparison shows it.
std::vector<std::string> SplitLogLines(const std::string& log);

} // namespace setuptest
