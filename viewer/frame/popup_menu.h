// Popup menus shown where the mouse is.
#pragma once

#include <windows.h>

// Shows the menu at the mouse position; the chosen item arrives at the owner
// as WM_COMMAND like any menu command.
void PopupAtCursor(HMENU menu, HWND owner);
