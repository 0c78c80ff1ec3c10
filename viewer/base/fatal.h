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

// The main window while an application object exists, else null: the owner
// of the fatal box. The application sets it from the window handle it is
// built with, so a failure at any point of its construction finds either
// null or a real window.
void SetFatalOwner(HWND owner);

// The main window once CreateWindowEx has returned it: the owner of
// ShowNumber's box (and the target of accelerator translation).
extern HWND g_mainWindow;

// For operating-system calls the viewer cannot do without.
inline void Check(bool condition)
{
    if (!condition)
        orvela::FatalExit(FatalSystemCall);
}

// Makes a failed operator new end the program with "Not Enough Memeory".
void InstallAllocationFailureHandler();

// The value in decimal in a box captioned "MyMessage", owned by the main
// window; shown right before a Check that is about to fail.
int ShowNumber(int32_t value);

// The message of a fatal code, or null when the code is not in the table.
const char* FatalMessage(int32_t code);
