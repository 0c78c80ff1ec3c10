// The viewer's entry: window classes, main window, message loop.
#pragma once

#include <windows.h>

extern const char kMainClassName[];

// Everything WinMain does, in its order; returns the WM_QUIT code.
int RunViewer(HINSTANCE instance, int showCommand);

// The steps of RunViewer, for tests that run the viewer inside their own
// process and message loop.
void RegisterViewerClasses(HINSTANCE instance);
// Creates and shows the main window, which builds the application; false
// when the window could not be created.
bool CreateMainWindow(HINSTANCE instance, int showCommand);
