// The viewer's fatal-error path and the small process-wide helpers that lean
// on it.
#pragma once

#include <windows.h>

#include <cstdint>

enum FatalCode : int32_t {
    FatalTest = 0,
    FatalOutOfMemory = 1,
    FatalHeavyException = 2,
    FatalNoDisplayMemory = 3,
    FatalSystemCall = 4,
    FatalNoFixedDrive = 5,
};

extern const char kProgramCaption[];
extern const char kFatalCaption[];

// winbase.h declares a FatalExit of its own, hence the namespace.
namespace orvela {
// Shows the code's message in a task-modal box and ends the process with exit
// code 0; no clean-up runs. A code not in the table ends silently.
[[noreturn]] void FatalExit(int32_t code);
} // namespace orvela

// For operating-system calls the viewer cannot do without.
inline void Check(bool condition)
{
    if (!condition)
        orvela::FatalExit(FatalSystemCall);
}

// Makes a failed operator new end the program with "Not Enough Memeory".
void InstallAllocationFailureHandler();

int ShowNumber(int32_t value);
BOOL CenterOver(HWND window, HWND reference);

// The message of a fatal code, or null when the code is not in the table.
const char* FatalMessage(int32_t code);
