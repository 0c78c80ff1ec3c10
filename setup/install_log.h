// The installation log "setup.log" in the installation directory: opened
// once per installation, written one whole line at a time.
#pragma once

#include <windows.h>

class SetupInteraction;
struct SetupState;

// The log's path: the installation directory joined with "setup.log".
// False when it does not fit the capacity.
bool LogPath(const char* installDir, char* result, size_t capacity);

// Creates the log and keeps its handle in state.logFile. An earlier log is
// replaced only after the user agreed. False when there is no log to write.
bool openLog(SetupInteraction& ui, SetupState& state, HWND owner, const char* installDir);
void CloseLog(SetupState& state);
bool LogIsOpen(const SetupState& state);

// The line writers. Write errors are not reported: the line is missing.
void LogHeader(SetupState& state);
void LogAddFile(SetupState& state, const char* path);
void LogAddDir(SetupState& state, const char* path);
void LogAddRegKey(SetupState& state, HKEY root, const char* parentKey, const char* subkey);
// An empty valueName records the key's default value.
void LogAddRegVal(SetupState& state, HKEY root, const char* key, const char* valueName);
