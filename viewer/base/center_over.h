// Centres a window over another one, kept on the screen.
#pragma once

#include <windows.h>

// Returns the SetWindowPos result.
BOOL CenterOver(HWND window, HWND reference);
