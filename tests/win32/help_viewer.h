// The system's help program as tests see it from outside: its window, the
// page it shows, and ending it. The help program runs in a process of its
// own, started by WinHelp (or by a test), so everything goes through
// window messages that cross processes.
//
// A test of a dialog's Help button presses the button and then waits for
// the page it should open, for example the colour topic:
//     HelpWindow page = WaitForHelpPage("Colours and scheme files", kTimeout);
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace helpviewer {

// Window class of the help program's main window; WinHelp finds the
// running help program by it.
extern const char kHelpWindowClass[];

struct HelpWindow {
    HWND window = nullptr;
    DWORD processId = 0;
    std::string caption;
    std::string text; // the page's text, paragraphs ending in '\n'
};

// The visible help windows now, with their page text.
std::vector<HelpWindow> VisibleHelpWindows();

// Waits until a help window shows a page that starts with this heading;
// window is null when none did within the time.
HelpWindow WaitForHelpPage(const std::string& heading, DWORD milliseconds);

// Waits until no help window is visible; false when one still is.
bool WaitUntilNoHelpWindow(DWORD milliseconds);

// The process ids of all help programs running, visible or not.
std::vector<DWORD> HelpProcesses();

// Asks every running help program to end (HELP_QUIT) and waits for the
// processes to go; one that does not end within the time is terminated.
// True when all ended by themselves.
bool QuitHelp(DWORD milliseconds);

} // namespace helpviewer
