// Removing the uninstaller's own file: a running program cannot delete its
// file, nor the folder that holds it. So the program copies itself into the
// temporary folder and starts the copy, which waits for the first process
// to end and then does the removal. The copy is opened with
// FILE_FLAG_DELETE_ON_CLOSE and that handle is inherited by the copy's own
// process: when the copy ends, the last handle closes and the system deletes
// its file.
#pragma once

#include <cstdint>
#include <string>

// Starts the copy on the same log; true when it runs. The caller then ends
// at once.
bool HandOverToTemporaryCopy(bool silent, const std::string& logPath);

// In the copy: waits for the first process to end (a bounded time: if it
// hangs, its file is reported as not removed).
void WaitForFirstProcess(uintptr_t processHandle);
