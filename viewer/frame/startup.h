// The viewer's entry: window classes, main window, message loop.
#pragma once

#include <windows.h>

extern const char kMainClassName[];
extern const char kViewClassName[];

// Everything WinMain does, in its order; returns the WM_QUIT code.
int RunViewer(HINSTANCE instance, int showCommand);
