// Driving the real setup.exe (and the boxes of the uninstaller it installs)
// from another process, as a user would: the wizard's pages and buttons,
// the message boxes, and the windows that an installation opens.
#pragma once

#include <windows.h>

#include <memory>
#include <set>
#include <string>

#include "tests/win32/test_support.h"

namespace setuptest {

const DWORD kWizardTimeout = 30000;
// The property sheet's own buttons.
const int kBackButton = 0x3023;
const int kNextButton = 0x3024;
const int kFinishButton = 0x3025;

enum class Page { None, Welcome, Readme, Options, Ready };

// Each page is known by a control that only it has.
Page PageOf(HWND page);
HWND CurrentPage(HWND sheet);
bool ButtonUsable(HWND sheet, int id);
// A control's text read through WM_GETTEXT, which reaches into the other
// process (GetWindowText does not for controls there).
std::string ControlText(HWND control);

// A message box with that caption, of the given process or, with process
// id 0, of any process (the uninstaller's copy reports from a process of
// its own). The window is null when none came in time.
testsupport::MessageBoxInfo WaitForBox(DWORD processId, const char* caption, DWORD milliseconds = kWizardTimeout);
// Presses a button of the box and waits for the box to go.
bool Answer(const testsupport::MessageBoxInfo& box, int button);

std::set<HWND> TopLevelWindows();
// A visible top-level window of any process; null when none came in time.
HWND WaitForTopLevel(const char* className, const char* title, DWORD milliseconds = kWizardTimeout);
// Closes the top-level windows of other processes that were not there
// before (the viewer, its Explorer window and the folder window that an
// installation opens) and waits for their processes. The viewer is ended at
// once, or asked to close so that it writes its settings.
// The viewer that an installation started, once its main window shows: its
// about box comes first and is closed. Null when none shows in the time.
HWND WaitForStartedViewer();
void CloseNewWindows(const std::set<HWND>& before, bool closeViewerNormally);

// The setup process and its wizard.
class WizardDriver {
public:
    // Started from another folder: the setup must find its files beside
    // itself.
    bool Start(const std::string& program, const char* workingDirectory);
    DWORD ProcessId() const { return process_ ? process_->Id() : 0; }
    // The sheet, once it shows its Next button; null when it does not come.
    HWND WaitForSheet();
    bool WaitForPage(HWND sheet, Page page);
    // Waits until the page's buttons are set (they are posted when the page
    // becomes active), then presses one of them.
    bool Press(HWND sheet, int button);
    // The buttons that the page asked for, once the sheet has taken them.
    bool WaitForButtons(HWND sheet, bool back, bool next, bool finish);
    // From the welcome page to the given one with Next.
    bool WalkTo(HWND sheet, Page target);
    // True when the setup ended in time with exit code 0.
    bool EndsCleanly();
    // Next through every page, Finish, and OK on "Installation completed!".
    // Every option stays on, but the viewer's start may be switched off.
    bool InstallWithDefaults(bool startViewer = true);

private:
    std::unique_ptr<testsupport::ChildProcess> process_;
};

} // namespace setuptest
