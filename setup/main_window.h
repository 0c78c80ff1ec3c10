// The setup's process: its main window, which is only the wizard's owner and
// the caption of its message boxes, and the message loop.
#pragma once

#include <windows.h>

struct SetupState;

extern const char kSetupClassName[];
extern const char kSetupWindowTitle[];

// Everything WinMain does; returns the exit code (0).
int RunSetup(HINSTANCE instance, int showCommand);

// The start-up steps of the main window's creation; false ends the setup.
bool RunStartupSteps(HWND window, SetupState& state);
