// The four-page installation wizard on the system's property sheet.
#pragma once

#include <windows.h>

struct SetupState;

// Shows the wizard owned by the main window; when the user pressed Finish,
// runs the installation before returning.
void runWizard(SetupState& state);

// The page procedures, in the order of the pages.
INT_PTR CALLBACK WelcomePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ReadmePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK OptionsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ReadyPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// What every page does with the sheet's notifications: shows its buttons
// when it becomes active, lets itself be left, and asks before the sheet is
// cancelled. True when the notification was handled.
bool HandleWizardNotification(HWND page, const NMHDR& header, DWORD buttons);
